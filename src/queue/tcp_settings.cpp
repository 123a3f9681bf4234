/*
 * Fills the receiver's and the web interface's settings from TYX.INI values, each number held to
 * its own range, and splits a SEND_TO value into a host and a port.
 */
#include "queue/tcp_settings.h"

#include "common/settings.h"
#include "common/text.h"

namespace tyx {

TcpSettings TcpSettings::from(const Settings& settings) {
    TcpSettings tcp;
    tcp.port = WholeNumberSetting(settings.get("TCP_PORT"), kDefaultPort, 1, 65535);
    tcp.allow = Trim(settings.get("TCP_ALLOW"));
    // Any value but N, in either case, leaves remote commands on, an empty one too.
    tcp.remoteCommands = ToUpper(Trim(settings.get("REMOTE_COMMANDS"))) != "N";
    tcp.idleSeconds = WholeNumberSetting(settings.get("TCP_IDLE_TIMEOUT"), kDefaultIdleSeconds, 1, 24 * 3600);
    tcp.resendSeconds =
        WholeNumberSetting(settings.get("RESEND_EVERY"), kDefaultResendSeconds, 0, 7 * 24 * 3600);
    tcp.maxReceiveMiB = WholeNumberSetting(settings.get("MAX_RECEIVE"), kDefaultMaxReceiveMiB, 1, 1024);
    return tcp;
}

WebSettings WebSettings::from(const Settings& settings) {
    WebSettings web;
    web.port = WholeNumberSetting(settings.get("WEB_PORT"), kDefaultPort, 0, 65535);
    web.allow = Trim(settings.get("WEB_ALLOW"));
    return web;
}

TcpTarget ParseTcpTarget(const std::string& value, int defaultPort) {
    const std::string trimmed = Trim(value);
    const std::size_t colon = trimmed.rfind(':');
    const bool bracketed = !trimmed.empty() && trimmed.front() == '[';
    // Only the value's sole colon, or a bracketed value's colon right after ']', may start a port:
    // "[::1]:1002" gives host "::1" and port 1002, while in "::1" the last colon is not the first,
    // so the value stays whole.
    const bool hostWithPort = colon != std::string::npos && colon > 0 &&
                              (bracketed ? trimmed[colon - 1] == ']' : trimmed.find(':') == colon);
    const int port = hostWithPort ? WholeNumberSetting(trimmed.substr(colon + 1), 0, 1, 65535) : 0;
    if (port == 0)
        return {trimmed, defaultPort};
    const std::string host = trimmed.substr(0, colon);
    return {bracketed ? host.substr(1, host.size() - 2) : host, port};
}

} // namespace tyx
