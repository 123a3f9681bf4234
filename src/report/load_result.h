#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tyx {

class WorkFolder;

// How much of a report has been read: bytes done of bytes in all, for a progress bar.
using ProgressCallback = std::function<void(std::uint64_t done, std::uint64_t total)>;

// How opening a report ended.
enum class LoadStatus {
    Loaded,        // the report is open; page 1 can be drawn
    NoDocument,    // nothing is open; a message other than 0 is shown first (title 42, error icon)
    EmptyDocument, // nothing is open and no message is shown: the viewer's empty state (139, 140)
    Fatal,         // the message (title 42, error icon) is shown, then the program ends
};

struct LoadResult {
    LoadStatus status = LoadStatus::Loaded;
    int message = 0; // language table number, 0 for none
};

// What the step that turns listings, data files and packed reports into a report hands back: the
// report to read (status Loaded), or why nothing can be opened.
struct PreparedInput {
    std::string path;
    LoadResult result;
    // The folder a packed report or attachment container was unpacked into, with its pictures; it goes
    // when the last holder lets it go. None for any other input.
    std::shared_ptr<WorkFolder> unpacked;
};

// The steps of opening that other parts of the program supply. Each may be left empty.
struct LoadHooks {
    // Turns the named file into the report file to read (conversion by type, unpacking).
    std::function<PreparedInput(const std::string& path)> prepareInput;
    // Rewrites the report at path in place through the conversion table named tableName.
    std::function<void(const std::string& path, const std::string& tableName)> applyConversion;
    ProgressCallback progress;
};

} // namespace tyx
