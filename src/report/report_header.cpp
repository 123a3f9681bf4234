/*
 * Builds a ReportHeader from the preamble's key file one key at a time, each with its own fallback
 * when missing or empty. It then derives the page size, the landscape swap and MAXY from the
 * earlier results, so the order of these last steps matters.
 */
#include "report/report_header.h"

#include "common/language.h"
#include "common/read_key.h"
#include "common/text.h"
#include "language/report_problem.h"
#include "report/paper_size.h"

#include <utility>

namespace tyx {

namespace {

// A numeric key; fallback when the key is missing or empty.
double NumberKey(const KeyFile& file, const std::string& key, double fallback) {
    const std::string value = file.value(key);
    // An empty value counts as missing, so "LM=" gives the fallback and never reaches NumberValue.
    return value.empty() ? fallback : NumberValue(value);
}

// A permission key: allowed when missing or exactly "Y".
bool AllowedKey(const KeyFile& file, const std::string& key) {
    const std::string value = file.value(key);
    // Only exactly "Y" or no value allows, so "y" forbids; DELETE_AFTER, by contrast, ignores
    // case.
    return value.empty() || value == "Y";
}

std::string TextKey(const KeyFile& file, const std::string& key, const char* fallback) {
    std::string value = file.value(key);
    return value.empty() ? fallback : value;
}

} // namespace

Delimiters ReportHeader::delimiters() const {
    Delimiters delimiters;
    // Only the first character of each setting is used; an empty setting keeps the value that
    // Delimiters starts with.
    if (!openDelimiter.empty())
        delimiters.open = openDelimiter.front();
    if (!closeDelimiter.empty())
        delimiters.close = closeDelimiter.front();
    return delimiters;
}

RenderState ReportHeader::startingRenderState() const {
    RenderState state;
    state.spacing = spacing;
    state.defaultSpacing = spacing;
    return state;
}

ReportHeader ReadReportHeader(const std::string& path, ProblemReporter& problems) {
    const KeyFile file(path);
    ReportHeader header;
    header.openDelimiter = TextKey(file, "OPEN", "{");
    header.closeDelimiter = TextKey(file, "CLOSE", "}");
    header.leftMargin = NumberKey(file, "LM", 0);
    header.topMargin = NumberKey(file, "TM", 0);
    header.reportTitle = file.value("REPORT_TITLE");
    // Any ORIENTATION other than 2, including a missing one, means portrait.
    header.orientation = NumberKey(file, "ORIENTATION", 1) == 2 ? 2 : 1;
    header.saveAllowed = AllowedKey(file, "SAVE_ALLOWED");
    header.sendAllowed = AllowedKey(file, "SEND_ALLOWED");
    header.printAllowed = AllowedKey(file, "PRINT_ALLOWED");
    header.exportAllowed = AllowedKey(file, "EXPORT_ALLOWED");
    header.common = file.value("COMMON");
    header.barWidth = NumberKey(file, "BARWIDTH", 1);
    if (header.barWidth > 3)
        header.barWidth = 1;
    header.spacing = NumberKey(file, "SPACING", 200);
    header.deleteAfter = ToUpper(file.value("DELETE_AFTER")) == "Y";

    header.pageLength = NumberKey(file, "PAGELENGTH", 0);
    header.pageWidth = NumberKey(file, "PAGEWIDTH", 0);
    const std::string paperName = file.value("PAPERSIZE");
    // A known PAPERSIZE overrides PAGELENGTH and PAGEWIDTH; otherwise those keys stand, and a
    // missing PAGELENGTH (0) brings in A4 for both sides, even when PAGEWIDTH was given.
    if (const auto paper = PaperSizeTwips(paperName)) {
        header.pageLength = paper->length;
        header.pageWidth = paper->width;
    } else {
        if (!paperName.empty())
            problems.reportProblem(Message(Msg::UnknownPapersizeValuePagelengthPagewidth));
        if (header.pageLength == 0) {
            header.pageLength = kA4Page.length;
            header.pageWidth = kA4Page.width;
        }
    }
    // The swap comes after the size is settled, so landscape A4 becomes 11907 long and 16840 wide.
    if (header.orientation == 2)
        std::swap(header.pageLength, header.pageWidth);
    header.maxY = NumberKey(file, "MAXY", 0);
    // A missing MAXY lies 500 twips above the page's foot: 16340 for portrait A4, 11407 for
    // landscape A4.
    if (header.maxY == 0)
        header.maxY = header.pageLength - 500;

    header.printer = file.value("PRINTER");
    header.copies = NumberKey(file, "COPIES", 0);
    header.sendTo = file.value("SEND_TO");
    return header;
}

} // namespace tyx
