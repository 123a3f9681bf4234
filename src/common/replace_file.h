#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tyx {

// Gives the file at path the content bytes in one step: they are written to a new file beside it, flushed
// to the disk, and renamed over it, so a reader sees the old file or the new one, never a part. The file
// gets mode when given, else keeps its permission bits (a new one gets the usual mode less the umask); a
// link is replaced in its target's folder, so the link stays. False on failure, with the system's reason
// in reason; the old file is then left as it was.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& reason,
                 std::optional<mode_t> mode = std::nullopt);

} // namespace tyx
