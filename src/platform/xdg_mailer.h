#pragma once

#include "common/mailer.h"

namespace tyx {

// Hands a message to the desktop's mail composer through xdg-email. A missing xdg-email is the
// sign-on failure; a composer that cannot be started or reports an error is the send failure.
class XdgMailer : public Mailer {
public:
    MailResult compose(const std::string& subject, const std::string& body,
                       const std::string& attachment) override;
};

} // namespace tyx
