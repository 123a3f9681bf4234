#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tyx {

// The peers the TCP receiver accepts: addresses and networks ("192.168.1.7", "10.0.0.0/8",
// "fe80::/10"), comma separated. An empty list accepts only the local machine (127.0.0.0/8 and ::1).
// An IPv4 peer seen through an IPv6 socket ("::ffff:10.0.0.3") counts as its IPv4 address.
class PeerAllowList {
public:
    // Entries that are no address or network (a host name among them) allow nobody; refusedEntries
    // names them.
    explicit PeerAllowList(std::string_view setting);
    // True when the peer's address text falls in one of the entries.
    bool allows(std::string_view peerAddress) const;
    // The entries, as written, that are no address or network. A host name is one of them: it could
    // stand for another machine by the time a peer connects.
    const std::vector<std::string>& refusedEntries() const { return m_refused; }

private:
    struct Network {
        std::array<std::uint8_t, 16> bytes{}; // IPv4 kept as its IPv4-mapped IPv6 form
        int prefixBits = 128;
    };
    // The network an entry names ("10.0.0.0/8", or one address), or nothing.
    static std::optional<Network> parseNetwork(const std::string& entry);

    std::vector<Network> m_networks;
    std::vector<std::string> m_refused;
};

} // namespace tyx
