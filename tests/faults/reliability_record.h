#pragma once

#include <string>

namespace tyx::test {

// Writes one row of the reliability table, "| id | case | outcome | seconds |", into reliability.md of the
// build folder, in place of an earlier row of the same id: each fault case records what it saw, and
// scripts/reliability-table prints the rows under their heading.
void RecordReliability(const std::string& id, const std::string& faultCase, const std::string& outcome,
                       double seconds);

} // namespace tyx::test
