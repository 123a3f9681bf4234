/*
 * Tests how the TCP settings are read from Settings and how a SEND_TO value is parsed into a host
 * and a port.
 */
#include "common/settings.h"
#include "queue/tcp_settings.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

// A port of 70000 is out of range and "ten" is not a number, so the defaults 1001 and 60 stay; the
// allow value is only trimmed.
TEST(TcpSettings, OutOfRangeOrNonNumericValuesKeepTheirDefaults) {
    Settings settings;
    settings.set("TCP_PORT", "70000");
    settings.set("TCP_IDLE_TIMEOUT", "ten");
    settings.set("TCP_ALLOW", " 10.0.0.0/8 ");
    const TcpSettings tcp = TcpSettings::from(settings);
    EXPECT_EQ(tcp.port, 1001);
    EXPECT_EQ(tcp.idleSeconds, 60);
    EXPECT_EQ(tcp.allow, "10.0.0.0/8");
}

TEST(TcpSettings, SendToNamesAHostWithAnOptionalPort) {
    const struct {
        const char* value;
        const char* host;
        int port;
    } cases[] = {
        {"server2", "server2", 1001},     {" 10.0.0.9:2001 ", "10.0.0.9", 2001}, {"[::1]:2001", "::1", 2001},
        {"fe80::1", "fe80::1", 1001}, // a bare IPv6 address: its colons are no port
        {"server2:0", "server2:0", 1001}, {"server2:x", "server2:x", 1001},
    };
    // Surrounding spaces are trimmed, and a bracketed IPv6 address loses its brackets. A port of 0
    // or a non-numeric port leaves the whole value as the host, with the default port.
    for (const auto& c : cases) {
        const TcpTarget target = ParseTcpTarget(c.value, 1001);
        EXPECT_EQ(target.host, c.host) << c.value;
        EXPECT_EQ(target.port, c.port) << c.value;
    }
}

} // namespace
} // namespace tyx
