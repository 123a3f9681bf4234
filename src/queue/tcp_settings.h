#pragma once

#include <string>

namespace tyx {

class Settings;

// The receiver's settings of TYX.INI.
struct TcpSettings {
    static constexpr int kDefaultPort = 1001;
    static constexpr int kDefaultIdleSeconds = 60;
    static constexpr int kDefaultResendSeconds = 300;
    static constexpr int kDefaultMaxReceiveMiB = 256;

    int port = kDefaultPort;               // TCP_PORT
    std::string allow;                     // TCP_ALLOW: addresses or networks, comma separated
    int idleSeconds = kDefaultIdleSeconds; // TCP_IDLE_TIMEOUT
    // RESEND_EVERY: how often reports kept as not sent are released to be forwarded again; 0 never.
    int resendSeconds = kDefaultResendSeconds;
    // REMOTE_COMMANDS: "N" refuses command files that arrive over TCP or FTP; "Y" (default) takes them.
    bool remoteCommands = true;
    // MAX_RECEIVE: the largest file a peer may deliver, in MiB (at most 1024, the largest report read).
    int maxReceiveMiB = kDefaultMaxReceiveMiB;

    // The values of settings; an empty, non-numeric or out-of-range number keeps its default.
    static TcpSettings from(const Settings& settings);
};

// The web interface's settings of TYX.INI.
struct WebSettings {
    // Above 1024, so the service and a user alike may listen on it; near CUPS's own 631.
    static constexpr int kDefaultPort = 8631;

    int port = kDefaultPort; // WEB_PORT; 0 turns the web interface off
    std::string allow;       // WEB_ALLOW: as TCP_ALLOW; empty: this machine only

    static WebSettings from(const Settings& settings);
};

// Where a report is sent: a SEND_TO value names a host, optionally with its port.
struct TcpTarget {
    std::string host;
    int port = TcpSettings::kDefaultPort;
};

// The target of a SEND_TO value: "host", "host:port" or "[IPv6 address]:port"; without a valid port
// (a bare IPv6 address has several colons) the whole value is the host and defaultPort the port.
TcpTarget ParseTcpTarget(const std::string& value, int defaultPort);

} // namespace tyx
