/*
 * Stores preamble variables as upper-cased name/value pairs; look-ups upper-case the asked name.
 */
#include "language/variable_table.h"

#include "common/text.h"

namespace tyx {

void VariableTable::addDefinition(const std::string& line) {
    if (m_entries.size() >= kCapacity)
        return;
    const std::string upper = ToUpper(Trim(line));
    m_entries.emplace_back(NthField(upper, 1, "="), NthField(upper, 2, "="));
}

const std::string* VariableTable::find(const std::string& name) const {
    const std::string upper = ToUpper(name);
    // The first match wins, so a later duplicate of a name is never returned.
    for (const auto& [entryName, value] : m_entries)
        if (entryName == upper)
            return &value;
    return nullptr;
}

} // namespace tyx
