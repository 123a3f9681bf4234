#pragma once

#include <string>

namespace tyx {

enum class MailResult { Composed, SignOnFailed, SendFailed };

// What became of a message: the result and, when it failed, why, in the words of the mail program
// or the system (lines of text shown after the failure message; empty when composed).
struct MailOutcome {
    MailResult result = MailResult::Composed;
    std::string reason;
};

// The desktop's mail program: a message with subject, body and one attachment, opened in its
// composer so the user can edit, send or cancel it.
class Mailer {
public:
    virtual ~Mailer() = default;
    virtual MailOutcome compose(const std::string& subject, const std::string& body,
                                const std::string& attachment) = 0;
};

} // namespace tyx
