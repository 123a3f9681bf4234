// A connection file of arbitrary bytes read and written again as the editor writes it. When its fields
// hold no control characters (the format's own limit: one of them may scramble into a line break), the
// copy is one line and reads back as fields of the same lengths (a character that scrambles into a blank
// reads back as a blank, as the format has always done).
#include "common/files.h"
#include "common/text.h"
#include "connect/connection_file.h"
#include "fakes/fixed_clock.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

bool Printable(const std::string& field) {
    return std::all_of(field.begin(), field.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 32; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tyx::fuzz::ScratchFolder folder;
    const std::string path = folder.write("source.cnx", tyx::fuzz::Bytes(data, size));
    const auto read = tyx::ReadConnectionFile(path);
    if (!read)
        return 0;
    const tyx::test::FixedClock clock;
    const std::string copy = folder.file("copy.cnx");
    const std::string fields[] = {tyx::Trim(read->host), tyx::Trim(read->user), tyx::Trim(read->password),
                                  tyx::Trim(read->remoteDirectory)};
    if (!tyx::WriteConnectionFile(copy, *read, clock) ||
        !std::all_of(std::begin(fields), std::end(fields), Printable))
        return 0;
    const auto bytes = tyx::ReadFileBytes(copy);
    const auto again = tyx::ReadConnectionFile(copy);
    if (!bytes || bytes->find_first_of("\r\n") != bytes->size() - 2 || !again ||
        again->host.size() != fields[0].size() || again->user.size() != fields[1].size() ||
        again->password.size() != fields[2].size() || again->remoteDirectory.size() != fields[3].size()) {
        std::fprintf(stderr, "a written connection does not read back\n");
        std::abort();
    }
    return 0;
}
