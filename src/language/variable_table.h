#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tyx {

// The "$" variables of a report's preamble: names and values upper-cased, in order of appearance, at
// most 100; a look-up finds the first entry of a name.
class VariableTable {
public:
    static constexpr std::size_t kCapacity = 100;

    void clear() { m_entries.clear(); }
    // Stores a preamble line that begins with "$": name before the first "=", value up to the second.
    // Lines beyond the capacity are not kept.
    void addDefinition(const std::string& line);
    // The value of the upper-cased name, or nothing.
    const std::string* find(const std::string& name) const;
    std::size_t size() const { return m_entries.size(); }
    // The definitions (name, value) in order of appearance.
    const std::vector<std::pair<std::string, std::string>>& entries() const { return m_entries; }

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

} // namespace tyx
