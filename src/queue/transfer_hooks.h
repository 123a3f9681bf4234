#pragma once

#include <functional>
#include <string>

namespace tyx {

// How a forward ended: sent and confirmed by the peer, or kept under keptAs for the next try.
struct ForwardEnd {
    std::string releasedName; // the released entry the report was made from
    std::string host;         // the SEND_TO value
    bool sent = false;
    std::string keptAs; // the ".NOT_SENT" name the report is kept under when it was not sent
    std::string reason; // why it was not sent
};

// What a TCP transfer tells the console around it. A hook left empty does nothing. Transfers never stop
// the processing loop: a file being received has a name no list takes, and the loop passes over the
// reports being forwarded.
struct TransferHooks {
    std::function<void(const std::string&)> showStatus;
    // A file was stored in the queue folder (its full path), and where it came from ("TCP 10.0.0.5").
    std::function<void(const std::string& path, const std::string& origin)> arrived;
    // A forward ended, sent or not.
    std::function<void(const ForwardEnd&)> forwardEnded;
    // A receive failed or a peer was refused, with the text shown for it.
    std::function<void(const std::string&)> failed;
};

} // namespace tyx
