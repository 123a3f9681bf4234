#include "queue/work_marker.h"

#include "common/files.h"
#include "common/line_reader.h"
#include "common/safe_file.h"
#include "common/text.h"

#include <algorithm>
#include <cstdio>

namespace tyx {

namespace {

std::string MarkerPath(const std::string& folder) {
    return JoinPath(folder, kWorkMarkerName);
}

// How often name was taken in a row before, by the note that a console ended with.
int TimesTakenBefore(const std::string& folder, const std::string& name) {
    LineReader reader(MarkerPath(folder));
    std::string noted;
    std::string count;
    if (!reader.next(noted) || noted != name || !reader.next(count))
        return 0;
    return std::max(WholeNumber(count).value_or(0), 0);
}

} // namespace

int NoteWorkBegun(const std::string& folder, const std::string& name) {
    const int times = TimesTakenBefore(folder, name) + 1;
    // A link planted under the marker's name is replaced, never written through.
    if (const UniqueFd marker = CreateNewFile(MarkerPath(folder)))
        WriteAll(marker.get(), name + "\n" + std::to_string(times) + "\n");
    return times;
}

void NoteWorkEnded(const std::string& folder) {
    std::remove(MarkerPath(folder).c_str());
}

} // namespace tyx
