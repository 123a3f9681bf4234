#include "connect/connection_file.h"

#include "common/clock.h"
#include "common/line_reader.h"
#include "common/scramble.h"
#include "common/text.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tyx {

int FieldHoldingSeparator(const ConnectionFile& connection) {
    const std::string* fields[] = {&connection.host, &connection.user, &connection.password,
                                   &connection.remoteDirectory};
    for (int field = 1; field <= 4; ++field)
        if (fields[field - 1]->find('|') != std::string::npos)
            return field;
    return 0;
}

std::string EncodeConnectionLine(const ConnectionFile& connection, const Clock& clock) {
    const LocalTime now = clock.now();
    const std::string product = ToText(static_cast<long long>(now.hour) * now.minute * now.second);
    const std::string key = ToText(static_cast<long long>(product.size()) + 1) + product;
    const std::string record = Trim(connection.host) + "|" + Trim(connection.user) + "|" +
                               Trim(connection.password) + "|" + Trim(connection.remoteDirectory);
    return key + Scramble(record, key);
}

ConnectionFile DecodeConnectionLine(const std::string& line) {
    const char first = line.empty() ? ' ' : line[0];
    const std::size_t keyLength = (first >= '0' && first <= '9') ? static_cast<std::size_t>(first - '0') : 0;
    const std::size_t cut = std::min(keyLength, line.size());
    const std::string record = Unscramble(line.substr(cut), line.substr(0, cut));
    return {NthField(record, 1, "|"), NthField(record, 2, "|"), NthField(record, 3, "|"),
            NthField(record, 4, "|")};
}

std::optional<ConnectionFile> ReadConnectionFile(const std::string& path) {
    LineReader reader(path);
    if (!reader.isOpen())
        return std::nullopt;
    std::string line;
    reader.next(line);
    return DecodeConnectionLine(line);
}

bool WriteConnectionFile(const std::string& path, const ConnectionFile& connection, const Clock& clock) {
    if (FieldHoldingSeparator(connection) != 0)
        return false;
    const std::string content = EncodeConnectionLine(connection, clock) + "\r\n";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // An existing file keeps its old mode through O_CREAT; the password demands owner-only access.
    bool written = ::fchmod(fd, 0600) == 0;
    std::size_t done = 0;
    while (written && done < content.size()) {
        const ssize_t step = ::write(fd, content.data() + done, content.size() - done);
        written = step > 0;
        if (written)
            done += static_cast<std::size_t>(step);
    }
    return ::close(fd) == 0 && written;
}

} // namespace tyx
