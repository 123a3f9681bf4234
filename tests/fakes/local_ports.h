#pragma once

namespace tyx::test {

// A port of 127.0.0.1 nobody listens on now: the one the system picks for a socket bound to port 0.
int FreePort();
// True when something on 127.0.0.1 accepts a connection on port.
bool Answers(int port);

} // namespace tyx::test
