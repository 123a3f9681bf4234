#include "report/conversion_table.h"

#include "common/file_name.h"
#include "common/files.h"
#include "common/language.h"
#include "common/line_reader.h"
#include "common/line_writer.h"
#include "common/program_directory.h"
#include "common/text.h"
#include "language/report_problem.h"
#include "report/report_preamble.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tyx {

namespace {

// A character code of a row: a whole number from 0 to 255, blanks around it allowed.
std::optional<unsigned char> CharacterCode(const std::string& text) {
    const std::string digits = Trim(text);
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int code = std::stoi(digits);
    if (code > 255)
        return std::nullopt;
    return static_cast<unsigned char>(code);
}

} // namespace

std::array<unsigned char, 256> ConversionTable::identityMap() {
    std::array<unsigned char, 256> map{};
    for (std::size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<unsigned char>(i);
    return map;
}

void ConversionTable::addRow(const std::string& from, const std::string& to) {
    if (m_rowCount >= kMaxRows)
        return;
    // Rows run one after the other over the whole line, which is the same as one map composed row by
    // row: every character that currently becomes FROM becomes TO from now on.
    const auto fromCode = CharacterCode(from);
    const auto toCode = CharacterCode(to);
    if (fromCode && *fromCode != 0 && toCode)
        for (auto& target : m_map)
            if (target == *fromCode)
                target = *toCode;
    ++m_rowCount;
}

std::string ConversionTable::apply(std::string line) const {
    for (char& c : line)
        c = static_cast<char>(m_map[static_cast<unsigned char>(c)]);
    return line;
}

std::vector<std::string> ConversionTableNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        if (ToUpper(path.extension().string()) == ".CNV" && entry->is_regular_file(error))
            names.push_back(path.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ConversionTablePath(const std::string& tableName) {
    const std::string fileName = BareFileName(Trim(tableName)).value_or("") + ".cnv";
    return FindFileIgnoringCase(ProgramDirectory(), fileName).value_or(ProgramFile(fileName));
}

std::optional<ConversionTable> LoadConversionTable(const std::string& path) {
    LineReader in(path);
    if (!in.isOpen())
        return std::nullopt;
    ConversionTable table;
    std::string line;
    while (in.next(line)) {
        const std::string trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() == '#')
            continue;
        table.addRow(NthField(trimmed, 1, "="), NthField(trimmed, 2, "="));
    }
    return table;
}

bool ApplyConversion(const std::string& reportPath, const std::string& tablePath, ProblemReporter& problems) {
    // Each report starts from an empty table: rows of a table loaded for an earlier report never apply.
    const auto loaded = LoadConversionTable(tablePath);
    if (!loaded)
        problems.reportProblem(Message(Msg::ConversionTableCannotBeRead));
    const ConversionTable table = loaded.value_or(ConversionTable());

    LineReader in(reportPath);
    if (!in.isOpen())
        return false;
    const std::string converted = reportPath + "$";
    LineWriter out(converted);
    if (!out.isOpen())
        return false;
    // The CONVERSION key only counts in the preamble; a data line that happens to begin with the word
    // is report content and stays.
    bool inPreamble = true;
    std::string line;
    while (in.next(line)) {
        inPreamble = inPreamble && !EndsPreamble(line);
        if (inPreamble && ConversionTableOf(line))
            continue;
        out.write(table.apply(std::move(line)));
    }
    if (!out.close() || std::rename(converted.c_str(), reportPath.c_str()) != 0) {
        std::remove(converted.c_str());
        return false;
    }
    return true;
}

} // namespace tyx
