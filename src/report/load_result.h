#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tyx {

class WorkFolder;

// How much of a report has been read: bytes done of bytes in all, for a progress bar.
using ProgressCallback = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Why opening a report left nothing open. Each program decides what it tells and whether it goes on.
enum class LoadFailure {
    NothingNamed,       // no file was named
    Unreadable,         // no report can be read from the file: unreadable, of at most one line, or empty
                        // once converted or unpacked; or its working copy cannot be written
    TooShort,           // fewer bytes than the two markers take
    NoMarkers,          // neither [HEADER] nor [DATA]
    NoHeader,           // no [HEADER]
    NoData,             // no [DATA]
    LongLine,           // a line longer than 500 characters
    DataFileUnreadable, // a data file that cannot be read
    ListingUnreadable,  // a text listing that cannot be read
    PackedTooLarge,     // a packed report with a member larger than the room for it
    PackedDamaged,      // a packed report that cannot be unpacked
};

struct LoadResult {
    std::optional<LoadFailure> failure; // none: the report is open and page 1 can be drawn
    bool loaded() const { return !failure; }
};

// What the step that turns listings, data files and packed reports into a report hands back: the
// report to read (its result loaded), or why nothing can be opened.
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
