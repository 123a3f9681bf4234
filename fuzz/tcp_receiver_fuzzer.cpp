// The TCP receiver fed with an arbitrary sequence of events. Each event is one byte: 0 a connection from
// the local machine, 1 one from a peer not allowed, 2 an arrival of the next n bytes (n in the two bytes
// that follow, low byte first), 3 the quiet period ends, 4 the idle time-out, 5 the peer closes, 6 a
// second of the transfer's deadline passes. After the peer has closed, no file in transit may be left
// in the queue folder (checked when no name sent holds ".part" itself).
#include "common/text.h"
#include "fakes/fake_tcp_client.h"
#include "fakes/manual_timer.h"
#include "fuzz_support.h"
#include "queue/tcp_settings.h"
#include "transfer/tcp_receiver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

bool HoldsFileInTransit(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (tyx::EndsWithNoCase(entry.path().filename().string(), ".part"))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tyx::fuzz::ScratchFolder folder;
    folder.clear();
    tyx::test::FakeTcpClient connection;
    tyx::test::ManualTimer idle;
    tyx::test::ManualTimer settle;
    tyx::test::ManualTimer deadline;
    tyx::TcpReceiver receiver(connection, idle, settle, deadline, folder.path(), tyx::TcpSettings{}, {});
    std::string_view input = tyx::fuzz::Bytes(data, size);
    const bool namesOwnPart = tyx::ToUpper(input).find(".PART") != std::string::npos;
    while (!input.empty()) {
        const int event = static_cast<unsigned char>(input.front()) % 7;
        input.remove_prefix(1);
        switch (event) {
        case 0:
            receiver.onConnectionRequest("127.0.0.1");
            break;
        case 1:
            receiver.onConnectionRequest("192.0.2.1");
            break;
        case 2: {
            std::size_t length = 0;
            for (int shift = 0; shift < 16 && !input.empty(); shift += 8) {
                length |= static_cast<std::size_t>(static_cast<unsigned char>(input.front())) << shift;
                input.remove_prefix(1);
            }
            const std::size_t taken = std::min(length, input.size());
            receiver.onDataArrived(input.substr(0, taken));
            input.remove_prefix(taken);
            break;
        }
        case 3:
            settle.fire();
            break;
        case 4:
            idle.fire();
            break;
        case 6:
            deadline.fire();
            break;
        default:
            receiver.onPeerClosed();
            break;
        }
    }
    receiver.onPeerClosed();
    if (!namesOwnPart && HoldsFileInTransit(folder.path())) {
        std::fprintf(stderr, "a file in transit was left behind after the connection closed\n");
        std::abort();
    }
    return 0;
}
