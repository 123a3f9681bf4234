#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tyx {

// One end of a TCP connection: an address as people write it ("127.0.0.1", "::1") and a port.
struct TcpEndpoint {
    std::string address;
    int port = 0;
};

// The uid that owns the socket of this machine whose own end is peer and whose other end is local, as a
// kernel table (the text of /proc/net/tcp or /proc/net/tcp6) tells it; nothing when the table has no
// such socket, or only one that no process holds any more (closed, an orphan waiting to end).
std::optional<uid_t> SocketOwner(std::string_view table, const TcpEndpoint& peer, const TcpEndpoint& local);

// True when the user uid could write into the queue folder itself: the console's own user, root, or a
// member of the folder's group (as its primary group or a supplementary one). A local peer delivers over
// TCP only what it could have dropped into the folder.
bool MayDeliverLocally(uid_t uid, const std::string& queueFolder);

} // namespace tyx
