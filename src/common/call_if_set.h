#pragma once

#include <functional>
#include <utility>

namespace tyx {

// Calls a hook that may be left empty: its result when it is set, else a value-initialised result
// (nothing, false, an empty text).
template <typename Result, typename... Params, typename... Args>
Result CallIfSet(const std::function<Result(Params...)>& hook, Args&&... args) {
    if (!hook)
        return Result();
    return hook(std::forward<Args>(args)...);
}

} // namespace tyx
