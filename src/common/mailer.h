#pragma once

#include <string>

namespace tyx {

enum class MailResult { Composed, SignOnFailed, SendFailed };

// The desktop's mail program: a message with subject, body and one attachment, opened in its
// composer so the user can edit, send or cancel it.
class Mailer {
public:
    virtual ~Mailer() = default;
    virtual MailResult compose(const std::string& subject, const std::string& body,
                               const std::string& attachment) = 0;
};

} // namespace tyx
