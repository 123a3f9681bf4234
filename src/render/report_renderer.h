#pragma once

#include "common/message_id.h"
#include "language/page_driver.h"

#include <functional>
#include <string>

namespace tyx {

class Surface;
struct RenderContext;
struct RenderState;

// A rectangle in surface twips.
struct SurfaceRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const SurfaceRect&) const = default;
};

// One keyword command (KEYWORD=value) as its handler sees it.
struct KeywordCommand {
    const std::string& text; // as written, for the failure box
    std::string value;       // between the first and the second "="

    // Parameter n (from 1) of the value split at ",", or "" when there are fewer.
    std::string parameter(int n) const;
    // The number parameter n reads as (0 when empty or not a number).
    double number(int n) const;
};

// The report command language executed on a drawing surface: everything the screen and the printer
// share. They differ only in the hooks below, so each is a small subclass (ScreenRenderer, and the
// printer's beside it). The renderer draws on the surface and updates the shared RenderState; the
// caller owns the surface, the state and the context, which must outlive the renderer. From the
// renderer's making on, the surface reads text in the context's encoding.
class ReportRenderer : public PageDriver {
public:
    ReportRenderer(Surface& surface, RenderState& state, RenderContext& context);
    ReportRenderer(const ReportRenderer&) = delete;
    ReportRenderer& operator=(const ReportRenderer&) = delete;

    // Draws one data line: its text runs are placed at TabX (or drawn as barcodes), its command groups
    // are carried out in order.
    void renderLine(const std::string& line);
    // Carries out one command of a group: KEYWORD=value, a position number, a "$" variable or a bare
    // command. Unknown commands are reported as report problems.
    void executeCommand(const std::string& command);
    // Draws text as a Code 39 barcode at TabX, one line high, scaled by BARWIDTH and the zoom.
    void drawBarcode(const std::string& text);
    // The value of the variable name (upper-cased), or "" after reporting it as undefined.
    std::string lookupVariable(const std::string& name);

    void driveLine(const std::string& line) override { renderLine(line); }
    RenderState& state() override { return m_state; }

protected:
    // Factor applied to every report length: the zoom on screen, 1 on paper.
    virtual double zoom() const = 0;
    // Twips added to the y positions given in figure and picture commands, and where TOP puts the pen.
    virtual double topOffset() const = 0;
    // The line width in device pixels that W=width asks for.
    virtual int lineWidthFor(double width) const = 0;
    // What separates the command from Msg::CommandCouldNotBeCarried in the failure box.
    virtual const char* failureSeparator() const = 0;
    // Where this renderer runs EXEC targets ("VIEWER" or "PRINT"), also the default of their third value.
    virtual const char* execPlace() const = 0;
    // The width that right and centre alignment measure, given the trimmed and the drawn text.
    virtual double alignmentWidth(const std::string& trimmed, const std::string& drawn) = 0;
    // Called with the pen at the text's left edge just before a text run is drawn.
    virtual void beforeTextDrawn(const std::string& run, const std::string& drawn);
    // Keyword and bare commands that only this renderer knows; false when the command is not one of them.
    virtual bool executeOwnKeyword(const std::string& keyword, const KeywordCommand& command);
    virtual bool executeOwnBare(const std::string& command);
    // Paints a picture whose command names a link target (not empty) over rect.
    virtual void paintLinkedPicture(const std::string& link, const SurfaceRect& rect,
                                    const std::function<void()>& paint);

    // Shows the failure box for command unless ok.
    void checkCarriedOut(const KeywordCommand& command, bool ok);
    // A yes/no value (Y or 1 yes; N, 0 or empty no); anything else is reported with the two messages
    // around the upper-cased command and reads as no.
    bool yesNoValue(const KeywordCommand& command, Msg badValueMessage, Msg hintMessage);

    Surface& m_surface;
    RenderState& m_state;
    RenderContext& m_context;

private:
    using KeywordHandler = void (ReportRenderer::*)(const KeywordCommand&);
    using BareHandler = void (ReportRenderer::*)();
    static KeywordHandler keywordHandler(const std::string& keyword);
    static BareHandler bareHandler(const std::string& command);

    void placeTextRun(const std::string& run);
    void executeKeyword(const std::string& keyword, const KeywordCommand& command);
    void executeBare(const std::string& command);
    void reportUnknown(const std::string& command);
    void printField(const std::string& text);
    double givenY(double y) const;
    // Draws a figure with the dot style when dotted, then sets the style back to solid.
    void drawFigure(const KeywordCommand& command, bool dotted, const std::function<bool()>& draw);

    void remark(const KeywordCommand& command);
    void exec(const KeywordCommand& command);
    void trim(const KeywordCommand& command);
    void align(const KeywordCommand& command);
    void bold(const KeywordCommand& command);
    void underline(const KeywordCommand& command);
    void italic(const KeywordCommand& command);
    void fontName(const KeywordCommand& command);
    void fontSize(const KeywordCommand& command);
    void color(const KeywordCommand& command);
    void width(const KeywordCommand& command);
    void spacing(const KeywordCommand& command);
    void picture(const KeywordCommand& command);
    void tab(const KeywordCommand& command);
    void circle(const KeywordCommand& command);
    void box(const KeywordCommand& command);
    void filledBox(const KeywordCommand& command);
    void horizontalLine(const KeywordCommand& command);
    void line(const KeywordCommand& command);
    void position(const KeywordCommand& command);

    void topOfPage();
    void newPage();
    void previousLine();
    void nextLine();
    void exportMark();
    void barcodeOn();
    void barcodeOff();
    void pageNumber();
};

} // namespace tyx
