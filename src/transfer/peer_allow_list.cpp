/*
 * Parses a comma-separated list of addresses and CIDR networks, then tests peer addresses against
 * it. A blank setting means loopback only; entries that do not parse go to m_refused. IPv4 prefix
 * lengths are widened by the 96-bit mapped prefix so that every network is compared over 16 bytes.
 */
#include "transfer/peer_allow_list.h"

#include "common/ip_address.h"
#include "common/text.h"

#include <charconv>
#include <optional>

namespace tyx {

namespace {

using Address = std::array<std::uint8_t, 16>;

// Bytes 0-9 zero, 10-11 0xff: the IPv4-mapped IPv6 prefix.
constexpr int kMappedPrefixBits = 96;

// Whole bytes are compared under 0xff and the last partial byte under its top bits. For example,
// 20 bits compares bytes 0 and 1 fully and byte 2 under 0xf0.
bool SamePrefix(const Address& a, const Address& b, int bits) {
    for (int i = 0; i < 16 && bits > 0; ++i, bits -= 8) {
        const std::uint8_t mask = bits >= 8 ? 0xff : static_cast<std::uint8_t>(0xff << (8 - bits));
        if ((a[i] & mask) != (b[i] & mask))
            return false;
    }
    return true;
}

} // namespace

PeerAllowList::PeerAllowList(std::string_view setting) {
    const std::string entries = Trim(setting).empty() ? std::string("127.0.0.0/8,::1") : std::string(setting);
    std::size_t start = 0;
    // The <= reads the segment after the last comma, or the whole string when there is none;
    // find's npos is clamped to the size.
    while (start <= entries.size()) {
        const std::size_t comma = std::min(entries.find(',', start), entries.size());
        const std::string entry = Trim(std::string_view(entries).substr(start, comma - start));
        start = comma + 1;
        // Empty segments, as in "a,,b" or a trailing comma, are skipped.
        if (entry.empty())
            continue;
        if (const auto network = parseNetwork(entry))
            m_networks.push_back(*network);
        else
            m_refused.push_back(entry);
    }
}

std::optional<PeerAllowList::Network> PeerAllowList::parseNetwork(const std::string& entry) {
    const std::size_t slash = entry.find('/');
    const auto address = ParseIpAddress(entry.substr(0, slash));
    if (!address)
        return std::nullopt;
    const int widest = address->ipv4 ? 32 : 128;
    // Without a slash the entry is one host: 32 or 128 bits.
    int bits = widest;
    if (slash != std::string::npos) {
        const char* first = entry.data() + slash + 1;
        const char* last = entry.data() + entry.size();
        const auto [end, error] = std::from_chars(first, last, bits);
        if (first == last || error != std::errc() || end != last || bits < 0 || bits > widest)
            return std::nullopt;
    }
    return Network{address->bytes, address->ipv4 ? bits + kMappedPrefixBits : bits};
}

bool PeerAllowList::allows(std::string_view peerAddress) const {
    const auto peer = ParseIpAddress(Trim(peerAddress));
    // An unparseable peer is never allowed.
    if (!peer)
        return false;
    for (const auto& network : m_networks)
        if (SamePrefix(peer->bytes, network.bytes, network.prefixBits))
            return true;
    return false;
}

} // namespace tyx
