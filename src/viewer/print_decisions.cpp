/*
 * Small decisions and texts for printing: whether the one-click Print asks first, how its question
 * and the sent status read, and which printer the dialog starts on. Each function reads only its
 * arguments and the message texts.
 */
#include "viewer/print_decisions.h"

#include "common/language.h"
#include "common/text.h"
#include "render/print_job.h"

#include <algorithm>

namespace tyx {

bool AskBeforePrintingAtOnce(int pageCount) {
    // A count of 0 (not counted yet) never passes this test, so an uncounted report prints without
    // asking; 51 pages asks, 50 does not.
    return pageCount > kPagesPrintedWithoutAsking;
}

std::string PrintAtOnceText(const std::string& printer, int pageCount) {
    if (printer.empty())
        return Message(Msg::NoDefaultPrinterChooseOne);
    if (pageCount <= 0)
        return Message(Msg::PrintEveryPageOn) + " " + printer;
    return Message(Msg::Print) + " " + ToText(pageCount) + " " + Message(Msg::PagesOn) + " " + printer;
}

std::string SentStatusText(int pages, const std::string& destination, int jobId) {
    return Message(Msg::Sent) + " " + ToText(pages) + " " + Message(Msg::PagesTo) + " " +
           PrinterWithJobText(destination, jobId, Message(Msg::Job));
}

std::string PreselectedPrinter(const std::string& viewerPrinter, const std::vector<std::string>& installed) {
    // A viewer printer that is no longer installed falls back to the first installed one.
    if (std::find(installed.begin(), installed.end(), viewerPrinter) != installed.end())
        return viewerPrinter;
    return installed.empty() ? std::string() : installed.front();
}

} // namespace tyx
