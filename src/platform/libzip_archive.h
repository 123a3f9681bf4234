#pragma once

#include "report/zip.h"

namespace tyx {

// Zip archives through libzip. The entry is deflated, which makes every local header declare version
// 2.0 needed to extract.
class LibzipArchive : public Zip {
public:
    bool writeArchive(const std::string& archivePath, const std::string& sourcePath,
                      const std::string& entryName, const std::string& comment) override;
    std::optional<std::string> firstEntryName(const std::string& archivePath) override;
    ExtractOutcome extractFirstEntry(const std::string& archivePath, const std::string& outputPath,
                                     long long maxBytes) override;
    std::optional<std::string> archiveComment(const std::string& archivePath) override;
};

} // namespace tyx
