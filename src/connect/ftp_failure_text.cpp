#include "connect/ftp_failure_text.h"

#include "common/language.h"
#include "common/utf8_text.h"

namespace tyx {

namespace {

// A reply line or an error text longer than this is cut: a hostile server cannot fill the message box.
constexpr std::size_t kMaxPartBytes = 200;

} // namespace

std::string FtpFailureText(const FtpFailure& failure) {
    std::string text;
    if (!failure.error.empty())
        text += "\n" + PrintableText(failure.error, kMaxPartBytes);
    if (!failure.serverReply.empty())
        text +=
            "\n" + Message(Msg::TheServersAnswer) + " " + PrintableText(failure.serverReply, kMaxPartBytes);
    return text;
}

} // namespace tyx
