#include "report/template_merge.h"

#include "common/line_reader.h"
#include "common/line_writer.h"
#include "common/text.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <unordered_map>

namespace tyx {

namespace {

constexpr std::size_t kMaxFields = 500;
// Positions of a template line looked at for "@".
constexpr std::size_t kScanLimit = 1000;
// A value that refers to its own field (directly or through others) would be expanded without end;
// a line stops being expanded after this many replacements and is written as it then stands.
constexpr int kMaxReplacementsPerLine = 500;
// Characters that end a field name in a template line.
constexpr std::string_view kNameEnd = "';. )(}{,=";

struct DataFile {
    std::string templatePath;
    std::unordered_map<std::string, std::string> fields; // upper-cased name, "@" included
    std::size_t longestName = 0;
};

DataFile ReadDataFile(const std::string& path) {
    DataFile data;
    LineReader in(path);
    std::string raw;
    while (in.next(raw)) {
        const std::string line = Trim(raw);
        const auto equals = line.find('=');
        const std::string key = ToUpper(Trim(line.substr(0, equals)));
        if (key == "DOIT")
            break;
        if (equals == std::string::npos)
            continue;
        if (key == "TEMPLATE") {
            data.templatePath = Trim(line.substr(equals + 1));
        } else if (!key.empty() && key.front() == '@') {
            const auto field = data.fields.find(key);
            if (field != data.fields.end())
                field->second = line.substr(equals + 1);
            else if (data.fields.size() < kMaxFields) {
                data.fields.emplace(key, line.substr(equals + 1));
                data.longestName = std::max(data.longestName, key.size());
            }
        }
    }
    return data;
}

// A relative template path is looked for beside the data file first, so a data file and its template
// can travel together; otherwise it is taken as written.
std::string TemplateLocation(const std::string& dataFolder, const std::string& templatePath) {
    namespace fs = std::filesystem;
    if (templatePath.empty() || fs::path(templatePath).is_absolute())
        return templatePath;
    const std::string beside = (fs::path(dataFolder) / templatePath).string();
    std::error_code error;
    return fs::exists(beside, error) ? beside : templatePath;
}

void MergeLine(std::string& line, const DataFile& data) {
    int replacements = 0;
    std::size_t position = line.find('@');
    std::size_t end = 0; // where the name at position ends
    while (position != std::string::npos && position < kScanLimit) {
        // The "@" of one run without terminators share the terminator that ends the run.
        if (end <= position) {
            end = line.find_first_of(kNameEnd, position + 1);
            if (end == std::string::npos)
                end = line.size();
        }
        // A name longer than every field's cannot match: not upper-casing it keeps a line of many "@"
        // and few terminators from costing the square of its length at every step.
        const auto field =
            end - position > data.longestName
                ? data.fields.end()
                : data.fields.find(ToUpper(std::string_view(line).substr(position, end - position)));
        if (field != data.fields.end() && replacements < kMaxReplacementsPerLine) {
            line.replace(position, end - position, field->second);
            ++replacements;
            // A value may itself hold field names: the changed line is scanned again from its start.
            position = line.find('@');
            end = 0;
        } else {
            position = line.find('@', position + 1);
        }
    }
}

} // namespace

MergeResult MergeTemplate(const std::string& dataPath, const std::string& destination,
                          const ReadPolicy& policy, const std::string& dataFolder) {
    using End = MergeResult::End;
    const DataFile data = ReadDataFile(dataPath);
    MergeResult result;
    result.templatePath = TemplateLocation(
        dataFolder.empty() ? std::filesystem::path(dataPath).parent_path().string() : dataFolder,
        data.templatePath);
    if (result.templatePath.empty())
        return result;
    ReadPolicy::Opened opened = policy.open(result.templatePath);
    result.refusal = opened.refusal;
    if (opened.refusal == ReadRefusal::Missing)
        return result;
    if (opened.refusal != ReadRefusal::None) {
        result.end = End::Refused;
        return result;
    }
    LineReader in(std::move(opened.fd));
    LineWriter out(destination);
    result.end = End::NotWritten;
    if (!in.isOpen() || !out.isOpen())
        return result;
    long long written = 0;
    std::string line;
    while (in.next(line)) {
        line += ' ';
        MergeLine(line, data);
        written += static_cast<long long>(line.size()) + 2;
        if (written > kMaxReportFileBytes)
            return result;
        out.write(line);
    }
    if (out.close())
        result.end = End::Merged;
    return result;
}

} // namespace tyx
