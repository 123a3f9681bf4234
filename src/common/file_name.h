#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tyx {

// The bare file name a name from outside (an archive entry, a container member, a received file) may
// be written under inside a target folder: the last piece after any "/" or "\". Nothing when that
// piece is "", "." or "..", so no such name can reach outside the folder; nothing when the name holds a
// control character (a byte below 0x20, or 0x7F), so no name can break a line of a listing, a status
// text or a log; nothing either when the piece is longer than a file name can be (255 bytes), so a name
// given is one that can be written.
std::optional<std::string> BareFileName(std::string_view name);

} // namespace tyx
