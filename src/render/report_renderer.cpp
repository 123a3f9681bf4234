/*
 * Interprets report lines and draws them on a Surface. renderLine lets ScanLine split a line into
 * text runs, handed to placeTextRun, and command groups, whose commands go to executeCommand one
 * by one. A command with "=" is looked up in the keyword table, then in the subclass's own
 * keywords; a bare command in the bare table, then among the date fields, then in the subclass's
 * own; anything left is reported as unknown. Positions and sizes are multiplied by the subclass's
 * zoom(), and the shared RenderState carries tab x, line position, spacing, trim, alignment and
 * barcode mode from line to line and page to page.
 */
#include "render/report_renderer.h"

#include "common/shell.h"
#include "common/text.h"
#include "language/command_group.h"
#include "language/render_state.h"
#include "language/report_problem.h"
#include "language/variable_table.h"
#include "render/code39.h"
#include "render/date_fields.h"
#include "render/executed_list.h"
#include "render/palette.h"
#include "render/render_context.h"
#include "render/rounding.h"
#include "render/surface.h"

#include <optional>
#include <string_view>

namespace tyx {

namespace {

// Where each new line starts, in the surface's units at every zoom, as report layouts have always had it.
constexpr double kLineStartX = 99;

// C=r,g,b: negative components are refused like a palette index outside 0..15; components above 255
// give 255.
std::optional<Color> RgbValue(const KeywordCommand& command) {
    // Each component is rounded on its own, so "C=300,20,0" gives 255,20,0, while "C=10,-1,0"
    // stops at the second component and gives nothing.
    int components[3];
    for (int n = 0; n < 3; ++n) {
        const int value = RoundToInt(command.number(n + 1));
        if (value < 0)
            return std::nullopt;
        components[n] = value > 255 ? 255 : value;
    }
    return Color{components[0], components[1], components[2]};
}

} // namespace

// The value is split on commas; the callers here ask for fields 1 to 3.
std::string KeywordCommand::parameter(int n) const {
    return NthField(value, n, ",");
}

double KeywordCommand::number(int n) const {
    return NumberValue(parameter(n));
}

ReportRenderer::ReportRenderer(Surface& surface, RenderState& state, RenderContext& context)
    : m_surface(surface), m_state(state), m_context(context) {
    // Set once here, so every run this renderer draws is decoded with the report's encoding.
    m_surface.setTextEncoding(context.textEncoding);
}

void ReportRenderer::renderLine(const std::string& line) {
    ScanLine(
        line, m_context.delimiters, m_state, [this](const std::string& run) { placeTextRun(run); },
        [this](const std::string& group) {
            // A group may hold several commands; they run in their written order, each seeing the
            // state the previous one left.
            for (const std::string& command : SplitCommandGroup(group, m_context.delimiters))
                executeCommand(command);
        });
}

void ReportRenderer::executeCommand(const std::string& command) {
    const CommandParts parts = ParseCommand(command);
    if (parts.hasEquals) {
        // The keyword is upper-cased for the table look-up, while the command keeps its original
        // text for problem messages.
        executeKeyword(ToUpper(parts.keyword), KeywordCommand{command, parts.value});
        return;
    }
    // A position must be greater than 0: {0} and {-5} fall through to the bare commands and are unknown.
    if (const double position = NumberValue(command); position > 0) {
        m_state.tabX = position * zoom();
        return;
    }
    const std::string upper = ToUpper(command);
    if (!upper.empty() && upper.front() == '$') {
        // A "$" command is a tab stop read from a variable; a missing variable is reported and its
        // empty value is what NumberValue reads.
        m_state.tabX = NumberValue(lookupVariable(upper)) * zoom();
        return;
    }
    executeBare(upper);
}

void ReportRenderer::drawBarcode(const std::string& text) {
    // The barcode starts at tabX, with the header's BARWIDTH turned into a multiplier and scaled
    // by the zoom.
    DrawCode39(m_surface, text, m_state.tabX, BarWidthMultiplier(m_context.barWidth) * zoom());
}

std::string ReportRenderer::lookupVariable(const std::string& name) {
    const std::string upper = ToUpper(name);
    if (m_context.variables)
        if (const std::string* value = m_context.variables->find(upper))
            return *value;
    // Reached with no variable table as well as with an unknown name; the empty string returned is
    // used as the value.
    m_context.problems.reportProblem(ProblemText(Msg::UndefinedVariable, upper));
    return {};
}

void ReportRenderer::beforeTextDrawn(const std::string&, const std::string&) {}

bool ReportRenderer::executeOwnKeyword(const std::string&, const KeywordCommand&) {
    return false;
}

bool ReportRenderer::executeOwnBare(const std::string&) {
    return false;
}

void ReportRenderer::paintLinkedPicture(const std::string&, const SurfaceRect&,
                                        const std::function<void()>& paint) {
    // By default the picture is painted straight away; a renderer with links can wrap the
    // painting.
    paint();
}

void ReportRenderer::checkCarriedOut(const KeywordCommand& command, bool ok) {
    // Only failures are reported, with the renderer's own separator between the command and the
    // reason.
    if (!ok)
        m_context.problems.commandFailed(command.text, failureSeparator());
}

bool ReportRenderer::yesNoValue(const KeywordCommand& command, Msg badValueMessage, Msg hintMessage) {
    const std::string value = ToUpper(command.value);
    if (value == "Y" || value == "1")
        return true;
    // An empty value counts as N, and any other value is reported and also gives false, so "B=X"
    // turns bold off.
    if (value == "N" || value == "0" || value.empty())
        return false;
    m_context.problems.reportProblem(ProblemText(badValueMessage, ToUpper(command.text), hintMessage));
    return false;
}

void ReportRenderer::placeTextRun(const std::string& run) {
    // Alignment is measured with the subclass's alignmentWidth, which gets both forms; the drawn
    // form follows TRIM.
    const std::string trimmed = Trim(run);
    const std::string& drawn = m_state.trim ? trimmed : run;
    double x = m_state.tabX;
    // With tabX 5000 and a measured width of 1200, R starts the run at 3800 and C at 4400.
    if (m_state.alignment == 'R')
        x -= alignmentWidth(trimmed, drawn);
    else if (m_state.alignment == 'C')
        x -= alignmentWidth(trimmed, drawn) / 2;
    m_surface.setCurrentX(x);
    // A barcode run always uses the trimmed text, skips beforeTextDrawn and does not copy the
    // pen's new x into tabX.
    if (m_state.barcodeMode) {
        drawBarcode(trimmed);
        return;
    }
    beforeTextDrawn(run, drawn);
    // An empty run draws nothing but still moves tabX to the aligned start x below.
    if (!drawn.empty())
        m_surface.printText(drawn);
    // The next run continues where this one ended.
    m_state.tabX = m_surface.currentX();
}

// Keywords in the order they are looked up; the renderer's own (LINK, ST, SND on screen) come after.
ReportRenderer::KeywordHandler ReportRenderer::keywordHandler(const std::string& keyword) {
    static constexpr struct {
        std::string_view keyword;
        KeywordHandler handler;
    } kKeywords[] = {
        {"REM", &ReportRenderer::remark},     {"EXEC", &ReportRenderer::exec},
        {"EXECUTE", &ReportRenderer::exec},   {"TRIM", &ReportRenderer::trim},
        {"TR", &ReportRenderer::trim},        {"A", &ReportRenderer::align},
        {"B", &ReportRenderer::bold},         {"U", &ReportRenderer::underline},
        {"I", &ReportRenderer::italic},       {"F", &ReportRenderer::fontName},
        {"S", &ReportRenderer::fontSize},     {"C", &ReportRenderer::color},
        {"W", &ReportRenderer::width},        {"SPACING", &ReportRenderer::spacing},
        {"PIC", &ReportRenderer::picture},    {"TAB", &ReportRenderer::tab},
        {"CIRCLE", &ReportRenderer::circle},  {"BOX", &ReportRenderer::box},
        {"BOXF", &ReportRenderer::filledBox}, {"LINE", &ReportRenderer::horizontalLine},
        {"XYLINE", &ReportRenderer::line},    {"XY", &ReportRenderer::position},
    };
    // Matching is exact against upper-case names; nullptr leaves the keyword to executeOwnKeyword.
    for (const auto& entry : kKeywords)
        if (entry.keyword == keyword)
            return entry.handler;
    return nullptr;
}

// Bare commands in the order they are looked up; the date and time fields and the renderer's own
// (NOLINK, ENDLINK on screen) come after.
ReportRenderer::BareHandler ReportRenderer::bareHandler(const std::string& command) {
    static constexpr struct {
        std::string_view command;
        BareHandler handler;
    } kBareCommands[] = {
        {"TOP", &ReportRenderer::topOfPage},    {"TOPOFPAGE", &ReportRenderer::topOfPage},
        {"\\NP", &ReportRenderer::newPage},     {"\\P", &ReportRenderer::previousLine},
        {"\\N", &ReportRenderer::nextLine},     {"E", &ReportRenderer::exportMark},
        {"T", &ReportRenderer::exportMark},     {"BAR", &ReportRenderer::barcodeOn},
        {"NOBAR", &ReportRenderer::barcodeOff}, {"PAG", &ReportRenderer::pageNumber},
    };
    for (const auto& entry : kBareCommands)
        if (entry.command == command)
            return entry.handler;
    return nullptr;
}

void ReportRenderer::executeKeyword(const std::string& keyword, const KeywordCommand& command) {
    // Table keywords come first, so a subclass cannot take over one of them through
    // executeOwnKeyword.
    if (const KeywordHandler handler = keywordHandler(keyword))
        (this->*handler)(command);
    else if (!executeOwnKeyword(keyword, command))
        reportUnknown(command.text);
}

void ReportRenderer::executeBare(const std::string& command) {
    if (const BareHandler handler = bareHandler(command))
        (this->*handler)();
    else if (const auto field = DateFieldText(command, m_context.documentTime))
        printField(*field);
    else if (!executeOwnBare(command))
        reportUnknown(command);
}

void ReportRenderer::reportUnknown(const std::string& command) {
    m_context.problems.reportProblem(
        ProblemText(Msg::UnknownCommandOrValue, ToUpper(command), Msg::CommandIgnoredCheckSpellingStands));
}

// PAG and the date fields are drawn at the pen as they are, whatever the alignment.
void ReportRenderer::printField(const std::string& text) {
    // Unlike placeTextRun, neither alignment nor trimming nor barcode mode touches the text.
    m_surface.printText(text);
    m_state.tabX = m_surface.currentX();
}

void ReportRenderer::remark(const KeywordCommand&) {}

void ReportRenderer::exec(const KeywordCommand& command) {
    // With the flag off EXEC does nothing at all: execSeen and linkTarget stay as they were.
    if (!m_context.execFlag)
        return;
    m_context.execSeen = true;
    const std::string target = command.parameter(1);
    // EXEC keeps its target where a pending LINK keeps its own, so a link in the same group opens it.
    m_state.linkTarget = target;
    std::string when = ToUpper(command.parameter(2));
    // Missing parameters default to ONCE and to this renderer's own place.
    if (when.empty())
        when = "ONCE";
    std::string where = ToUpper(command.parameter(3));
    if (where.empty())
        where = execPlace();
    // A target for the other place stops here, after linkTarget has already been set:
    // "EXEC=a.pdf,,SCREEN" on paper opens nothing.
    if (target.empty() || (where != execPlace() && where != "BOTH"))
        return;
    const bool seen = m_context.executedList.contains(target);
    // ALWAYS opens on every pass and ONCE only while unrecorded; any other value opens nothing.
    // Once the list is full, new ONCE targets are not recorded and so open each time they are met.
    if (when == "ALWAYS" || (when == "ONCE" && !seen)) {
        m_context.shell.openTarget(target);
        if (!seen)
            m_context.executedList.add(target);
    }
}

void ReportRenderer::trim(const KeywordCommand& command) {
    const std::string value = ToUpper(command.value);
    // Only N and 0 turn trimming off; any other value turns it on, an unexpected one after being
    // reported, unlike the yes/no font commands, where it gives false.
    if (value == "N" || value == "0") {
        m_state.trim = false;
        return;
    }
    if (!(value == "Y" || value == "1" || value.empty()))
        m_context.problems.reportProblem(ProblemText(Msg::InvalidValueInCommand, ToUpper(command.text),
                                                     Msg::TrimConversionValuesTrimAccepts));
    m_state.trim = true;
}

void ReportRenderer::align(const KeywordCommand& command) {
    const std::string value = ToUpper(command.value);
    if (value == "R" || value == "C") {
        m_state.alignment = value.front();
        return;
    }
    // A bad value is reported and falls back to left alignment, the same as L or an empty value.
    if (!(value == "L" || value.empty()))
        m_context.problems.reportProblem(
            ProblemText(Msg::InvalidValueInCommand, ToUpper(command.text), Msg::AlignmentMustBeLR));
    m_state.alignment = 'L';
}

void ReportRenderer::bold(const KeywordCommand& command) {
    checkCarriedOut(command, m_surface.setFontBold(
                                 yesNoValue(command, Msg::InvalidBoldValueInCommand, Msg::BoldMustBeYN)));
}

void ReportRenderer::underline(const KeywordCommand& command) {
    checkCarriedOut(command, m_surface.setFontUnderline(yesNoValue(
                                 command, Msg::InvalidUnderlineValueInCommand, Msg::UnderlineMustBeYN)));
}

void ReportRenderer::italic(const KeywordCommand& command) {
    checkCarriedOut(command, m_surface.setFontItalic(
                                 yesNoValue(command, Msg::InvalidItalicValueInCommand, Msg::ItalicMustBeYN)));
}

void ReportRenderer::fontName(const KeywordCommand& command) {
    checkCarriedOut(command, m_surface.setFontName(command.value));
}

void ReportRenderer::fontSize(const KeywordCommand& command) {
    // The size is scaled with the zoom: S=10 at zoom 2 asks the surface for 20.
    checkCarriedOut(command, m_surface.setFontSize(NumberValue(command.value) * zoom()));
}

void ReportRenderer::color(const KeywordCommand& command) {
    // A comma selects r,g,b; otherwise the value is rounded to a palette index, so "C=12" and
    // "C=0,0,255" take different paths. On a refused value the colour stays as it was and the
    // failure is reported.
    const std::optional<Color> color = command.value.find(',') != std::string::npos
                                           ? RgbValue(command)
                                           : PaletteColor(RoundToInt(NumberValue(command.value)));
    if (color)
        m_surface.setForeColor(*color);
    checkCarriedOut(command, color.has_value());
}

void ReportRenderer::width(const KeywordCommand& command) {
    // The renderer turns the width into device units, the printer as width × 4.
    checkCarriedOut(command, m_surface.setDrawWidth(lineWidthFor(NumberValue(command.value))));
}

void ReportRenderer::spacing(const KeywordCommand& command) {
    // Spacing is kept unscaled; the line steps scale it, and each step then restores
    // defaultSpacing, so SPACING holds for one step.
    m_state.spacing = NumberValue(command.value);
}

void ReportRenderer::tab(const KeywordCommand& command) {
    // TAB moves relative to the current tab stop, scaled like absolute positions.
    m_state.tabX += NumberValue(command.value) * zoom();
}

void ReportRenderer::position(const KeywordCommand& command) {
    // Only positive coordinates are applied, so "XY=0,500" keeps x; y moves the pen only and
    // leaves linePosition as it is.
    const double x = command.number(1);
    const double y = command.number(2);
    if (x > 0) {
        m_surface.setCurrentX(x * zoom());
        m_state.tabX = x * zoom();
    }
    if (y > 0)
        m_surface.setCurrentY(y * zoom());
}

void ReportRenderer::topOfPage() {
    // linePosition stays in report units while the pen gets the zoomed value.
    m_state.linePosition = topOffset();
    m_surface.setCurrentY(topOffset() * zoom());
}

void ReportRenderer::newPage() {
    // The break is only recorded in linePosition as kPageBreakPosition; the pen does not move.
    m_state.linePosition = kPageBreakPosition;
}

void ReportRenderer::previousLine() {
    // linePosition moves in report units and the pen in zoomed units; the pen's x returns to the
    // fixed line start.
    m_state.linePosition -= m_state.spacing;
    m_surface.setCurrentY(m_surface.currentY() - m_state.spacing * zoom());
    m_surface.setCurrentX(kLineStartX);
    m_state.spacing = m_state.defaultSpacing;
}

void ReportRenderer::nextLine() {
    // The same step as previousLine in the other direction; the spacing used is the one in force
    // before the reset.
    m_state.linePosition += m_state.spacing;
    m_surface.setCurrentY(m_surface.currentY() + m_state.spacing * zoom());
    m_surface.setCurrentX(kLineStartX);
    m_state.spacing = m_state.defaultSpacing;
}

// E and T only mean something to the export of a page as text.
void ReportRenderer::exportMark() {}

void ReportRenderer::barcodeOn() {
    m_state.barcodeMode = true;
}

void ReportRenderer::barcodeOff() {
    m_state.barcodeMode = false;
}

void ReportRenderer::pageNumber() {
    // Built step by step: GCC 12 warns falsely (-Wrestrict) about " " + text + " " at -O2.
    std::string text(1, ' ');
    text += ToText(m_context.pageNumber);
    text += ' ';
    // The number gets a blank on each side, so page 7 draws " 7 ".
    printField(text);
}

} // namespace tyx
