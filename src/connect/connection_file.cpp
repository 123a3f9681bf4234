/*
 * Turns a connection into one stored line and back, and reads or writes the file that holds that
 * line. Encoding derives a key from the clock time and scrambles the "|"-joined trimmed fields
 * with it. Decoding takes the key length from the line's first digit and unscrambles the rest.
 * Writing refuses any field that holds "|", and reading uses only the file's first line.
 */
#include "connect/connection_file.h"

#include "common/clock.h"
#include "common/line_reader.h"
#include "common/replace_file.h"
#include "common/safe_file.h"
#include "common/scramble.h"
#include "common/text.h"

#include <algorithm>

namespace tyx {

int FieldHoldingSeparator(const ConnectionFile& connection) {
    const std::string* fields[] = {&connection.host, &connection.user, &connection.password,
                                   &connection.remoteDirectory};
    // The order is host, user, password, remote directory, so the number can index that same
    // order.
    for (int field = 1; field <= 4; ++field)
        if (fields[field - 1]->find('|') != std::string::npos)
            return field;
    return 0;
}

std::string EncodeConnectionLine(const ConnectionFile& connection, const Clock& clock) {
    const LocalTime now = clock.now();
    // For example, at 10:20:30 the product is 6000 and the key is "5" followed by "6000". The
    // largest product, 23 × 59 × 59 = 80063, has five digits, so the length digit is at most 6 and
    // always fits in one character.
    const std::string product = ToText(static_cast<long long>(now.hour) * now.minute * now.second);
    const std::string key = ToText(static_cast<long long>(product.size()) + 1) + product;
    const std::string record = Trim(connection.host) + "|" + Trim(connection.user) + "|" +
                               Trim(connection.password) + "|" + Trim(connection.remoteDirectory);
    return key + Scramble(record, key);
}

ConnectionFile DecodeConnectionLine(const std::string& line) {
    const char first = line.empty() ? ' ' : line[0];
    // A line that does not start with a digit has no key cut off; the whole line is unscrambled.
    const std::size_t keyLength = (first >= '0' && first <= '9') ? static_cast<std::size_t>(first - '0') : 0;
    // Capping the cut keeps substr within the line when a line is shorter than its stated key.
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
    // Only the first line counts; the rest of the file is ignored.
    reader.next(line);
    return DecodeConnectionLine(line);
}

bool WriteConnectionFile(const std::string& path, const ConnectionFile& connection, const Clock& clock) {
    if (FieldHoldingSeparator(connection) != 0)
        return false;
    const std::string content = EncodeConnectionLine(connection, clock) + "\r\n";
    // Replaced in one step, so a full disk leaves the old file whole; the password demands owner-only
    // access whatever mode the old file had.
    std::string reason;
    // The failure reason is dropped, so callers see only true or false.
    return ReplaceFile(path, content, reason, kPrivateFileMode);
}

} // namespace tyx
