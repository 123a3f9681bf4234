#pragma once

#include "render/report_renderer.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tyx {

// A clickable area of the page on screen, in surface twips, that opens target.
struct LinkArea {
    SurfaceRect rect;
    std::string target;
    bool operator==(const LinkArea&) const = default;
};

// The report language on the viewer's page: every length times the zoom, the find highlight, link areas
// for LINK and linked pictures, and the screen's own commands (LINK, NOLINK, ENDLINK, ST, SND).
class ScreenRenderer final : public ReportRenderer {
public:
    // Link areas are numbered from LINK to LINK on a page; numbers above this make no area.
    static constexpr int kMaxLinkAreas = 100;

    ScreenRenderer(Surface& surface, RenderState& state, RenderContext& context);

    // What every screen page starts with: left alignment, trimming, plain black text, line width 1, no
    // link areas. Font name and size, spacing, barcode mode, a pending link and the pen are kept.
    void resetPageState();
    // resetPageState, then page becomes the number PAG draws. The page walk sets the line position.
    void beginPage(int page) override;
    // The link areas made since the last resetPageState, by number.
    std::vector<LinkArea> linkAreas() const;
    // Where the current find match (its first marked text run) was drawn since the last resetPageState;
    // the first marked run when the current match is not on the page.
    std::optional<SurfaceRect> currentMatch() const { return m_currentMatch ? m_currentMatch : m_firstMatch; }
    // Counts the lines that match the find text as the measuring walk counts them, so that the current
    // match drawn is the line the find chose.
    void driveLine(const std::string& line) override;

protected:
    double zoom() const override;
    double topOffset() const override;
    int lineWidthFor(double width) const override;
    const char* failureSeparator() const override;
    const char* execPlace() const override;
    double alignmentWidth(const std::string& trimmed, const std::string& drawn) override;
    void beforeTextDrawn(const std::string& run, const std::string& drawn) override;
    bool executeOwnKeyword(const std::string& keyword, const KeywordCommand& command) override;
    bool executeOwnBare(const std::string& command) override;
    void paintLinkedPicture(const std::string& link, const SurfaceRect& rect,
                            const std::function<void()>& paint) override;

private:
    bool matchesFindText(const std::string& run) const;
    // Makes link area number index; an existing area of that number is replaced.
    void makeLinkArea(int index, const SurfaceRect& rect, const std::string& target);

    std::map<int, LinkArea> m_linkAreas;
    std::optional<SurfaceRect> m_firstMatch;
    std::optional<SurfaceRect> m_currentMatch;
    long long m_matchingLines = 0; // lines holding the find text so far on the page
    bool m_inCurrentMatch = false; // the line being drawn is the current match
};

} // namespace tyx
