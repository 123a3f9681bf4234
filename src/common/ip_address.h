#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tyx {

// An IPv4 or IPv6 address as the system reads it, in IPv6 form: an IPv4 address becomes its
// IPv4-mapped form (::ffff:a.b.c.d) and says it was one.
struct IpAddress {
    std::array<std::uint8_t, 16> bytes{};
    bool ipv4 = false;
};

// The address written in text ("127.0.0.1", "::1"), or nothing when it is not one.
std::optional<IpAddress> ParseIpAddress(const std::string& text);

} // namespace tyx
