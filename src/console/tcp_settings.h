#pragma once

#include <string>

namespace tyx {

class Settings;

// The receiver's settings of TYX.INI.
struct TcpSettings {
    static constexpr int kDefaultPort = 1001;
    static constexpr int kDefaultIdleSeconds = 60;

    int port = kDefaultPort;               // TCP_PORT
    std::string allow;                     // TCP_ALLOW: addresses or networks, comma separated
    int idleSeconds = kDefaultIdleSeconds; // TCP_IDLE_TIMEOUT

    // The values of settings; an empty, non-numeric or out-of-range number keeps its default.
    static TcpSettings From(const Settings& settings);
};

} // namespace tyx
