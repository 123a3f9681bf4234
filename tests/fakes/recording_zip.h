#pragma once

#include "common/files.h"
#include "report/zip.h"

#include <string>
#include <vector>

namespace tyx::test {

// A zip service that writes each archive as a zip local header followed by the source file's bytes,
// and remembers the entry names it stored. It reads no archives.
class RecordingZip : public Zip {
public:
    bool writeArchive(const std::string& archivePath, const std::string& sourcePath,
                      const std::string& entryName, const std::string&) override {
        const auto source = ReadFileBytes(sourcePath);
        if (!source || !WriteFileBytes(archivePath, std::string("PK\3\4\x14", 5) + *source))
            return false;
        entries.push_back(entryName);
        return true;
    }
    std::optional<std::string> firstEntryName(const std::string&) override { return std::nullopt; }
    ExtractOutcome extractFirstEntry(const std::string&, const std::string&, long long) override {
        return ExtractOutcome::Failed;
    }
    std::optional<std::string> archiveComment(const std::string&) override { return std::nullopt; }

    std::vector<std::string> entries; // of every archive written, in order
};

} // namespace tyx::test
