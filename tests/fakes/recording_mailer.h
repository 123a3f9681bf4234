#pragma once

#include "common/mailer.h"

#include <string>

namespace tyx::test {

// A mail program that remembers the last message it was given and answers with outcome.
class RecordingMailer : public Mailer {
public:
    MailOutcome compose(const std::string& s, const std::string& b, const std::string& a) override {
        subject = s;
        body = b;
        attachment = a;
        return outcome;
    }
    std::string subject, body, attachment;
    MailOutcome outcome;
};

} // namespace tyx::test
