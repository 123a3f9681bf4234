#pragma once

#include <chrono>
#include <functional>

namespace tyx::test {

// Checks condition every 50 ms until it holds or timeout has passed; its last value. The condition is
// checked once even when timeout is zero.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

} // namespace tyx::test
