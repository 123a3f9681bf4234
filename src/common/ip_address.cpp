/*
 * Reads text as an IPv4 address first, then as IPv6, into one 16-byte form.
 */
#include "common/ip_address.h"

#include <arpa/inet.h>
#include <cstring>

namespace tyx {

std::optional<IpAddress> ParseIpAddress(const std::string& text) {
    IpAddress parsed;
    in_addr v4{};
    if (::inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        // Bytes 0..9 stay zero from the array's initialiser, and bytes 10 and 11 become 0xff. That
        // gives ::ffff: followed by the four network-order bytes.
        parsed.bytes[10] = 0xff;
        parsed.bytes[11] = 0xff;
        std::memcpy(parsed.bytes.data() + 12, &v4, 4);
        parsed.ipv4 = true;
        return parsed;
    }
    in6_addr v6{};
    if (::inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        std::memcpy(parsed.bytes.data(), &v6, 16);
        return parsed;
    }
    return std::nullopt;
}

} // namespace tyx
