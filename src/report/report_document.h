#pragma once

#include "common/utf8_text.h"
#include "language/variable_table.h"
#include "report/include_expansion.h"
#include "report/load_result.h"
#include "report/page_index.h"
#include "report/report_header.h"
#include "report/work_file.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tyx {

class Clock;
class PageDriver;
class ProblemReporter;
class WorkFolder;
struct FindState;

// What opening a report starts from.
struct LoadRequest {
    std::string path;              // the file named by the user, the command line or the console
    bool openedFromDialog = false; // chosen in the viewer's Open dialog: DELETE_AFTER never deletes it
};

// How one page walk ended.
struct PageWalk {
    bool walked = false;      // false when the page has not been located yet or nothing is open
    bool reachedEnd = false;  // the page ended on END_OF_FILE: it is the last page
    long long lastRecord = 0; // the last record driven
};

// The report a viewer, a print job or tyxrender has open: its header settings, page header lines,
// variables, numbered data records and page index, and the page walks that hand its lines to a screen,
// printer or measuring driver. Pages are located lazily: opening reads the file once, and a page's
// records are read from disk only when that page is walked. What is shown of it (the page on screen,
// a search, the rendering state the walks share) belongs to the caller, which hands it to each walk.
class ReportDocument {
public:
    // Copies made while opening go to tempDirectory, named after clock.
    ReportDocument(const Clock& clock, std::string tempDirectory);
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    // Opens a report, replacing what was open: prepares the input (hooks), expands include lines with
    // includeDelimiters (then set to this report's OPEN and CLOSE), checks the markers, converts,
    // reads the header settings (problems shows an unknown PAPERSIZE; DELETE_AFTER deletes the
    // prepared input), the header lines and the data records. Page 1 is then located but not drawn.
    LoadResult load(const LoadRequest& request, IncludeDelimiters& includeDelimiters,
                    ProblemReporter& problems, const LoadHooks& hooks = {});

    bool isLoaded() const { return m_loaded; }
    // The include-expanded copy that is read (the editor's working copy); ".tyx" when nothing is open.
    const std::string& documentPath() const { return m_documentPath; }
    // The prepared input before include expansion: what DELETE_AFTER deletes.
    const std::string& deletePath() const { return m_deletePath; }
    // The user's own file when the open report is read from it as it is (no includes, conversion or
    // unpacking made it a copy), so that an editor may change it; "" otherwise.
    const std::string& ownFilePath() const { return m_ownFilePath; }
    // The folder the open report was unpacked into, where its pictures lie; "" for any other report.
    std::string unpackedDirectory() const;
    const ReportHeader& header() const { return m_header; }
    // The page header lines, replayed at the top of every page; the last is normally "[DATA]".
    const std::vector<std::string>& headerLines() const { return m_headerLines; }
    const VariableTable& variables() const { return m_variables; }
    // How the bytes of the open report are read as characters, decided once for the whole file.
    TextEncoding textEncoding() const { return m_textEncoding; }
    const PageIndex& pageIndex() const { return m_pageIndex; }

    // The number of pages once a walk has reached END_OF_FILE, else 0.
    int pageCount() const { return m_pageCount; }
    // "+" until a walk has reached END_OF_FILE, then the number of pages.
    std::string pageCountText() const;

    // The data records: 1 is the blank that stands for "[DATA]", the last reads END_OF_FILE.
    long long recordCount() const { return m_workFile.recordCount(); }
    // The text of a record as stored (not trimmed); valid until the next record is read.
    std::string_view record(long long number) { return m_workFile.record(number); }

    // Walks page (from 1) through driver: beginPage, the header lines, COMMON, then the trimmed records
    // from the page's index entry on, until END_OF_FILE (the page count becomes page) or until the
    // line during which the position passes MAXY (the next page's entry is stored). The position starts
    // at verticalOrigin and the limit is MAXY + verticalOrigin (a print job passes TM). The last page
    // the index can hold runs to END_OF_FILE. Nothing happens for a page not located yet.
    PageWalk renderPage(int page, PageDriver& driver, double verticalOrigin = 0);
    // renderPage with the measuring driver on state, counting the lines that match find.
    PageWalk measurePage(int page, RenderState& state, FindState& find);
    // False when page is known to hold no line matching find: its start and end are located and
    // neither its records nor the header lines match. Reading the lines is many times quicker than
    // measuring them, so a search skips such pages; any other page must be measured to tell.
    bool pageMayMatchFind(int page, const FindState& find);
    // Measures pages on state from the last located one on until page is located; returns page, or the
    // last page when the report ends first (0 when nothing is open). afterEachPage hears each page
    // measured. Locating is no search: it counts no matches.
    int locatePage(int page, RenderState& state, const std::function<void(int page)>& afterEachPage = {});
    // Measures on to END_OF_FILE; returns the page count (0 when nothing is open).
    int locateLastPage(RenderState& state, const std::function<void(int page)>& afterEachPage = {});

private:
    void clear();

    const Clock& m_clock;
    std::string m_tempDirectory;
    bool m_loaded = false;
    std::string m_documentPath = ".tyx";
    std::string m_ownFilePath;
    std::string m_deletePath;
    std::shared_ptr<WorkFolder> m_unpacked; // removed when another report is opened or this one goes
    ReportHeader m_header;
    std::vector<std::string> m_headerLines;
    VariableTable m_variables;
    TextEncoding m_textEncoding = TextEncoding::Utf8;
    WorkFile m_workFile;
    PageIndex m_pageIndex;
    int m_pageCount = 0;
};

} // namespace tyx
