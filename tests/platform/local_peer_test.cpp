#include "fakes/test_support.h"
#include "platform/local_peer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tyx {
namespace {

// Lines as the kernel writes them (on a little-endian machine): a listener, the console's end of a
// connection, the peer's end owned by uid 1000, and an orphan of a peer that closed at once.
constexpr const char* kTcp =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 00000000:03E9 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1138 1 0\n"
    "   1: 0100007F:03E9 0100007F:B2C4 01 00000000:00000000 00:00000000 00000000     0        0 2001 1 0\n"
    "   2: 0100007F:B2C4 0100007F:03E9 01 00000000:00000000 00:00000000 00000000  1000        0 2002 1 0\n"
    "   3: 0100007F:B2C6 0100007F:03E9 07 00000000:00000000 00:00000000 00000000     0        0 0 1 0\n";
constexpr const char* kTcp6 =
    "  sl  local_address                         remote_address                        st tx_queue rx_queue "
    "tr "
    "tm->when retrnsmt   uid  timeout inode\n"
    "   0: 00000000000000000000000001000000:C001 00000000000000000000000001000000:03E9 01 00000000:00000000 "
    "00:00000000 00000000  1001        0 3003 1 0\n"
    "   1: 0000000000000000FFFF00000100007F:C002 0000000000000000FFFF00000100007F:03E9 01 00000000:00000000 "
    "00:00000000 00000000  1002        0 3004 1 0\n";

TEST(LocalPeerTest, TheOwnerOfAPeersSocketIsReadFromTheKernelsTables) {
    if (htonl(1) == 1)
        GTEST_SKIP() << "the fixture is written as a little-endian machine's kernel writes it";
    const TcpEndpoint console{"127.0.0.1", 1001};
    EXPECT_EQ(SocketOwner(kTcp, {"127.0.0.1", 0xB2C4}, console), 1000u);
    EXPECT_EQ(SocketOwner(kTcp, {"127.0.0.1", 0xB2C6}, console), std::nullopt); // closed: nobody's
    EXPECT_EQ(SocketOwner(kTcp, {"127.0.0.1", 0xB2C8}, console), std::nullopt); // not there
    EXPECT_EQ(SocketOwner(kTcp, {"10.0.0.5", 0xB2C4}, console), std::nullopt);
    EXPECT_EQ(SocketOwner(kTcp6, {"::1", 0xC001}, {"::1", 1001}), 1001u);
    EXPECT_EQ(SocketOwner(kTcp6, {"127.0.0.1", 0xC002}, console), 1002u); // an IPv4-mapped socket
}

TEST(LocalPeerTest, OnlyUsersWhoMayWriteIntoTheQueueFolderMayDeliver) {
    test::TemporaryFolder queue;
    EXPECT_TRUE(MayDeliverLocally(::geteuid(), queue.path()));
    EXPECT_TRUE(MayDeliverLocally(0, queue.path()));
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving the folder to another group needs root";
    // nobody (65534) is in group nogroup (65534), and in no group of the folder until it is given it.
    ASSERT_EQ(::chown(queue.path().c_str(), 0, 0), 0);
    EXPECT_FALSE(MayDeliverLocally(65534, queue.path()));
    ASSERT_EQ(::chown(queue.path().c_str(), 0, 65534), 0);
    EXPECT_TRUE(MayDeliverLocally(65534, queue.path()));
    EXPECT_FALSE(MayDeliverLocally(65534, queue.file("missing")));
}

} // namespace
} // namespace tyx
