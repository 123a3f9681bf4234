/*
 * Walks report pages through a driver and grows the page index as it goes: a walk that passes MAXY
 * stores where the next page starts, and a walk that reaches END_OF_FILE fixes the page count.
 * measurePage runs that walk with a measuring driver, and locatePage and locateLastPage chain such
 * walks forward from the last located page. pageMayMatchFind reads the raw records of an already
 * bounded page instead of measuring it.
 */
#include "report/report_document.h"

#include "common/text.h"
#include "language/page_driver.h"
#include "report/find_state.h"
#include "report/line_view.h"
#include "report/measuring_driver.h"
#include "report/work_folder.h"

#include <algorithm>

namespace tyx {

ReportDocument::ReportDocument(const Clock& clock, std::string tempDirectory)
    : m_clock(clock), m_tempDirectory(std::move(tempDirectory)) {}

// Returns every member to a new document's state; load calls this first, so a failed load leaves
// nothing open, and resetting m_unpacked drops this document's share of the last unpacked folder.
void ReportDocument::clear() {
    m_loaded = false;
    m_documentPath = ".tyx";
    m_deletePath.clear();
    m_ownFilePath.clear();
    m_unpacked.reset();
    m_header = ReportHeader();
    m_headerLines.clear();
    m_variables.clear();
    m_textEncoding = TextEncoding::Utf8;
    m_workFile.close();
    m_pageIndex.clear();
    m_pageCount = 0;
}

std::string ReportDocument::unpackedDirectory() const {
    return m_unpacked ? m_unpacked->path() : std::string();
}

std::string ReportDocument::pageCountText() const {
    return m_pageCount == 0 ? "+" : ToText(m_pageCount);
}

PageWalk ReportDocument::renderPage(int page, PageDriver& driver, double verticalOrigin) {
    PageWalk walk;
    // Only the walk of page n stores the entry of page n + 1, so pages become known in order and a
    // later page cannot be walked first.
    if (!m_loaded || !m_pageIndex.known(page))
        return walk;
    walk.walked = true;
    RenderState& state = driver.state();
    driver.beginPage(page);
    state.linePosition = verticalOrigin;
    for (const std::string& line : m_headerLines)
        driver.driveLine(line);
    driver.driveLine(m_header.common);

    // With MAXY 16340 and a print job's TM of 720 as verticalOrigin, the limit is 17060.
    const double limit = m_header.maxY + verticalOrigin;
    // The index has no entry after its last page, so that page takes every remaining record.
    const bool pageMayBreak = page < PageIndex::kMaxPages;
    std::string line;
    // Entry n names the last record of page n - 1, so page n starts one after it; page 1 starts at
    // record 2, after the blank [DATA] record.
    for (long long number = m_pageIndex.entry(page) + 1;; ++number) {
        walk.lastRecord = number;
        // Past the last record only when a conversion took the "[DATA]" line away: nothing to show.
        if (number > m_workFile.recordCount()) {
            walk.reachedEnd = true;
            break;
        }
        line.assign(TrimmedView(m_workFile.record(number)));
        driver.driveLine(line);
        if (line == "END_OF_FILE") {
            walk.reachedEnd = true;
            break;
        }
        // The record that crosses the limit stays on this page, and its number becomes the next
        // page's entry, so page + 1 starts with the record after it.
        if (pageMayBreak && state.linePosition > limit) {
            m_pageIndex.set(page + 1, number);
            break;
        }
    }
    if (walk.reachedEnd)
        m_pageCount = page;
    return walk;
}

PageWalk ReportDocument::measurePage(int page, RenderState& state, FindState& find) {
    MeasuringDriver driver(state, m_header.delimiters(), find);
    return renderPage(page, driver);
}

bool ReportDocument::pageMayMatchFind(int page, const FindState& find) {
    const bool lastPage = m_pageCount != 0 && page == m_pageCount;
    // Without both bounds (this page's entry, and either the next page's entry or the known page
    // count), the range to scan is unknown, so the page must be measured.
    if (!m_loaded || !m_pageIndex.known(page) || (!lastPage && !m_pageIndex.known(page + 1)))
        return true;
    const auto matches = [&find](std::string_view line) { return LineMatchesFind(line, find); };
    if (std::any_of(m_headerLines.begin(), m_headerLines.end(), matches) || matches(m_header.common))
        return true;
    // Page n ends with the record that page n + 1's entry names.
    const long long end = lastPage ? m_workFile.recordCount() : m_pageIndex.entry(page + 1);
    for (long long number = m_pageIndex.entry(page) + 1; number <= end; ++number)
        if (matches(m_workFile.record(number)))
            return true;
    return false;
}

int ReportDocument::locatePage(int page, RenderState& state,
                               const std::function<void(int page)>& afterEachPage) {
    if (!m_loaded)
        return 0;
    FindState noSearch;
    int target = std::clamp(page, 1, PageIndex::kMaxPages);
    if (m_pageCount != 0)
        target = std::min(target, m_pageCount);
    // Walking page measured locates page measured + 1, so the loop starts at the highest located
    // page not above target; a walk that meets END_OF_FILE ends it early with that page.
    for (int measured = m_pageIndex.lastKnownAtOrBelow(target); measured < target; ++measured) {
        const PageWalk walk = measurePage(measured, state, noSearch);
        if (afterEachPage)
            afterEachPage(measured);
        if (walk.reachedEnd)
            return measured;
    }
    return target;
}

int ReportDocument::locateLastPage(RenderState& state, const std::function<void(int page)>& afterEachPage) {
    const int page = locatePage(PageIndex::kMaxPages, state, afterEachPage);
    if (m_loaded && m_pageCount == 0) {
        // locatePage stopped at the index's last page, which runs to the end.
        FindState noSearch;
        measurePage(page, state, noSearch);
        if (afterEachPage)
            afterEachPage(page);
    }
    return m_pageCount;
}

} // namespace tyx
