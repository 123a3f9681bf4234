#pragma once

#include "fakes/recording_surface.h"
#include "render/printer_service.h"

#include <string>
#include <vector>

namespace tyx::test {

// A printer service that draws on a recording surface and remembers the documents it was given. Each
// operation can be made to fail. A document that ends becomes one of printed; an aborted one is dropped.
class RecordingPrinter : public PrinterService {
public:
    // What one ended document held.
    struct Document {
        DocumentSetup setup;
        std::vector<std::vector<std::string>> pages; // the texts drawn on each sheet
    };

    PrinterList installedPrinters() override;
    std::string defaultPrinter() override { return defaultName; }
    PrinterStatus startDocument(const DocumentSetup& setup) override;
    Surface& surface() override { return drawn; }
    PrinterStatus newPage() override;
    PrinterStatus endDocument() override;
    void abortDocument() override;

    std::vector<std::string> names = {"Office", "Label writer"};
    std::string defaultName = "Office";
    PrinterStatus listStatus;
    PrinterStatus startStatus;
    PrinterStatus newPageStatus;
    PrinterStatus endStatus;

    RecordingSurface drawn;         // what the pages were drawn on (every document, in turn)
    std::vector<Document> printed;  // documents ended
    std::vector<std::string> trace; // "start", "new page", "end", "abort" in the order called

private:
    // The texts drawn since the last sheet began.
    std::vector<std::string> sheetTexts() const;

    Document m_current;
    std::size_t m_sheetStart = 0; // index into drawn.calls where the current sheet began
};

} // namespace tyx::test
