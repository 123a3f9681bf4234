#pragma once

#include <optional>
#include <string>

namespace tyx {

enum class ExtractOutcome { Extracted, Failed, TooLarge };

// The zip archives packed reports are made of: one entry and an archive comment.
class Zip {
public:
    virtual ~Zip() = default;
    // Writes archivePath (replacing it) as a standard zip archive whose only entry is the file
    // sourcePath stored as entryName, compressed so that the first local header declares version 2.0
    // needed to extract, with the archive comment comment. False on any failure.
    virtual bool writeArchive(const std::string& archivePath, const std::string& sourcePath,
                              const std::string& entryName, const std::string& comment) = 0;
    // The stored name of entry 0, or nothing when the archive cannot be read or has no entry.
    virtual std::optional<std::string> firstEntryName(const std::string& archivePath) = 0;
    // Writes the data of entry 0 to outputPath as a new private file, never through a link. An entry
    // that says it is larger than maxBytes is refused before anything is written, and writing stops at
    // maxBytes whatever the entry said. No partial file is left.
    virtual ExtractOutcome extractFirstEntry(const std::string& archivePath, const std::string& outputPath,
                                             long long maxBytes) = 0;
    // The archive comment ("" when there is none), or nothing when the archive cannot be read.
    virtual std::optional<std::string> archiveComment(const std::string& archivePath) = 0;
};

} // namespace tyx
