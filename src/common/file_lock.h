#pragma once

#include <string_view>

namespace tyx {

enum class LockAttempt { Locked, HeldElsewhere, Failed };

// Takes an exclusive lock on the whole open file without waiting; the lock lasts as long as the file is
// open. HeldElsewhere when another open file holds it.
LockAttempt TryLockExclusively(int fd);

// The file's content replaced by bytes in place (the same file, so a lock on it stays); false on failure.
bool RewriteContent(int fd, std::string_view bytes);

} // namespace tyx
