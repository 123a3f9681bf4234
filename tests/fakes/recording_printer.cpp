/*
 * Records a print job's calls instead of printing. Each call is logged in trace, and a call whose
 * configured status fails leaves the recorded document unchanged. startDocument begins a document
 * and marks where its first sheet's draw calls begin. newPage and endDocument close the current
 * sheet as the text of the draw calls since that mark, and endDocument files the document in
 * printed.
 */
#include "fakes/recording_printer.h"

namespace tyx::test {

PrinterList RecordingPrinter::installedPrinters() {
    return {listStatus.ok() ? names : std::vector<std::string>{}, listStatus};
}

PrinterStatus RecordingPrinter::startDocument(const DocumentSetup& setup) {
    trace.push_back("start");
    if (startStatus.ok()) {
        m_current = {setup, {}};
        m_sheetStart = drawn.calls.size();
    }
    return startStatus;
}

std::vector<std::string> RecordingPrinter::sheetTexts() const {
    std::vector<std::string> texts;
    for (std::size_t i = m_sheetStart; i < drawn.calls.size(); ++i)
        if (drawn.calls[i].kind == DrawCall::Kind::Text)
            texts.push_back(drawn.calls[i].text);
    return texts;
}

PrinterStatus RecordingPrinter::newPage() {
    trace.push_back("new page");
    if (newPageStatus.ok()) {
        m_current.pages.push_back(sheetTexts());
        m_sheetStart = drawn.calls.size();
    }
    return newPageStatus;
}

PrinterStatus RecordingPrinter::endDocument() {
    trace.push_back("end");
    if (endStatus.ok()) {
        m_current.pages.push_back(sheetTexts());
        printed.push_back(m_current);
    }
    return endStatus;
}

void RecordingPrinter::abortDocument() {
    trace.push_back("abort");
}

} // namespace tyx::test
