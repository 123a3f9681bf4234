#include "platform/local_peer.h"

#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tyx {

namespace {

// The address and port in the tables' form: the address as 32-bit words in the machine's byte order,
// each as eight hex digits, then ":" and the port as four.
std::string HexWords(const unsigned char* bytes, std::size_t count) {
    std::string text;
    for (std::size_t at = 0; at < count; at += 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, bytes + at, 4);
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08X", word);
        text += digits;
    }
    return text;
}

// Every form the kernel may list the endpoint in: IPv4 in tcp, IPv4-mapped and IPv6 in tcp6.
std::vector<std::string> TableForms(const TcpEndpoint& endpoint) {
    char port[6];
    std::snprintf(port, sizeof port, "%04X", endpoint.port & 0xffff);
    std::vector<std::string> forms;
    in_addr v4{};
    in6_addr v6{};
    if (::inet_pton(AF_INET, endpoint.address.c_str(), &v4) == 1) {
        forms.push_back(HexWords(reinterpret_cast<const unsigned char*>(&v4), 4) + ":" + port);
        unsigned char mapped[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        std::memcpy(mapped + 12, &v4, 4);
        forms.push_back(HexWords(mapped, 16) + ":" + port);
    } else if (::inet_pton(AF_INET6, endpoint.address.c_str(), &v6) == 1) {
        forms.push_back(HexWords(v6.s6_addr, 16) + ":" + port);
    }
    return forms;
}

bool AnyOf(const std::vector<std::string>& forms, const std::string& field) {
    for (const std::string& form : forms)
        if (form == field)
            return true;
    return false;
}

} // namespace

std::optional<uid_t> SocketOwner(std::string_view table, const TcpEndpoint& peer, const TcpEndpoint& local) {
    const std::vector<std::string> peerForms = TableForms(peer);
    const std::vector<std::string> localForms = TableForms(local);
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode ...
        std::istringstream fields(line);
        std::string slot, own, other, state, queues, timer, retransmits;
        long long uid = -1, timeout = 0;
        unsigned long long inode = 0;
        if (!(fields >> slot >> own >> other >> state >> queues >> timer >> retransmits >> uid >> timeout >>
              inode))
            continue;
        // A socket no process holds (inode 0) shows uid 0 whoever had it: it tells nobody's name.
        if (inode != 0 && uid >= 0 && AnyOf(peerForms, own) && AnyOf(localForms, other))
            return static_cast<uid_t>(uid);
    }
    return std::nullopt;
}

bool MayDeliverLocally(uid_t uid, const std::string& queueFolder) {
    if (uid == 0 || uid == ::geteuid())
        return true;
    struct stat folder {};
    if (::stat(queueFolder.c_str(), &folder) != 0)
        return false;
    // The reentrant forms: the receiver asks on a thread of its own.
    std::vector<char> buffer(1 << 16);
    passwd userEntry{};
    passwd* user = nullptr;
    if (::getpwuid_r(uid, &userEntry, buffer.data(), buffer.size(), &user) != 0 || !user)
        return false;
    if (user->pw_gid == folder.st_gid)
        return true;
    std::vector<char> groupBuffer(1 << 16);
    group groupEntry{};
    group* members = nullptr;
    if (::getgrgid_r(folder.st_gid, &groupEntry, groupBuffer.data(), groupBuffer.size(), &members) != 0 ||
        !members)
        return false;
    for (char* const* member = members->gr_mem; *member; ++member)
        if (std::strcmp(*member, user->pw_name) == 0)
            return true;
    return false;
}

} // namespace tyx
