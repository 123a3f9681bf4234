/*
 * Turns job records into tab-separated log lines and back. Formatting writes seven fields, and
 * adds the printing system's job number as an eighth only when it is positive. Parsing splits on
 * tabs and accepts only seven or eight fields. It checks the time pattern, the result word, the
 * page count and the job number, then cleans the texts again. One table of result words serves
 * both directions, so every word written is read back as the same result.
 */
#include "queue/job_record.h"

#include "common/text.h"
#include "common/utf8_text.h"

#include <array>
#include <utility>
#include <vector>

namespace tyx {

namespace {

// Field texts have their control bytes made blanks before writing, so every TAB in a line written
// here separates fields.
constexpr char kSeparator = '\t';
// The printing system's job number is an eighth field, written only when there is one: a line without
// it is the seven fields that older programs write, and they go on reading it.
constexpr std::size_t kFieldCount = 7;
constexpr std::size_t kFieldCountWithJob = 8;

// Both lookups scan this table; a result missing from it would format as an empty word that
// ParseJobLine then rejects.
constexpr std::array<std::pair<JobResult, const char*>, 8> kResultWords = {{
    {JobResult::Printed, "printed"},
    {JobResult::Held, "held"},
    {JobResult::Forwarded, "forwarded"},
    {JobResult::Deleted, "deleted"},
    {JobResult::Viewed, "viewed"},
    {JobResult::NotSent, "not sent"},
    {JobResult::Released, "released"},
    {JobResult::Command, "command"},
}};

// Consecutive or trailing tabs yield empty fields, and an empty line yields one empty field, so a
// field count reflects the tabs exactly.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(kSeparator, start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

// "YYYY-MM-DD HH:MM:SS" exactly: digits where the pattern has them and its separators between.
std::optional<LocalTime> ParseTime(std::string_view text) {
    // A '0' marks a place that must hold a digit; every other character must match the pattern
    // exactly.
    constexpr std::string_view kPattern = "0000-00-00 00:00:00";
    if (text.size() != kPattern.size())
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digitWanted = kPattern[i] == '0';
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (digitWanted != digit || (!digitWanted && text[i] != kPattern[i]))
            return std::nullopt;
    }
    const auto number = [text](std::size_t at, std::size_t length) {
        // Dereferenced unchecked, because the loop above has proven every sliced position a digit.
        return *WholeNumber(text.substr(at, length));
    };
    return LocalTime{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
}

std::optional<JobResult> ResultOfWord(std::string_view word) {
    for (const auto& [result, text] : kResultWords)
        if (word == text)
            return result;
    return std::nullopt;
}

} // namespace

std::string JobResultWord(JobResult result) {
    for (const auto& [known, text] : kResultWords)
        if (known == result)
            return text;
    // A value absent from the table gives the empty string.
    return {};
}

std::string FormatJobLine(const JobRecord& record) {
    const std::string fields[kFieldCount] = {
        DateText(record.time) + " " + TimeText(record.time), JobResultWord(record.result),
        PrintableText(record.name, kMaxJobFieldBytes),       PrintableText(record.origin, kMaxJobFieldBytes),
        PrintableText(record.printer, kMaxJobFieldBytes),    std::to_string(record.pages),
        PrintableText(record.reason, kMaxJobReasonBytes)};
    std::string line = fields[0];
    for (std::size_t i = 1; i < kFieldCount; ++i)
        line += kSeparator + fields[i];
    // Zero or a negative job number is left out, so the line keeps the seven fields that older
    // programs read.
    if (record.printerJob > 0)
        line += kSeparator + std::to_string(record.printerJob);
    return line;
}

std::optional<JobRecord> ParseJobLine(std::string_view line) {
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() != kFieldCount && fields.size() != kFieldCountWithJob)
        return std::nullopt;
    const std::optional<LocalTime> time = ParseTime(fields[0]);
    const std::optional<JobResult> result = ResultOfWord(fields[1]);
    const std::optional<int> pages = WholeNumber(fields[5]);
    // A seven-field line means no job (0); an eighth field must be a whole number of zero or more,
    // so "-3" rejects the line.
    const std::optional<int> printerJob = fields.size() == kFieldCount ? 0 : WholeNumber(fields[7]);
    if (!time || !result || !pages || !printerJob || *printerJob < 0)
        return std::nullopt;
    // Cleaned again: a line written by anything else still shows as one line of plain text.
    return JobRecord{*time,
                     PrintableText(fields[2], kMaxJobFieldBytes),
                     PrintableText(fields[3], kMaxJobFieldBytes),
                     PrintableText(fields[4], kMaxJobFieldBytes),
                     *pages,
                     *result,
                     PrintableText(fields[6], kMaxJobReasonBytes),
                     *printerJob};
}

} // namespace tyx
