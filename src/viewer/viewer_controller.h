#pragma once

#include "common/message_id.h"
#include "language/report_problem.h"
#include "render/executed_list.h"
#include "render/render_context.h"
#include "report/include_expansion.h"
#include "report/load_result.h"
#include "report/report_document.h"
#include "viewer/confirming_shell.h"
#include "viewer/status_line.h"
#include "viewer/viewer_session.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tyx {

class Clock;
class UserDialogs;

// The file formats the page on screen can be saved in.
enum class PictureFormat { Png, Bmp };

// What the viewer's window does for the controller.
class ViewerView {
public:
    virtual ~ViewerView() = default;
    // A report was loaded: the page surface gets the default font (arial, 8 points) and line width 1.
    virtual void resetSurface() = 0;
    // Clears the page surface and draws page (whose start is located) at the current zoom.
    virtual void drawPage(int page) = 0;
    // Gives the page surface the size of the page at factor; false when it cannot be that large.
    virtual bool setZoom(double factor) = 0;
    virtual void resetScroll() = 0;
    virtual void setStatusText(const std::string& text) = 0;
    virtual void setBusy(bool busy) = 0;
    // The report's title (or the name it was opened under) as the window caption.
    virtual void setCaption(const std::string& caption) = 0;
    // Enables the toolbar for the open report (or for none).
    virtual void updateToolbar() = 0;
    // A report was opened whose pages are not counted yet: the view calls countPagesAhead() whenever
    // the user leaves it idle, until it returns false.
    virtual void countPagesLater() {}
    // The page on screen as the bytes of a picture file in format; nothing, with the reason set, when
    // it cannot be encoded.
    virtual std::optional<std::string> pagePicture(PictureFormat format, std::string& reason) = 0;
    // The status bar's progress bar at done of maximum, shown until hideProgress().
    virtual void showProgress(int /*done*/, int /*maximum*/) {}
    virtual void hideProgress() {}
    // The search's count of matches grew, or the current match changed: findPositionText() tells it.
    virtual void findCountChanged() {}
    // The status shows an action's result: the view calls statusPassed() some seconds later.
    virtual void passStatusLater() {}
};

// What the find bar asks for.
struct FindRequest {
    std::string text;
    bool matchCase = false;
    bool fromFirstPage = false; // forward only: the search starts on page 1
    bool backward = false;
};

// How a find ended.
enum class FindOutcome {
    Found,              // the first page with a match from the start on is drawn with its matches marked
    FoundAfterWrapping, // found only after going round the report's end (or beginning, backwards)
    NotFound,           // no page holds the text; the page on screen stays
    NotFoundToTheEnd,   // without going round: no page from the start to the end holds it
                        // (Msg::TextNotFoundFromPage)
    Cancelled,          // stopped by the progress callback; the page on screen stays
};

struct FindResult {
    FindOutcome outcome = FindOutcome::NotFound;
    long long matchingLines = 0; // on the page shown
};

// Hears each page a search has measured without a match; false cancels the search.
using SearchProgress = std::function<bool(int page)>;

enum class FileChoice { Open, Save };

// What a file dialog asks.
struct FileQuestion {
    FileChoice choice = FileChoice::Open;
    std::string title;
    // The filters as the language table writes them: description and pattern pairs separated by "|".
    std::string filters;
    std::string folder; // where the dialog starts; "": where the last one was left
};

// The file the user chose, and the filter (from 1) it was chosen under.
struct ChosenFile {
    std::string path;
    int filter = 1;
};

// Hears how far long work has come, done of maximum (0: not known yet), with the text to show; false
// once the user cancelled.
using WorkStep = std::function<bool(int done, int maximum, const std::string& label)>;

// The viewer's own dialogs, answered by the window or by a test.
class ViewerPrompts {
public:
    virtual ~ViewerPrompts() = default;
    // The text typed into the go-to dialog; nothing for Escape.
    virtual std::optional<std::string> askPage() = 0;
    // The file dialog; nothing for Cancel. A save dialog never asks about overwriting: the action does.
    virtual std::optional<ChosenFile> chooseFile(const FileQuestion& question) = 0;
    // Runs work with a progress box whose Cancel the work hears through its step.
    virtual void withProgress(const std::function<void(const WorkStep& step)>& work) = 0;
};

// How opening a report ended for the window.
enum class OpenOutcome {
    Shown,        // the new report is open with page 1 drawn
    NothingShown, // nothing is open: the viewer's empty state
    Refused,      // the file was refused with a message naming it; what was open stays open
    EndProgram,   // the message is shown and the program ends
};

// The viewer's logic: opening a report, paging, zoom, find and go to page. The window shows what it
// decides; the controller owns the open report, its session (the page on screen, the search) and the
// rendering context its pages are drawn, printed and measured with.
// The report's EXEC commands and links reach the desktop only through the controller's shell, which
// asks before it runs a program or opens a local file for the open report.
class ViewerController {
public:
    ViewerController(ViewerView& view, ViewerPrompts& prompts, UserDialogs& dialogs, Shell& desktop,
                     const Clock& clock, std::string tempDirectory);

    // The start-up open: converts, unpacks and loads the report at path, then shows page 1.
    // displayName is the caption when the report has no title. A named file that cannot be read, a
    // file without its markers or with an overlong line ends the program.
    OpenOutcome open(const std::string& path, const std::string& displayName, bool openedFromDialog,
                     const LoadHooks& hooks = {});
    // Opens another file while the viewer runs (Open, preview, reload after editing): on success as
    // open() does; a file that cannot be opened is Refused with a message naming it, and the report
    // that was open stays open as it was. DELETE_AFTER never deletes the file.
    OpenOutcome openInstead(const std::string& path, const std::string& displayName,
                            const LoadHooks& hooks = {});
    bool hasReport() const { return m_document->isLoaded(); }

    // Every toolbar action runs EXEC commands of the pages it shows; a zoom redraw does not.
    void beginToolbarAction() { m_context.execFlag = true; }

    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void goToPage();
    // Goes to the page typed in the toolbar's page box ("7", or "7 / 12" as the box shows it), keeping
    // the zoom; a page beyond the end is refused as goToPage refuses it.
    void goToPageBoxText(const std::string& typed);
    // "7 / 12": the page on screen and the page count; "7 / 9+" while only 9 pages are located.
    std::string pageBoxText() const;
    // Shows the next matching line (or the previous one, backwards) of the report, match by match: the
    // same search goes on to the next match of the marked page, then to the next page whose data lines
    // hold the text, measuring and locating pages on the way. The matches are marked when the page is
    // drawn, the current one distinct from the others. A new text or match case starts on the page on
    // screen (page 1 with fromFirstPage) with its first match (its last, backwards).
    // With going round on (FIND_WRAP=Y), a search that reaches the end of the report goes on from page 1
    // up to where it started (backwards: from the last page down); else it ends there.
    FindResult find(const FindRequest& request, const SearchProgress& progress = {});
    void setFindGoesRound(bool on) { m_findGoesRound = on; }
    // Forgets the search and redraws the page on screen without its marks.
    void clearFind();
    // Counts the search's matches on the next few pages from page 1 on, so that the whole report's count
    // becomes known without going through it; false once every page is counted (or nothing is
    // searched). The view hears findCountChanged after each slice.
    bool countFindAhead();
    // "3 of 17" (or "3 of 17+" while the matches are being counted) for the current match, with the
    // note that the last find went round the report's end; "" when no match is marked.
    std::string findPositionText() const;

    // One zoom level up or down (or to factor, from the zoom box), redrawing the page.
    void zoomStep(bool up);
    void zoomTo(double factor);
    double zoom() const { return m_context.zoom; }

    // Measures the next few pages beyond the located ones, so the page count becomes known without
    // paging to the end; false once it is known (or nothing is open). When the count becomes known,
    // a page text on the status panel shows it and the toolbar is updated.
    bool countPagesAhead();

    // "Page N of M" (M is "+" while the end has not been read).
    std::string pageStatusText() const;
    // An action's result has been on the status panel a while: the page's text returns, unless
    // something else has been shown since.
    void statusPassed();
    // The window caption given for the open report: its title, or the name it was opened under.
    const std::string& caption() const { return m_caption; }

    ReportDocument& document() { return *m_document; }
    // What is shown of the open report; a new one starts with page 1 and no search.
    ViewerSession& session() { return m_session; }
    RenderContext& renderContext() { return m_context; }
    // Where the page's link clicks go: the same asking shell as the page's EXEC commands.
    Shell& shell() { return m_shell; }
    ExecutedList& executedList() { return m_executedList; }
    ProblemReporter& problems() { return m_problems; }
    // The status panel's text; every status of the viewer goes through it.
    StatusLine& status() { return m_status; }

private:
    struct LoadedDocument;
    // Loads path into a document of its own; the open report stays as it is until adopt().
    LoadedDocument loadNew(const std::string& path, bool openedFromDialog, const LoadHooks& hooks);
    void adopt(LoadedDocument&& loaded);
    // Page 1 of the report just loaded, its caption and its toolbar.
    void present(const std::string& path, const std::string& displayName);
    void showPage(int page);
    void showStatus();
    // "Report loaded. Pages: N" (or "+").
    std::string loadedStatusText() const;
    // goToPage's work on the typed answer (nothing: the page stays).
    void goToAnswer(const std::optional<std::string>& answer, bool keepZoom);
    // Redraws the page on screen with the match of the session current.
    void markCurrentMatch();
    // Measures pages from page on by step (1 or -1) up to last (0: the end of the report) until one
    // holds a matching line; its number, 0 when none does, kSearchCancelled when progress cancels.
    int searchPages(int page, int last, int step, const SearchProgress& progress);
    static constexpr int kSearchCancelled = -1;
    // Measures the pages not located yet up to the end of the report, so that a backward search can
    // start on the last page; progress hears each page measured. False when progress cancelled.
    bool countPages(const SearchProgress& progress);
    // Sets the zoom factor and redraws, with the status text told by statusMessage (0: none).
    void applyZoom(double factor, std::optional<Msg> statusMessage);

    ViewerView& m_view;
    StatusLine m_status;
    ViewerPrompts& m_prompts;
    UserDialogs& m_dialogs;
    ProblemReporter m_problems;
    ConfirmingShell m_shell;
    ExecutedList m_executedList;
    RenderContext m_context;
    const Clock& m_clock;
    std::string m_tempDirectory;
    std::unique_ptr<ReportDocument> m_document;
    ViewerSession m_session;
    IncludeDelimiters m_includeDelimiters;
    bool m_findGoesRound = false;
    std::string m_caption;
};

} // namespace tyx
