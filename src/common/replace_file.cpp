/*
 * Saves a file by writing a temporary beside the target and renaming it over the target. Also
 * renames without overwriting, through renameat2 with a hard-link fallback.
 */
#include "common/replace_file.h"

#include "common/safe_file.h"
#include "common/text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tyx {

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& reason,
                 std::optional<mode_t> mode) {
    std::error_code error;
    // Resolves links, so the temporary is made in the target's real folder and the rename replaces
    // the target rather than the link.
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    if (error) {
        reason = error.message();
        return false;
    }
    struct stat status {};
    std::optional<mode_t> keptMode;
    if (::stat(target.c_str(), &status) == 0) {
        // Keeps the permission and special bits (07777) of an existing file; a missing file leaves
        // keptMode empty.
        keptMode = status.st_mode & 07777;
    } else if (errno != ENOENT) {
        reason = std::strerror(errno);
        return false;
    }
    // One name per process, so two programs saving at once never write into each other's file.
    const std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + "." + ToText(::getpid()) + ".tmp"))
            .string();
    const std::optional<mode_t> given = mode ? mode : keptMode;
    // When a final mode will be set, the temporary starts as 0600, so it is never wider before
    // fchmod; otherwise it gets 0666 less the umask.
    UniqueFd fd = CreateNewFile(temporary, given ? kPrivateFileMode : kSharedFileMode);
    // The mode is set after the open, which the umask may have narrowed.
    bool replaced = fd && WriteAll(fd.get(), bytes) && (!given || ::fchmod(fd.get(), *given) == 0) &&
                    ::fsync(fd.get()) == 0;
    replaced = replaced && ::close(fd.release()) == 0;
    // The rename runs only after fsync and close have succeeded, so the target is replaced only by
    // a complete file.
    replaced = replaced && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!replaced) {
        reason = std::strerror(errno);
        ::unlink(temporary.c_str());
    }
    return replaced;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only an unsupported flag (EINVAL) or a missing system call (ENOSYS) leads to the fallback;
    // any other error, EEXIST included, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace tyx
