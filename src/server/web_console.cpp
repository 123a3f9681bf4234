/*
 * Turns decoded HTTP requests into the print server's web console answers. handle checks the peer
 * against WEB_ALLOW and, when serving this machine only, the Host header, then sends POSTs to
 * /action to action and each GET or HEAD to page. Pages read state, held reports, preambles and
 * job records through ServerControl and let web_pages.cpp build the text, while action checks the
 * token and calls ServerControl::act. jobs pages through the job log by asking for just enough
 * records.
 */
#include "server/web_console.h"

#include "common/text.h"
#include "queue/queue_arrival.h"
#include "server/web_pages.h"
#include "server/web_text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tyx {

namespace {

// How many job records the status page at "/" shows.
constexpr std::size_t kLatestJobs = 20;

// The form's "action" words, the same ones the buttons of web_pages.cpp post; any other word is
// answered 400.
const std::map<std::string, ServerAction, std::less<>> kActions = {
    {"release", ServerAction::Release},     {"hold", ServerAction::Hold},
    {"delete", ServerAction::Delete},       {"release-all", ServerAction::ReleaseAll},
    {"open", ServerAction::OpenQueue},      {"close", ServerAction::CloseQueue},
    {"empty-held", ServerAction::EmptyHeld}};

bool NeedsReport(ServerAction action) {
    return action == ServerAction::Release || action == ServerAction::Hold || action == ServerAction::Delete;
}

WebResponse Text(int status, const std::string& contentType, std::string body) {
    return {status, contentType, std::move(body), {}};
}

WebResponse Error(int status, const std::string& text) {
    return Text(status, "text/plain; charset=utf-8", text + "\n");
}

// A 405 answer that carries the Allow header naming the methods the path takes, such as "POST" for
// /action.
WebResponse MethodNotAllowed(const char* allowed) {
    WebResponse response = Error(405, "Method not allowed");
    response.headers.emplace_back("Allow", allowed);
    return response;
}

std::string Field(const std::map<std::string, std::string>& fields, const std::string& key) {
    const auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

// A positive whole number, or fallback.
std::size_t Number(const std::string& text, std::size_t fallback) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse: "3" gives 3, while "", "0", "-2" and "3x" all give fallback.
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : fallback;
}

// A queue entry's name without its state: "R.TY", "R.TYX" and "R.TYX.NOT_SENT" are one report "R".
std::string_view ReportBase(std::string_view name) {
    if (name.ends_with(kNotSentSuffix))
        name.remove_suffix(kNotSentSuffix.size());
    // Then the last dot and what follows it go: "R.TYX.NOT_SENT" becomes "R.TYX", then "R"; a name
    // without a dot stays whole, since rfind gives npos.
    return name.substr(0, name.rfind('.'));
}

// A Host header that names this machine: "localhost" or a loopback address, with or without a port; an
// empty one (HTTP/1.0) too.
bool IsLocalHostName(const std::string& host) {
    // Upper-cased so "LocalHost" matches; a bracketed IPv6 host keeps its brackets and loses its
    // port, so "[::1]:8080" becomes "[::1]", and "localhost:8080" is cut at its colon.
    std::string name = ToUpper(host);
    if (name.starts_with("[")) {
        name = name.substr(0, name.find(']') + 1);
    } else if (const std::size_t colon = name.find(':'); colon != std::string::npos) {
        name.resize(colon);
    }
    return name.empty() || name == "LOCALHOST" || name == "[::1]" || name.starts_with("127.");
}

JobFilter FilterOf(const WebRequest& request) {
    return {Field(request.query, "result"), Field(request.query, "name"), Field(request.query, "day"),
            Field(request.query, "since")};
}

} // namespace

// A WEB_ALLOW that is empty or only blanks means serving this machine only, which makes handle
// check the Host header too.
WebConsole::WebConsole(ServerControl& server, std::string token, const std::string& allowSetting)
    : m_server(server), m_token(std::move(token)), m_allow(allowSetting),
      m_localOnly(Trim(allowSetting).empty()) {}

WebResponse WebConsole::handle(const WebRequest& request) {
    // These checks come before the method and the path, so a refused client gets 403 whatever it
    // asks.
    if (!m_allow.allows(request.peer) || (m_localOnly && !IsLocalHostName(request.host)))
        return Error(403, "Forbidden");
    if (request.path == "/action")
        return request.method == "POST" ? action(request) : MethodNotAllowed("POST");
    if (request.method != "GET" && request.method != "HEAD")
        return MethodNotAllowed("GET, HEAD");
    return page(request);
}

WebResponse WebConsole::page(const WebRequest& request) {
    const std::string& path = request.path;
    if (path == "/")
        return Text(200, "text/html; charset=utf-8",
                    StatusPage(m_server.state(), m_server.heldReports(), jobs({}, 0, kLatestJobs)));
    if (path == "/jobs") {
        const JobFilter filter = FilterOf(request);
        const std::size_t pageNumber = Number(Field(request.query, "page"), 1);
        bool more = false;
        // Pages count from 1: page 3 skips 100 records and shows the next 50; a missing or bad
        // page number means page 1.
        const auto shown = jobs(filter, (pageNumber - 1) * kJobsPerPage, kJobsPerPage, &more);
        return Text(200, "text/html; charset=utf-8", JobsPage(shown, filter, pageNumber, more));
    }
    if (path == "/report") {
        const std::string name = Field(request.query, "name");
        const std::optional<Preamble> preamble = m_server.preamble(name);
        // preamble is nothing for a name that is not an entry of the queue's listing, so any other
        // name only gets 404.
        if (!preamble)
            return Error(404, "No such report in the queue");
        // Up to kJobsPerPage records whose names reduce to the same report, so lines of "R.TY",
        // "R.TYX" and "R.TYX.NOT_SENT" all show on the page of any of them.
        const std::vector<JobRecord> lines =
            m_server.jobRecords({kJobsPerPage, [base = ReportBase(name)](const JobRecord& record) {
                                     return ReportBase(record.name) == base;
                                 }});
        return Text(200, "text/html; charset=utf-8", ReportPage(name, *preamble, lines, bool(m_pictures)));
    }
    if (path == "/report.png") {
        // Only an entry of the queue's own listing is drawn.
        const std::string name = Field(request.query, "name");
        std::optional<std::string> picture;
        if (m_pictures && m_server.preamble(name))
            picture = m_pictures(name);
        if (!picture)
            return Error(404, "No picture of this report");
        return Text(200, "image/png", std::move(*picture));
    }
    if (path == "/style.css")
        return Text(200, "text/css; charset=utf-8", StyleSheet());
    if (path == "/api/status")
        return Text(200, "application/json", StatusJson(m_server.state()));
    if (path == "/api/held")
        return Text(200, "application/json", HeldJson(m_server.heldReports()));
    if (path == "/api/jobs") {
        // A missing or bad limit means 100, and larger ones are cut to kMaxApiJobs, so limit=5000
        // gives 1000.
        const std::size_t limit = std::min(Number(Field(request.query, "limit"), 100), kMaxApiJobs);
        return Text(200, "application/json", JobsJson(jobs(FilterOf(request), 0, limit)));
    }
    if (path == "/metrics")
        return Text(200, "text/plain; version=0.0.4; charset=utf-8", MetricsText(m_server.state()));
    return Error(404, "Not found");
}

WebResponse WebConsole::action(const WebRequest& request) {
    // An empty token refuses every action, and the token is checked before the action word, so
    // without it nothing else in the request is looked at.
    if (m_token.empty() || !ConstantTimeEquals(request.token, m_token))
        return Error(403, "Forbidden: the action needs the token that tyx --web-token shows");
    const auto found = kActions.find(Field(request.form, "action"));
    if (found == kActions.end())
        return Error(400, "Unknown action");
    const std::string report = NeedsReport(found->second) ? Field(request.form, "report") : std::string();
    if (NeedsReport(found->second) && report.empty())
        return Error(400, "The action needs a report");
    if (!m_server.act(found->second, report, "web " + request.peer))
        return Error(404, "No such report in the queue");
    // A browser's form goes back to the status page; a program gets a word it can read.
    if (!Field(request.form, "page").empty()) {
        // A 303 makes the browser fetch "/" with GET, so reloading the result does not post the
        // action again; the forms of web_pages.cpp always send page=1.
        WebResponse response = Text(303, "text/plain; charset=utf-8", "Done\n");
        response.headers.emplace_back("Location", "/");
        return response;
    }
    return Text(200, "application/json", "{\"done\":true}\n");
}

std::vector<JobRecord> WebConsole::jobs(const JobFilter& filter, std::size_t skip, std::size_t count,
                                        bool* more) const {
    constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
    // Adds with saturation, so a skip and count near the size_t maximum yield the maximum instead
    // of wrapping around.
    const auto plus = [](std::size_t a, std::size_t b) { return a > kAll - b ? kAll : a + b; };
    const std::size_t end = plus(skip, count);
    // One record beyond the page tells whether more follow, where that is asked.
    std::vector<JobRecord> records = m_server.jobRecords(
        {plus(end, more ? 1 : 0), [&filter](const JobRecord& record) { return filter.matches(record); }});
    // Example: skip 100, count 50 and more asked give end 150 and a request for 151 records; 151
    // coming back means another page follows. *more is only ever set to true, so the caller starts
    // it false.
    if (more && records.size() > end)
        *more = true;
    if (records.size() <= skip)
        return {};
    records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(skip));
    records.resize(std::min(records.size(), count));
    return records;
}

} // namespace tyx
