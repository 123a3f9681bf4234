#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tyx {

class ProblemReporter;

// A character conversion table (".cnv"): rows of two decimal character codes, FROM=TO, applied in
// file order, so a later row also sees what an earlier row produced.
class ConversionTable {
public:
    static constexpr std::size_t kMaxRows = 255;

    // Adds a row as written (the texts before the first and between the first and second "=");
    // rows beyond kMaxRows are not kept.
    void addRow(const std::string& from, const std::string& to);
    std::size_t rowCount() const { return m_rowCount; }
    // The line with every row applied. A row whose FROM is empty or 0, or whose codes are not whole
    // numbers from 0 to 255, changes nothing.
    std::string apply(std::string line) const;

private:
    std::size_t m_rowCount = 0;
    std::array<unsigned char, 256> m_map = identityMap();

    static std::array<unsigned char, 256> identityMap();
};

// The table file for a table name: name + ".cnv" in the program directory, found without regard to
// case. Only the bare file name of the name is used, so a name cannot point outside that folder.
std::string ConversionTablePath(const std::string& tableName);
// The names of the conversion tables in folder (its *.cnv files, the extension in any case), as a
// *_CONVERSION setting names them: without the extension, sorted.
std::vector<std::string> ConversionTableNames(const std::string& folder);

// Reads the table at path; comment lines (first character "#" after trimming) are skipped, every
// other line, blank ones included, is a row. Nothing when the file cannot be read.
std::optional<ConversionTable> LoadConversionTable(const std::string& path);

// Rewrites the report at reportPath through the table at tablePath: the preamble's CONVERSION lines (as
// ConversionTableOf takes them) are dropped, every other line is converted. The report is replaced only once
// the converted copy is complete. A table that cannot be read is told through problems
// (Msg::ConversionTableCannotBeRead) and the report is still rewritten without its CONVERSION lines. False
// when the report could not be rewritten; it is then left as it was.
bool ApplyConversion(const std::string& reportPath, const std::string& tablePath, ProblemReporter& problems);

} // namespace tyx
