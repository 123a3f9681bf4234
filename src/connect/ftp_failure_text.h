#pragma once

#include "connect/ftp_client.h"

#include <string>

namespace tyx {

// The reason of a failed FTP operation as it follows a message: each known part on a line of its own
// (the error, then the server's answer), made printable and cut short; "" when nothing is known.
std::string FtpFailureText(const FtpFailure& failure);

} // namespace tyx
