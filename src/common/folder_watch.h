#pragma once

#include <functional>
#include <string>

namespace tyx {

// Tells when files come and go in a folder, so the counts follow without a refresh.
class FolderWatch {
public:
    virtual ~FolderWatch() = default;
    // Watches folder from now on (instead of any folder before); changed runs after each change.
    virtual void watch(const std::string& folder, std::function<void()> changed) = 0;
};

} // namespace tyx
