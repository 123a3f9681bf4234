#pragma once

#include "common/files.h"
#include "report/zip.h"

#include <cstdio>

namespace tyx::fuzz {

// A zip service for fuzzing without a zip library: an "archive" is the 5-byte local header start
// ("PK" 3 4 20), the entry's name up to the first line feed, then the entry's data. So the fuzzer
// chooses the entry name a packed report would carry, which is what the unpacking code must guard.
class LineZip : public Zip {
public:
    bool writeArchive(const std::string& archivePath, const std::string& sourcePath,
                      const std::string& entryName, const std::string&) override {
        const auto bytes = ReadFileBytes(sourcePath);
        return bytes && WriteFileBytes(archivePath, std::string("PK\3\4\24") + entryName + "\n" + *bytes);
    }
    std::optional<std::string> firstEntryName(const std::string& archivePath) override {
        const auto entry = split(archivePath);
        return entry ? std::optional(entry->first) : std::nullopt;
    }
    ExtractOutcome extractFirstEntry(const std::string& archivePath, const std::string& outputPath,
                                     long long maxBytes) override {
        const auto entry = split(archivePath);
        if (entry && static_cast<long long>(entry->second.size()) > maxBytes)
            return ExtractOutcome::TooLarge;
        if (entry && WriteFileBytes(outputPath, entry->second))
            return ExtractOutcome::Extracted;
        std::remove(outputPath.c_str());
        return ExtractOutcome::Failed;
    }
    std::optional<std::string> archiveComment(const std::string& archivePath) override {
        return split(archivePath) ? std::optional(std::string(kComment)) : std::nullopt;
    }

private:
    static constexpr const char* kComment = "Tyx Packed File";
    static constexpr std::size_t kHeaderSize = 5;

    // The entry name and data, or nothing when the file is no archive of this form.
    static std::optional<std::pair<std::string, std::string>> split(const std::string& archivePath) {
        const auto bytes = ReadFileBytes(archivePath);
        if (!bytes || bytes->size() < kHeaderSize || bytes->compare(0, 2, "PK") != 0)
            return std::nullopt;
        const auto end = bytes->find('\n', kHeaderSize);
        if (end == std::string::npos)
            return std::nullopt;
        return std::pair(bytes->substr(kHeaderSize, end - kHeaderSize), bytes->substr(end + 1));
    }
};

} // namespace tyx::fuzz
