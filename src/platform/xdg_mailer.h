#pragma once

#include "common/mailer.h"

namespace tyx {

// Hands a message to the desktop's mail composer through xdg-email. A missing xdg-email is the
// sign-on failure; a composer that cannot be started, reports an error or does not finish within a minute
// is the send failure. Each failure comes with its reason.
class XdgMailer : public Mailer {
public:
    MailOutcome compose(const std::string& subject, const std::string& body,
                        const std::string& attachment) override;
};

} // namespace tyx
