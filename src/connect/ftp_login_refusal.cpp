/*
 * Recognises a refused login from the server's reply code alone.
 */
#include "connect/ftp_login_refusal.h"

namespace tyx {

bool LoginRefused(const FtpFailure& failure) {
    const std::string& reply = failure.serverReply;
    const auto replyCode = [&reply](const char* code) {
        // "530 Login incorrect." and "530-..." match; "5301" does not.
        return reply.starts_with(code) && (reply.size() == 3 || reply[3] == ' ' || reply[3] == '-');
    };
    return replyCode("530") || replyCode("430");
}

} // namespace tyx
