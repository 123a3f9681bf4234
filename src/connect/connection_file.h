#pragma once

#include <optional>
#include <string>

namespace tyx {

class Clock;

// One FTP source: where the console fetches reports from.
struct ConnectionFile {
    std::string host;
    std::string user;
    std::string password;
    std::string remoteDirectory;
};

// The number (1 to 4, in the stored order) of the first field that holds "|", which separates the stored
// fields and so cannot be part of one; 0 when none does.
int FieldHoldingSeparator(const ConnectionFile& connection);

// The stored line of a connection: the clock-made key (its first digit is its length) followed by the
// four trimmed fields joined by "|" and scrambled with that key.
std::string EncodeConnectionLine(const ConnectionFile& connection, const Clock& clock);
// The four fields of a stored line; a field the line does not hold is "".
ConnectionFile DecodeConnectionLine(const std::string& line);

// Reads the first line of a connection file; nothing when the file cannot be opened.
std::optional<ConnectionFile> ReadConnectionFile(const std::string& path);
// Writes a connection file readable by its owner only (it holds a password); false on failure, and for
// a field holding "|", which would not read back.
bool WriteConnectionFile(const std::string& path, const ConnectionFile& connection, const Clock& clock);

} // namespace tyx
