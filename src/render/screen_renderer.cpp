/*
 * Fills in the screen side of the report language: lengths scale by the context's zoom, y
 * positions get no offset, and lines are at least one pixel wide. driveLine counts the lines
 * matching the find text, so that beforeTextDrawn can highlight matching runs and record the first
 * and the current match. LINK and linked pictures set a pending link that the next drawn run, or
 * the picture, turns into a numbered link area. resetPageState clears the areas and matches kept
 * for one page.
 */
#include "render/screen_renderer.h"

#include "common/text.h"
#include "language/render_state.h"
#include "render/render_context.h"
#include "render/rounding.h"
#include "render/surface.h"
#include "report/find_state.h"

#include <algorithm>

namespace tyx {

namespace {

// Fill behind every run holding the find text, except the current match's.
constexpr Color kHighlight{255, 255, 0};
// The current match stands out from the other marked matches.
constexpr Color kCurrentHighlight{255, 150, 0};

} // namespace

ScreenRenderer::ScreenRenderer(Surface& surface, RenderState& state, RenderContext& context)
    : ReportRenderer(surface, state, context) {}

void ScreenRenderer::resetPageState() {
    m_state.alignment = 'L';
    m_state.trim = true;
    m_surface.setFontBold(false);
    m_surface.setFontItalic(false);
    m_surface.setFontUnderline(false);
    m_surface.setFontStrikethrough(false);
    // Color{} is 0,0,0, the black of plain text.
    m_surface.setForeColor(Color{});
    m_surface.setDrawWidth(1);
    m_linkAreas.clear();
    m_firstMatch.reset();
    m_currentMatch.reset();
    m_matchingLines = 0;
    m_state.linkCount = 0;
}

void ScreenRenderer::beginPage(int page) {
    resetPageState();
    m_context.pageNumber = page;
}

std::vector<LinkArea> ScreenRenderer::linkAreas() const {
    std::vector<LinkArea> areas;
    // The map yields areas in key order, so they come out by link number, not by drawing order.
    for (const auto& [index, area] : m_linkAreas)
        areas.push_back(area);
    return areas;
}

double ScreenRenderer::zoom() const {
    return m_context.zoom;
}

double ScreenRenderer::topOffset() const {
    return 0;
}

// Screen lines are at least one pixel wide, however small the zoom.
int ScreenRenderer::lineWidthFor(double width) const {
    // Width 2 at zoom 0.3 gives 0.6, raised to 1; width 3 at zoom 1.5 gives 4.5, rounded half to
    // even to 4.
    return RoundToInt(std::max(1.0, width * zoom()));
}

const char* ScreenRenderer::failureSeparator() const {
    return ". ";
}

const char* ScreenRenderer::execPlace() const {
    return "VIEWER";
}

double ScreenRenderer::alignmentWidth(const std::string&, const std::string& drawn) {
    // Screen alignment ignores the trimmed text and measures what is actually drawn.
    return m_surface.textWidth(drawn);
}

void ScreenRenderer::driveLine(const std::string& line) {
    m_inCurrentMatch = false;
    if (!m_context.findText.empty() &&
        LineMatchesFind(line, FindState{m_context.findText, m_context.matchCase, 0})) {
        // Compared before the increment, so the first matching line of the page is 0: matchLine 2
        // on matchPage marks the third matching line.
        m_inCurrentMatch =
            m_context.pageNumber == m_context.matchPage && m_matchingLines == m_context.matchLine;
        ++m_matchingLines;
    }
    ReportRenderer::driveLine(line);
    // Cleared after each line, so runs drawn outside driveLine are never the current match.
    m_inCurrentMatch = false;
}

bool ScreenRenderer::matchesFindText(const std::string& run) const {
    const std::string& find = m_context.findText;
    if (find.empty())
        return false;
    const std::string trimmed = Trim(run);
    // Only the trimmed run is searched; without matchCase both sides are upper-cased, so "Total"
    // finds "TOTAL".
    return m_context.matchCase ? trimmed.find(find) != std::string::npos
                               : ToUpper(trimmed).find(ToUpper(find)) != std::string::npos;
}

void ScreenRenderer::beforeTextDrawn(const std::string& run, const std::string& drawn) {
    const double x = m_surface.currentX();
    const double y = m_surface.currentY();
    if (matchesFindText(run)) {
        const Color color = m_surface.foreColor();
        m_surface.setForeColor(m_inCurrentMatch ? kCurrentHighlight : kHighlight);
        const SurfaceRect marked{x, y, m_surface.textWidth(drawn), m_surface.textHeight(run)};
        // The box is filled in the highlight colour and moves the pen, so the colour and pen are
        // put back before the text is drawn over it.
        m_surface.filledBox(x, y, x + marked.width, y + marked.height);
        // Only the first marked run of the page, and of the current match, is recorded.
        if (!m_firstMatch)
            m_firstMatch = marked;
        if (m_inCurrentMatch && !m_currentMatch)
            m_currentMatch = marked;
        m_surface.setForeColor(color);
        m_surface.setCurrentX(x);
        m_surface.setCurrentY(y);
    }
    // A pending LINK becomes an area over the next drawn run only, numbered by the LINK count at
    // that moment.
    if (m_state.pendingLink) {
        m_state.pendingLink = false;
        makeLinkArea(m_state.linkCount,
                     SurfaceRect{x, y, m_surface.textWidth(drawn), m_surface.textHeight(run)},
                     m_state.linkTarget);
    }
}

bool ScreenRenderer::executeOwnKeyword(const std::string& keyword, const KeywordCommand& command) {
    if (keyword == "LINK") {
        // The target is everything after "LINK=", so addresses keep their own "=".
        m_state.pendingLink = true;
        m_state.linkTarget = command.text.substr(5);
        ++m_state.linkCount;
        return true;
    }
    if (keyword == "ST") {
        checkCarriedOut(command,
                        m_surface.setFontStrikethrough(yesNoValue(command, Msg::UnknownCommandOrValue,
                                                                  Msg::CommandIgnoredCheckSpellingStands)));
        return true;
    }
    // Any other keyword returns false and is left to the shared renderer.
    return keyword == "SND"; // sounds are not played
}

bool ScreenRenderer::executeOwnBare(const std::string& command) {
    if (command != "NOLINK" && command != "ENDLINK")
        return false;
    // Both just drop a pending link; areas already made stay.
    m_state.pendingLink = false;
    return true;
}

void ScreenRenderer::paintLinkedPicture(const std::string& link, const SurfaceRect& rect,
                                        const std::function<void()>& paint) {
    // The picture takes the next link number; a LINK pending before it is dropped, since the flag
    // is cleared afterwards, and the area covers the whole given rect.
    ++m_state.linkCount;
    m_state.pendingLink = true;
    paint();
    if (m_state.pendingLink) {
        makeLinkArea(m_state.linkCount, rect, link);
        m_state.pendingLink = false;
    }
}

// A LINK left pending by the previous page makes area 0, which the page reset removes like the others.
void ScreenRenderer::makeLinkArea(int index, const SurfaceRect& rect, const std::string& target) {
    // Numbers 0 through kMaxLinkAreas are kept, so 101 areas at most; the 101st LINK gets number
    // 101 and makes none.
    if (index < 0 || index > kMaxLinkAreas)
        return;
    m_linkAreas[index] = LinkArea{rect, target};
}

} // namespace tyx
