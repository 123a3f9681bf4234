/*
 * Gives this process's id from getpid, widened to long long.
 */
#include "common/process_id.h"

#include <unistd.h>

namespace tyx {

long long ProcessId() {
    return static_cast<long long>(::getpid());
}

} // namespace tyx
