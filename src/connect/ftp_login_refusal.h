#pragma once

#include "connect/ftp_client.h"

namespace tyx {

// True when the server refused the login itself (reply 530 "not logged in", or 430 "invalid user name or
// password"): trying again with the same password only counts against the account, which servers lock
// after a few refusals. A network fault or a refused file operation is not a refused login.
bool LoginRefused(const FtpFailure& failure);

} // namespace tyx
