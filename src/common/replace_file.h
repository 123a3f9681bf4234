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

// Renames from to to unless to exists; errno EEXIST when it does. File systems without the atomic
// no-replace rename get a hard link, which fails on an existing name too, and the old name removed.
bool RenameWithoutReplacing(const std::string& from, const std::string& to);

} // namespace tyx
