#pragma once

#include <string>
#include <vector>

namespace tyx {

// The EXEC targets already run in mode ONCE. It lives as long as the program: the viewer clears it
// only when the user asks for it after editing a report.
class ExecutedList {
public:
    static constexpr std::size_t kCapacity = 250;

    // True when target was recorded (exact comparison).
    bool contains(const std::string& target) const;
    // Records target; once all slots are used, further targets are not recorded.
    void add(const std::string& target);
    void clear() { m_targets.clear(); }

private:
    std::vector<std::string> m_targets;
};

} // namespace tyx
