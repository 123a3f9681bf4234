/*
 * Tells how many bytes may be written into a folder, capped at a limit.
 */
#include "common/free_space.h"

#include <algorithm>
#include <sys/statvfs.h>

namespace tyx {

long long RoomIn(const std::string& folder, long long limit) {
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0)
        return 0;
    // f_bavail counts the blocks free to unprivileged users, in units of f_frsize. The min keeps
    // the result at or below limit, so it fits a long long.
    const unsigned long long available = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
    return static_cast<long long>(
        std::min<unsigned long long>(available, static_cast<unsigned long long>(limit)));
}

} // namespace tyx
