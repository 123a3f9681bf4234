/*
 * Drives the viewer around one loaded ReportDocument: opening, paging, finding text, counting
 * pages and find matches in slices, and zooming. A load builds a fresh document, and only adopt
 * swaps it in, so a failed open while running leaves the old report on screen. present then resets
 * the shared render context (find marks, zoom, time) and draws page 1. Page state lives in the
 * session (current page, marked match, tally) and in the render context the view draws from. Most
 * paths end by redrawing through the view and rewriting the status line.
 */
#include "viewer/viewer_controller.h"

#include "common/files.h"
#include "common/language.h"
#include "common/text.h"
#include "common/user_dialogs.h"
#include "report/file_checks.h"
#include "report/page_index.h"
#include "viewer/zoom_levels.h"

#include <algorithm>
#include <utility>

namespace tyx {

namespace {

// Shows the busy pointer for as long as it lives.
class BusyPointer {
public:
    // The destructor clears the busy pointer on every way out of the scope, early returns and
    // exceptions included.
    explicit BusyPointer(ViewerView& view) : m_view(view) { m_view.setBusy(true); }
    ~BusyPointer() { m_view.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    ViewerView& m_view;
};

// What the viewer tells of a report it could not open. At start-up: the message (0: none, the empty
// state follows) and whether the program then ends; while it runs: the message before the file's name,
// the report that was open staying open.
struct FailureTexts {
    std::optional<Msg> atStartUp;
    bool endsProgram;
    Msg whileRunning;
};

// Maps each load failure to its texts; NothingNamed and Unreadable share the fallback, which shows
// nothing at start-up and keeps the program running.
FailureTexts TextsFor(LoadFailure failure) {
    switch (failure) {
    case LoadFailure::TooShort:
        return {Msg::FileTooShortForReport, false, Msg::FileTooShortForReport};
    case LoadFailure::NoMarkers:
        return {Msg::FileNotReportLinesHeader, true, Msg::FileNotReportLinesHeaderData};
    case LoadFailure::NoHeader:
        return {Msg::ReportNoHeaderLineProgram, true, Msg::FileNoHeaderLineNot};
    case LoadFailure::NoData:
        return {Msg::ReportNoDataLineProgram, true, Msg::FileNoDataLineNot};
    case LoadFailure::LongLine:
        return {Msg::ReportLineTooLong, true, Msg::FileLineTooLongNotOpened};
    case LoadFailure::DataFileUnreadable:
        return {Msg::DataFileCannotBeOpened, false, Msg::DataFileCannotBeOpened};
    case LoadFailure::ListingUnreadable:
        return {Msg::TextListingCannotBeOpened, false, Msg::TextListingCannotBeOpened};
    case LoadFailure::PackedTooLarge:
        return {Msg::PackedReportRefusedFileIn, false, Msg::PackedReportRefusedFileIn};
    case LoadFailure::PackedDamaged:
        return {Msg::PackedReportCannotBeUnpacked, true, Msg::PackedReportCannotBeUnpackedFile};
    case LoadFailure::NothingNamed:
    case LoadFailure::Unreadable:
        break;
    }
    return {std::nullopt, false, Msg::FileCannotBeReadReport};
}

} // namespace

// What loadNew produced, kept apart from the controller's state until adopt takes it.
struct ViewerController::LoadedDocument {
    std::unique_ptr<ReportDocument> document;
    IncludeDelimiters includeDelimiters; // as the new report leaves them for the next one
    LoadResult result;
};

// Members are initialised in their declaration order, so m_problems, m_shell and m_executedList
// must be declared before m_context; the controller starts with an unloaded document so m_document
// is never null.
ViewerController::ViewerController(ViewerView& view, ViewerPrompts& prompts, UserDialogs& dialogs,
                                   Shell& desktop, const Clock& clock, std::string tempDirectory)
    : m_view(view), m_status(view), m_prompts(prompts), m_dialogs(dialogs), m_problems(dialogs),
      m_shell(desktop, dialogs), m_context(m_problems, m_shell, clock, m_executedList), m_clock(clock),
      m_tempDirectory(std::move(tempDirectory)),
      m_document(std::make_unique<ReportDocument>(m_clock, m_tempDirectory)) {}

ViewerController::LoadedDocument ViewerController::loadNew(const std::string& path, bool openedFromDialog,
                                                           const LoadHooks& hooks) {
    // The new document starts from a copy of the current delimiters, which its load may change;
    // adopt keeps that copy only when the document is taken.
    LoadedDocument loaded{
        std::make_unique<ReportDocument>(m_clock, m_tempDirectory), m_includeDelimiters, {}};
    m_problems.setEnabled(true);
    BusyPointer busy(m_view);
    m_status.show(Message(Msg::LoadingReport));
    loaded.result =
        loaded.document->load({path, openedFromDialog}, loaded.includeDelimiters, m_problems, hooks);
    return loaded;
}

void ViewerController::adopt(LoadedDocument&& loaded) {
    m_document = std::move(loaded.document);
    // A new document starts a fresh session: current page, find marks and tally are all reset.
    m_session = {};
    m_includeDelimiters = loaded.includeDelimiters;
}

OpenOutcome ViewerController::open(const std::string& path, const std::string& displayName,
                                   bool openedFromDialog, const LoadHooks& hooks) {
    // A name without any dot gets ".tyx" added, e.g. "sales" opens "sales.tyx"; a dot anywhere,
    // even in a folder name, leaves the name as typed.
    const std::string named = path.find('.') == std::string::npos ? path + ".tyx" : path;
    // An empty path becomes ".tyx" and skips the readability check, leaving its failure to the
    // load; any other file that cannot be read ends the program after its message.
    if (const std::string why = named == ".tyx" ? "" : WhyNotReadable(named); !why.empty()) {
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::ErrorLoadingFile),
                              Message(Msg::FileCannotBeOpenedCheck) + "\n" + named + "\n" + why + "\n" +
                                  Message(Msg::ProgramWillEnd));
        return OpenOutcome::EndProgram;
    }
    LoadedDocument loaded = loadNew(path, openedFromDialog, hooks);
    const LoadResult result = loaded.result;
    // At start-up the new document is taken even when its load failed, so no earlier report
    // remains behind the empty state.
    adopt(std::move(loaded));
    if (result.failure) {
        const FailureTexts texts = TextsFor(*result.failure);
        // A failure without a start-up text (nothing named, unreadable) shows no message and goes
        // on to the empty state.
        if (texts.atStartUp)
            m_dialogs.showMessage(MessageIcon::Error, Message(Msg::ErrorLoadingFile),
                                  Message(*texts.atStartUp));
        if (texts.endsProgram)
            return OpenOutcome::EndProgram;
        m_status.show(Message(Msg::NoReportLoaded));
        m_caption = Message(Msg::TyxReportViewer);
        m_view.setCaption(m_caption);
        m_view.updateToolbar();
        return OpenOutcome::NothingShown;
    }
    present(path, displayName);
    return OpenOutcome::Shown;
}

OpenOutcome ViewerController::openInstead(const std::string& path, const std::string& displayName,
                                          const LoadHooks& hooks) {
    // loadNew overwrites the status with its loading text; a refused open puts the kept status
    // back and leaves the old document and session as they were.
    const StatusLine::Shown status = m_status.shown();
    LoadedDocument loaded = loadNew(path, true, hooks);
    if (loaded.result.failure) {
        m_status.put(status);
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::ErrorLoadingFile),
                              Message(TextsFor(*loaded.result.failure).whileRunning) + "\n" + path);
        return OpenOutcome::Refused;
    }
    adopt(std::move(loaded));
    present(path, displayName);
    return OpenOutcome::Shown;
}

void ViewerController::present(const std::string& path, const std::string& displayName) {
    // What the user allowed the last report to run, this one must ask for again.
    m_shell.forgetAnswers();
    // The last report's matches are not marked on this one.
    m_context.findText.clear();
    m_context.matchPage = 0;
    m_context.zoom = 1;
    const ReportHeader& header = m_document->header();
    // The time is taken once for each presented report, from the clock the controller was given.
    m_context.documentTime = m_context.clock.now();
    BindLoadedDocument(m_context, *m_document, AbsoluteParentDirectory(path));
    m_caption = header.reportTitle.empty() ? displayName : header.reportTitle;
    m_view.setCaption(m_caption);
    m_view.setZoom(1);
    m_view.resetScroll();
    m_view.resetSurface();
    {
        BusyPointer busy(m_view);
        m_view.drawPage(1);
    }
    m_status.showPageCount(loadedStatusText());
    m_view.updateToolbar();
    // When the load did not reach the end, the view is asked to count the pages later, in slices.
    if (m_document->pageCount() == 0)
        m_view.countPagesLater();
}

std::string ViewerController::loadedStatusText() const {
    return Message(Msg::ReportLoadedPages) + " " + m_document->pageCountText();
}

// Each call moves the page index on by up to 50 pages and returns true while the end is still
// unknown, so the caller calls again; e.g. with 120 pages located it locates up to page 170. Close
// to the index limit it locates the last page outright instead of stepping past kMaxPages.
bool ViewerController::countPagesAhead() {
    // Measuring is cheap: a slice of this many pages keeps the window responsive between slices.
    constexpr int kPagesPerSlice = 50;
    if (!hasReport() || m_document->pageCount() != 0)
        return false;
    const int located = m_document->pageIndex().lastKnownAtOrBelow(PageIndex::kMaxPages);
    if (located + kPagesPerSlice >= PageIndex::kMaxPages)
        m_document->locateLastPage(m_context.renderState);
    else
        m_document->locatePage(located + kPagesPerSlice, m_context.renderState);
    if (m_document->pageCount() == 0)
        return true;
    // Only a page-count status is refreshed, so a search or result text on the panel stays.
    if (m_status.shown().tellsPageCount)
        showStatus();
    m_view.updateToolbar();
    return false;
}

std::string ViewerController::pageStatusText() const {
    return Message(Msg::Page) + " " + ToText(m_session.currentPage) + " " + Message(Msg::PageOf) + " " +
           m_document->pageCountText();
}

void ViewerController::statusPassed() {
    // A result text gives way to the page status only if nothing else was shown meanwhile, which
    // would have cleared passing.
    if (m_status.shown().passing && hasReport())
        showStatus();
}

void ViewerController::showStatus() {
    m_status.showPageCount(pageStatusText());
}

void ViewerController::showPage(int page) {
    {
        BusyPointer busy(m_view);
        m_view.resetScroll();
        // locatePage returns the page it actually reached, and that page is the one recorded and
        // drawn.
        if (!m_document->pageIndex().known(page))
            page = m_document->locatePage(page, m_context.renderState);
        m_session.currentPage = page;
        m_view.drawPage(page);
    }
    showStatus();
}

void ViewerController::firstPage() {
    if (!hasReport())
        return;
    showPage(1);
}

void ViewerController::previousPage() {
    if (!hasReport())
        return;
    const int page = m_session.currentPage - 1;
    // Already on page 1: nothing is redrawn, the current page is only held at 1.
    if (page < 1) {
        m_session.currentPage = 1;
        return;
    }
    showPage(page);
}

void ViewerController::nextPage() {
    if (!hasReport())
        return;
    const int page = m_session.currentPage + 1;
    const int count = m_document->pageCount();
    // Past the known end or the index limit nothing is drawn; with the count unknown the current
    // page stays where it is.
    if ((count > 0 && page > count) || page > PageIndex::kMaxPages) {
        m_session.currentPage = count > 0 ? count : m_session.currentPage;
        return;
    }
    showPage(page);
}

void ViewerController::lastPage() {
    if (!hasReport())
        return;
    // An uncounted report is located to its end first, the callback showing each page reached in
    // the status.
    if (m_document->pageCount() == 0) {
        BusyPointer busy(m_view);
        m_document->locateLastPage(m_context.renderState, [this](int page) {
            m_session.currentPage = page;
            showStatus();
        });
    }
    showPage(m_document->pageCount());
}

void ViewerController::goToPage() {
    if (!hasReport())
        return;
    goToAnswer(m_prompts.askPage(), false);
}

void ViewerController::goToPageBoxText(const std::string& typed) {
    if (!hasReport())
        return;
    // Only the text before "/" counts, so the box's own "12 / 40" typed back goes to page 12;
    // anything that is not a number of at least 1 is ignored.
    const std::string page = Trim(typed.substr(0, typed.find('/')));
    if (NumberValue(page) < 1)
        return;
    goToAnswer(page, true);
}

std::string ViewerController::pageBoxText() const {
    if (!m_document->isLoaded())
        return "";
    const int count = m_document->pageCount();
    const std::string pages =
        count > 0 ? ToText(count)
                  : ToText(m_document->pageIndex().lastKnownAtOrBelow(PageIndex::kMaxPages)) + "+";
    return ToText(m_session.currentPage) + " / " + pages;
}

void ViewerController::goToAnswer(const std::optional<std::string>& answer, bool keepZoom) {
    // No answer, or one below 1, keeps the current page, which is then drawn again.
    int wanted = m_session.currentPage;
    if (answer && NumberValue(*answer) >= 1) {
        // Beyond what the page index holds: refused, the page on screen stays as it is.
        if (NumberValue(*answer) > PageIndex::kMaxPages)
            return;
        wanted = static_cast<int>(NumberValue(*answer));
    }
    const int count = m_document->pageCount();
    if (count > 0 && count < wanted) {
        // Told, and refused before anything is cleared: the page on screen stays current and drawn.
        m_dialogs.showMessage(MessageIcon::Information, Message(Msg::TyxReportViewer),
                              Message(Msg::PageNotExistLastPage) + " " + ToText(count));
        return;
    }
    // Go to page shows the page as at 100 %, zoom box included.
    if (!keepZoom) {
        m_context.zoom = 1;
        m_view.setZoom(1);
    }
    if (!m_document->pageIndex().known(wanted)) {
        BusyPointer busy(m_view);
        // The page actually reached is kept, the callback showing progress in the status while
        // locating.
        wanted = m_document->locatePage(wanted, m_context.renderState, [this](int page) {
            m_session.currentPage = page;
            showStatus();
        });
    }
    showPage(wanted);
}

FindResult ViewerController::find(const FindRequest& request, const SearchProgress& progress) {
    if (!hasReport() || request.text.empty())
        return {};
    FindState& findState = m_session.find;
    // sameSearch compares text and match case with the search that marked matches last; any change
    // restarts the match tally below.
    const bool sameSearch = m_context.findText == request.text && findState.matchCase == request.matchCase;
    // The same search on the page it marked goes on past its current match; anything else starts on it.
    const bool again = !request.fromFirstPage && m_session.markedPage == m_session.currentPage && sameSearch;
    // A search from the first page always goes forward, whatever backward says.
    const int step = request.backward && !request.fromFirstPage ? -1 : 1;
    if (again) {
        // Moving within the marked page's matches needs no search, e.g. match 2 of 4 forward gives
        // 3; past either end the search goes on to the next page in that direction.
        const long long next = m_session.markedMatch + step;
        if (next >= 0 && next < m_session.markedMatches) {
            m_session.markedMatch = next;
            m_session.wentRound = false;
            markCurrentMatch();
            return {FindOutcome::Found, m_session.markedMatches};
        }
    }
    if (!sameSearch)
        m_session.tally.restart();
    findState.text = request.text;
    findState.matchCase = request.matchCase;
    const int onScreen = m_session.currentPage;
    // A repeated search starts one page past the one on screen, since its matches are used up; any
    // other search starts on the page on screen.
    const int start = request.fromFirstPage ? 1 : onScreen + (again ? step : 0);
    FindResult result{FindOutcome::Found, 0};
    int found = 0;
    {
        BusyPointer busy(m_view);
        // Forward runs to the end (last 0), backward down to page 1.
        found = searchPages(start, step > 0 ? 0 : 1, step, progress);
        // Without going round, a failed search ends here, forward reporting that it reached the
        // end.
        if (found == 0 && !m_findGoesRound) {
            result.outcome = step > 0 ? FindOutcome::NotFoundToTheEnd : FindOutcome::NotFound;
        } else if (found == 0 && step > 0 && start > 1) {
            result.outcome = FindOutcome::FoundAfterWrapping;
            found = searchPages(1, start - 1, step, progress);
        } else if (found == 0 && step < 0) {
            result.outcome = FindOutcome::FoundAfterWrapping;
            // Backward wrapping needs the last page, so the pages are counted first; cancelling
            // the count cancels the search, and otherwise the search runs from the last page down
            // to just above start.
            if (!countPages(progress))
                found = kSearchCancelled;
            else if (const int last = m_document->pageCount(); last > start)
                found = searchPages(last, start + 1, step, progress);
        }
    }
    m_context.findText = findState.text;
    m_context.matchCase = findState.matchCase;
    // The rest of the report is counted for the new search once it has ended.
    if (!sameSearch)
        m_view.countPagesLater();
    // kSearchCancelled is handled only in the found <= 0 branch below, so max() turns it into no
    // marked page (0).
    m_session.markedPage = std::max(found, 0);
    m_context.matchPage = m_session.markedPage;
    if (found <= 0) {
        // searchPages moved the current page while measuring; the page on screen is put back.
        m_session.currentPage = onScreen;
        showStatus();
        if (found == kSearchCancelled)
            return {FindOutcome::Cancelled, 0};
        return {result.outcome == FindOutcome::NotFoundToTheEnd ? result.outcome : FindOutcome::NotFound, 0};
    }
    result.matchingLines = findState.matchCount;
    m_session.markedMatches = findState.matchCount;
    // A forward search marks the page's first match, a backward one its last.
    m_session.markedMatch = step > 0 ? 0 : findState.matchCount - 1;
    m_session.wentRound = result.outcome == FindOutcome::FoundAfterWrapping;
    m_context.matchLine = m_session.markedMatch;
    showPage(found);
    m_view.findCountChanged();
    return result;
}

void ViewerController::markCurrentMatch() {
    // The page on screen again: its EXEC commands have run already.
    m_context.execFlag = false;
    m_context.matchPage = m_session.markedPage;
    m_context.matchLine = m_session.markedMatch;
    {
        BusyPointer busy(m_view);
        m_view.drawPage(m_session.currentPage);
    }
    m_view.findCountChanged();
}

void ViewerController::clearFind() {
    m_context.findText.clear();
    m_context.matchPage = 0;
    m_session.markedPage = 0;
    m_session.wentRound = false;
    m_session.tally.restart();
    if (!hasReport())
        return;
    m_context.execFlag = false;
    BusyPointer busy(m_view);
    m_view.drawPage(m_session.currentPage);
}

// Counts matches page by page from where the tally stopped, up to 50 pages per call, and returns
// true while pages remain; the tally finishes at the report's end, at the index limit or at a page
// that cannot be located.
bool ViewerController::countFindAhead() {
    // Measuring is cheap: a slice of this many pages keeps the window responsive between slices.
    constexpr int kPagesPerSlice = 50;
    FindTally& tally = m_session.tally;
    if (!hasReport() || m_context.findText.empty() || tally.finished())
        return false;
    // A separate FindState, so counting leaves the search's own matchCount untouched.
    FindState counting;
    counting.text = m_context.findText;
    counting.matchCase = m_context.matchCase;
    for (int slice = 0; slice < kPagesPerSlice && !tally.finished(); ++slice) {
        const int page = tally.countedPages() + 1;
        const int count = m_document->pageCount();
        if ((count != 0 && page > count) || page > PageIndex::kMaxPages ||
            (!m_document->pageIndex().known(page) &&
             m_document->locatePage(page, m_context.renderState) != page)) {
            tally.finish();
            break;
        }
        counting.matchCount = 0;
        // Pages whose lines cannot match are read, not measured, as the search reads them.
        if (m_document->pageMayMatchFind(page, counting))
            m_document->measurePage(page, m_context.renderState, counting);
        tally.add(counting.matchCount);
        // The last page finishes the tally even when the count became known only while locating
        // it.
        if (m_document->pageCount() == page)
            tally.finish();
    }
    m_view.findCountChanged();
    return !tally.finished();
}

std::string ViewerController::findPositionText() const {
    if (m_session.markedPage == 0 || m_context.findText.empty())
        return "";
    std::string text = FindPositionText(m_session.tally, m_session.markedPage, m_session.markedMatch);
    if (m_session.wentRound)
        text += " - " + Message(Msg::WentRoundEndOfReport);
    return text;
}

// Walks from page by step until last (0: no bound), returning the first page with a match, 0 when
// none, or kSearchCancelled; e.g. page 5, last 2, step -1 tries 5, 4, 3 and 2, then stops at 1
// because (1 - 2) * -1 > 0.
int ViewerController::searchPages(int page, int last, int step, const SearchProgress& progress) {
    FindState& findState = m_session.find;
    for (;; page += step) {
        if (page < 1 || page > PageIndex::kMaxPages || (last != 0 && (page - last) * step > 0))
            return 0;
        if (!m_document->pageIndex().known(page) &&
            m_document->locatePage(page, m_context.renderState) != page)
            return 0;
        // Pages already located are read for the text first; only those that may hold it are measured.
        PageWalk walk{true, page == m_document->pageCount(), 0};
        findState.matchCount = 0;
        if (m_document->pageMayMatchFind(page, findState)) {
            m_session.currentPage = page;
            walk = m_document->measurePage(page, m_context.renderState, findState);
        }
        // The page next in the count's line is counted on the way, so a search from page 1 knows at
        // once which match of the report it shows.
        if (!m_session.tally.finished() && page == m_session.tally.countedPages() + 1)
            m_session.tally.add(findState.matchCount);
        if (findState.matchCount > 0)
            return page;
        if (progress && !progress(page))
            return kSearchCancelled;
        // Forward, a page that was not walked through or that reached the end leaves no further
        // page to search.
        if (step > 0 && (!walk.walked || walk.reachedEnd))
            return 0;
    }
}

// Locates one page at a time until the count is known, calling progress between pages; returns
// false only when progress cancels.
bool ViewerController::countPages(const SearchProgress& progress) {
    while (m_document->pageCount() == 0) {
        const int located = m_document->pageIndex().lastKnownAtOrBelow(PageIndex::kMaxPages);
        // At the index limit the rest is left to locateLastPage.
        if (located >= PageIndex::kMaxPages) {
            m_document->locateLastPage(m_context.renderState);
            return true;
        }
        // One page at a time: the walk stops on the page that reaches the end, which sets the count.
        const bool more = m_document->locatePage(located + 1, m_context.renderState) == located + 1;
        if (progress && !progress(located))
            return false;
        if (!more)
            break;
    }
    return true;
}

void ViewerController::zoomStep(bool up) {
    const double factor = m_context.zoom;
    const double next = ZoomStep(factor, up);
    // At the first or last zoom level ZoomStep returns the same factor, and nothing is redrawn.
    if (next == factor)
        return;
    applyZoom(next, up ? Msg::ZoomingInTo : Msg::ZoomingOutTo);
}

void ViewerController::zoomTo(double factor) {
    if (factor <= 0)
        return;
    applyZoom(factor, std::nullopt);
}

void ViewerController::applyZoom(double factor, std::optional<Msg> statusMessage) {
    // The redraw must not run the page's EXEC commands again.
    m_context.execFlag = false;
    const StatusLine::Shown kept = m_status.shown();
    BusyPointer busy(m_view);
    if (statusMessage)
        m_status.show(Message(*statusMessage) + ZoomStatusText(factor));
    // A zoom the view cannot draw falls back to 100 % after the message.
    if (!m_view.setZoom(factor)) {
        m_dialogs.showMessage(MessageIcon::Error, Message(Msg::TyxReportViewer),
                              Message(Msg::PageTooLargeForZoom));
        factor = 1;
        m_view.setZoom(factor);
    }
    m_context.zoom = factor;
    if (hasReport())
        m_view.drawPage(m_session.currentPage);
    // The zooming text was only for the moment; the status shown before comes back.
    m_status.put(kept);
}

} // namespace tyx
