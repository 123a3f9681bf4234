#pragma once

namespace tyx {

// This process's id: lock files record it, and work file names carry it apart from other processes'.
long long ProcessId();

} // namespace tyx
