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
double NumberKey(const std::string& path, const std::string& key, double fallback) {
    const std::string value = ReadKey(path, key);
    return value.empty() ? fallback : NumberValue(value);
}

// A permission key: allowed when missing or exactly "Y".
bool AllowedKey(const std::string& path, const std::string& key) {
    const std::string value = ReadKey(path, key);
    return value.empty() || value == "Y";
}

std::string TextKey(const std::string& path, const std::string& key, const char* fallback) {
    std::string value = ReadKey(path, key);
    return value.empty() ? fallback : value;
}

} // namespace

Delimiters ReportHeader::delimiters() const {
    Delimiters delimiters;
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
    ReportHeader header;
    header.openDelimiter = TextKey(path, "OPEN", "{");
    header.closeDelimiter = TextKey(path, "CLOSE", "}");
    header.leftMargin = NumberKey(path, "LM", 0);
    header.topMargin = NumberKey(path, "TM", 0);
    header.reportTitle = ReadKey(path, "REPORT_TITLE");
    header.orientation = NumberKey(path, "ORIENTATION", 1) == 2 ? 2 : 1;
    header.saveAllowed = AllowedKey(path, "SAVE_ALLOWED");
    header.sendAllowed = AllowedKey(path, "SEND_ALLOWED");
    header.printAllowed = AllowedKey(path, "PRINT_ALLOWED");
    header.exportAllowed = AllowedKey(path, "EXPORT_ALLOWED");
    header.common = ReadKey(path, "COMMON");
    header.barWidth = NumberKey(path, "BARWIDTH", 1);
    if (header.barWidth > 3)
        header.barWidth = 1;
    header.spacing = NumberKey(path, "SPACING", 200);
    header.deleteAfter = ToUpper(ReadKey(path, "DELETE_AFTER")) == "Y";

    header.pageLength = NumberKey(path, "PAGELENGTH", 0);
    header.pageWidth = NumberKey(path, "PAGEWIDTH", 0);
    const std::string paperName = ReadKey(path, "PAPERSIZE");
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
    if (header.orientation == 2)
        std::swap(header.pageLength, header.pageWidth);
    header.maxY = NumberKey(path, "MAXY", 0);
    if (header.maxY == 0)
        header.maxY = header.pageLength - 500;

    header.printer = ReadKey(path, "PRINTER");
    header.copies = NumberKey(path, "COPIES", 0);
    header.sendTo = ReadKey(path, "SEND_TO");
    return header;
}

} // namespace tyx
