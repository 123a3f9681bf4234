/*
 * Checks PeerAllowList, built from a comma-separated setting of addresses and CIDR networks, on
 * two fronts: which peer addresses it admits, and which setting entries it reports as neither an
 * address nor a network.
 */
#include "transfer/peer_allow_list.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

TEST(PeerAllowListTest, AcceptsTheListedAddressesAndNetworks) {
    struct Case {
        const char* setting;
        const char* peer;
        bool allowed;
    };
    const Case cases[] = {
        {"", "127.0.0.1", true},
        {"", "127.8.9.10", true},
        {"", "::1", true},
        {"", "::ffff:127.0.0.1", true},
        {"", "192.168.1.5", false},
        {"192.168.1.5, 10.0.0.0/8", "192.168.1.5", true},
        {"192.168.1.5, 10.0.0.0/8", "10.200.3.4", true},
        {"192.168.1.5, 10.0.0.0/8", "::ffff:10.200.3.4", true},
        {"192.168.1.5, 10.0.0.0/8", "192.168.1.6", false},
        {"192.168.1.5, 10.0.0.0/8", "127.0.0.1", false},
        {"192.168.0.0/23", "192.168.1.250", true},
        {"192.168.0.0/23", "192.168.2.1", false},
        {"fd00::/8", "fd12::3", true},
        {"fd00::/8", "fe80::1", false},
        {"host.example, 10.0.0.0/33, 10.1.1.1/x", "10.1.1.1", false},
        {"0.0.0.0/0", "203.0.113.9", true},
        {"127.0.0.1", "not an address", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeerAllowList(c.setting).allows(c.peer), c.allowed) << c.setting << " / " << c.peer;
}

TEST(PeerAllowListTest, NamesTheEntriesThatAreNoAddressOrNetwork) {
    struct Case {
        const char* setting;
        std::vector<std::string> refused;
    };
    // Entries are trimmed, so " printhost " is reported as "printhost". The empty entry after the
    // trailing comma is skipped rather than refused.
    const Case cases[] = {
        {"", {}},
        {"192.168.1.5, 10.0.0.0/8, fd00::/8", {}},
        {"10.0.0.1, printhost ,", {"printhost"}},
        {"host.example, 10.0.0.0/33, 10.1.1.1/x", {"host.example", "10.0.0.0/33", "10.1.1.1/x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeerAllowList(c.setting).refusedEntries(), c.refused) << c.setting;
}

} // namespace
} // namespace tyx
