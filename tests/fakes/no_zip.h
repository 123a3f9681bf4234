#pragma once

#include "report/zip.h"

namespace tyx::test {

// A zip service that can do nothing: for tests whose files are never packed.
class NoZip : public Zip {
public:
    bool writeArchive(const std::string&, const std::string&, const std::string&,
                      const std::string&) override {
        return false;
    }
    std::optional<std::string> firstEntryName(const std::string&) override { return std::nullopt; }
    ExtractOutcome extractFirstEntry(const std::string&, const std::string&, long long) override {
        return ExtractOutcome::Failed;
    }
    std::optional<std::string> archiveComment(const std::string&) override { return std::nullopt; }
};

} // namespace tyx::test
