/*
 * Builds the web console's text from ServerState, held reports, preambles and job records: three
 * HTML pages, a stylesheet, JSON answers and Prometheus metrics. Each HTML page opens with Head
 * and closes with kFoot, with its tables made by Row. Text from the server passes through
 * HtmlEscaped in HTML, UrlEncoded in links and JsonString in JSON. Action buttons are small forms
 * that post to /action, where WebConsole::action reads their fields.
 */
#include "server/web_pages.h"

#include "render/print_job.h"
#include "server/web_console.h"
#include "server/web_text.h"

#include <array>
#include <cstdio>

namespace tyx {

namespace {

// The title is escaped; the meta refresh reloads the page every kPageRefreshSeconds, and the nav
// links lead to the status page and the job log.
std::string Head(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<meta http-equiv=\"refresh\" content=\"" +
           std::to_string(kPageRefreshSeconds) + "\"><title>" + HtmlEscaped(title) +
           "</title><link rel=\"stylesheet\" href=\"/style.css\"></head><body>\n"
           "<nav><a href=\"/\">Status</a> <a href=\"/jobs\">Job log</a></nav>\n";
}

const char* const kFoot = "</body></html>\n";

// Cells go in as given, so callers escape their text themselves and can pass markup such as links
// and forms; tag "th" makes a header row.
std::string Row(std::initializer_list<std::string> cells, const char* tag = "td") {
    std::string row = "<tr>";
    for (const std::string& cell : cells)
        row += std::string("<") + tag + ">" + cell + "</" + tag + ">";
    return row + "</tr>\n";
}

// A button that posts one action; the token is asked in the form, never put into the page.
std::string ActionForm(const std::string& action, const std::string& label, const std::string& report = {}) {
    // The hidden page field makes WebConsole::action answer with a redirect to "/"; action and
    // label go in unescaped and are fixed words in this file, while the report name is escaped
    // into its value.
    std::string form = "<form method=\"post\" action=\"/action\" class=\"act\">"
                       "<input type=\"hidden\" name=\"action\" value=\"" +
                       action + "\"><input type=\"hidden\" name=\"page\" value=\"1\">";
    if (!report.empty())
        form += "<input type=\"hidden\" name=\"report\" value=\"" + HtmlEscaped(report) + "\">";
    // The token field is required, so the browser sends no form without it, and current-password
    // lets a password manager fill it in.
    return form +
           "<input type=\"password\" name=\"token\" placeholder=\"token\" autocomplete=\"current-password\" "
           "required><button>" +
           label + "</button></form>";
}

std::string TransferLine(const char* what, const TransferState& transfer) {
    // E.g. "TCP: port 9100, 12 received, 1 failures", or "TCP: off, 0 received, 0 failures" while
    // it does not run; a last error follows in class bad.
    std::string line = std::string(what) + ": " + (transfer.on ? HtmlEscaped(transfer.where) : "off") + ", " +
                       std::to_string(transfer.done) + " received, " + std::to_string(transfer.failed) +
                       " failures";
    if (!transfer.lastError.empty())
        line += " <span class=\"bad\">(" + HtmlEscaped(transfer.lastError) + ")</span>";
    return "<li>" + line + "</li>\n";
}

std::string JobTable(const std::vector<JobRecord>& jobs) {
    std::string table = "<table class=\"jobs\">\n" +
                        Row({"Time", "Result", "Report", "From", "Printer", "Pages", "Reason"}, "th");
    for (const JobRecord& job : jobs)
        table +=
            Row({IsoTimeText(job.time), HtmlEscaped(JobResultWord(job.result)), HtmlEscaped(job.name),
                 HtmlEscaped(job.origin), HtmlEscaped(PrinterWithJobText(job.printer, job.printerJob, "job")),
                 job.pages > 0 ? std::to_string(job.pages) : std::string(), HtmlEscaped(job.reason)});
    return table + "</table>\n";
}

std::string ReportLink(const std::string& name) {
    // The name is URL-encoded in the link's query and escaped in its text, so a name holding "&"
    // or "<" survives in both.
    return "<a href=\"/report?name=" + UrlEncoded(name) + "\">" + HtmlEscaped(name) + "</a>";
}

std::string JsonTransfer(const TransferState& transfer) {
    // The JSON keys differ from the fields: done is "received", failed is "failures" and lastError
    // is "last_error", which is "" when there was none.
    return "{\"on\":" + std::string(transfer.on ? "true" : "false") +
           ",\"where\":" + JsonString(transfer.where) + ",\"received\":" + std::to_string(transfer.done) +
           ",\"failures\":" + std::to_string(transfer.failed) +
           ",\"last_error\":" + JsonString(transfer.lastError) + "}";
}

std::string JsonList(const std::vector<std::string>& texts) {
    std::string list = "[";
    for (const std::string& text : texts)
        list += (list.size() > 1 ? "," : "") + JsonString(text);
    return list + "]";
}

} // namespace

std::string StatusPage(const ServerState& state, const std::vector<HeldReport>& held,
                       const std::vector<JobRecord>& latestJobs) {
    std::string page = Head("Tyx print server");
    // The heading shows "open" in class good or "closed" in class bad.
    page += "<h1>Print server <span class=\"" +
            std::string(state.queueOpen ? "good\">open" : "bad\">closed") +
            "</span></h1>\n<p class=\"status\">" + HtmlEscaped(state.status) + "</p>\n<ul>\n";
    page += "<li>Queue folder: " + HtmlEscaped(state.queueFolder) + "</li>\n";
    // Released reports are the ones shown as waiting.
    page += "<li>" + std::to_string(state.released) + " waiting, " + std::to_string(state.held) + " held, " +
            std::to_string(state.notSent.size()) + " not sent</li>\n";
    std::string printers;
    for (const std::string& printer : state.printers)
        printers += (printers.empty() ? "" : ", ") + HtmlEscaped(printer);
    // Names are joined with ", " after escaping; "none yet" when the state lists no printer.
    page += "<li>Printers: " + (printers.empty() ? std::string("none yet") : printers) + "</li>\n";
    page += TransferLine("TCP", state.tcp) + TransferLine("FTP", state.ftp) + "</ul>\n";
    // One button toggles the queue, so an open queue offers "close" and a closed one "open";
    // release-all and empty-held carry no report.
    page += "<div class=\"actions\">" +
            ActionForm(state.queueOpen ? "close" : "open",
                       state.queueOpen ? "Close the queue" : "Open the queue") +
            ActionForm("release-all", "Release all") + ActionForm("empty-held", "Delete all held") +
            "</div>\n";

    page += "<h2>Held reports</h2>\n";
    if (held.empty()) {
        page += "<p>None.</p>\n";
    } else {
        page += "<table>\n" + Row({"Report", "Reason", ""}, "th");
        // Each held report links to its own page and has its own Release and Delete forms carrying
        // its name.
        for (const HeldReport& report : held)
            page += Row({ReportLink(report.name), HtmlEscaped(report.reason),
                         ActionForm("release", "Release", report.name) +
                             ActionForm("delete", "Delete", report.name)});
        page += "</table>\n";
    }
    // The not sent section appears only when some report is kept as not sent.
    if (!state.notSent.empty()) {
        page += "<h2>Not sent</h2>\n<ul>\n";
        for (const std::string& name : state.notSent)
            page += "<li>" + ReportLink(name) + "</li>\n";
        page += "</ul>\n";
    }
    page +=
        "<h2>Latest jobs</h2>\n" + JobTable(latestJobs) + "<p><a href=\"/jobs\">The whole job log</a></p>\n";
    return page + kFoot;
}

std::string JobsPage(const std::vector<JobRecord>& jobs, const JobFilter& filter, std::size_t pageNumber,
                     bool more) {
    std::string page = Head("Tyx job log");
    page +=
        "<h1>Job log</h1>\n<form method=\"get\" action=\"/jobs\" class=\"filter\"><select name=\"result\">"
        "<option value=\"\">every result</option>";
    // One option per job result, the filter's current result marked selected; the first option
    // sends an empty result.
    for (const JobResult result : kJobResults) {
        const std::string word = JobResultWord(result);
        page += "<option" + std::string(word == filter.result ? " selected" : "") + ">" + word + "</option>";
    }
    page += "</select><input name=\"name\" placeholder=\"report name\" value=\"" + HtmlEscaped(filter.name) +
            "\"><input name=\"day\" type=\"date\" value=\"" + HtmlEscaped(filter.day) +
            "\"><button>Show</button></form>\n";
    page += JobTable(jobs);
    // The links repeat the filter's result, name and day, with &amp; as the separator inside the
    // attribute, and end with "page=" for the number to follow.
    const std::string query = "result=" + UrlEncoded(filter.result) + "&amp;name=" + UrlEncoded(filter.name) +
                              "&amp;day=" + UrlEncoded(filter.day) + "&amp;page=";
    page += "<p class=\"pages\">";
    // Newer leads to a lower page number and shows only past page 1, Older only when more follow:
    // page 2 with more links to pages 1 and 3.
    if (pageNumber > 1)
        page += "<a href=\"/jobs?" + query + std::to_string(pageNumber - 1) + "\">Newer</a> ";
    page += "page " + std::to_string(pageNumber);
    if (more)
        page += " <a href=\"/jobs?" + query + std::to_string(pageNumber + 1) + "\">Older</a>";
    return page + "</p>\n" + kFoot;
}

std::string ReportPage(const std::string& name, const Preamble& preamble, const std::vector<JobRecord>& jobs,
                       bool withPicture) {
    std::string page = Head(name) + "<h1>" + HtmlEscaped(name) + "</h1>\n<h2>Settings of the report</h2>\n";
    // A report whose first line is its [HEADER] line has an empty preamble.
    if (preamble.empty()) {
        page += "<p>None before its [HEADER] line.</p>\n";
    } else {
        page += "<table>\n" + Row({"Key", "Value"}, "th");
        for (const auto& [key, value] : preamble)
            page += Row({HtmlEscaped(key), HtmlEscaped(value)});
        page += "</table>\n";
    }
    page += "<h2>Job log</h2>\n" + JobTable(jobs);
    // The browser fetches the picture from /report.png, which WebConsole answers only when a
    // picture maker is set.
    if (withPicture)
        page += "<h2>First page</h2>\n<img class=\"page\" alt=\"The report's first page\" "
                "src=\"/report.png?name=" +
                UrlEncoded(name) + "\">\n";
    return page + kFoot;
}

const std::string& StyleSheet() {
    // Built once on the first call and returned by reference for each /style.css answer; the dark
    // color scheme block swaps text, background, link and state colors.
    static const std::string kStyle =
        "body{font-family:sans-serif;margin:1em;max-width:70em;color:#222;background:#fff}"
        "nav a{margin-right:1em}table{border-collapse:collapse;width:100%;margin:.5em 0}"
        "td,th{border-bottom:1px solid #ccc;padding:.3em;text-align:left;vertical-align:top;"
        "overflow-wrap:break-word}th{background:#eee;white-space:nowrap}.jobs "
        "td:first-child{white-space:nowrap}"
        ".good{color:#060}.bad{color:#a00}"
        ".status{font-size:1.1em}form.act{display:inline-block;margin:.1em}"
        "form.act input{width:7em}.actions{margin:1em 0}img.page{max-width:100%;border:1px solid #ccc}"
        // A phone shows each row as a card of its cells.
        "@media (max-width:40em){table,tbody,tr,td{display:block}tr:first-child{display:none}"
        "td{border:0;padding:.1em}tr{border-bottom:1px solid #ccc;padding:.4em 0}}"
        "@media (prefers-color-scheme:dark){body{color:#ddd;background:#111}th{background:#333}"
        "a{color:#8af}.good{color:#6c6}.bad{color:#f77}}\n";
    return kStyle;
}

std::string StatusJson(const ServerState& state) {
    // Fields keep their JSON names: released is "waiting", notSent and printers are arrays, and
    // tcp and ftp are objects from JsonTransfer.
    std::string json = "{\"queue_folder\":" + JsonString(state.queueFolder) +
                       ",\"queue_open\":" + (state.queueOpen ? "true" : "false") +
                       ",\"busy\":" + (state.busy ? "true" : "false") +
                       ",\"status\":" + JsonString(state.status) + ",\"held\":" + std::to_string(state.held) +
                       ",\"waiting\":" + std::to_string(state.released) +
                       ",\"not_sent\":" + JsonList(state.notSent) +
                       ",\"printers\":" + JsonList(state.printers) + ",\"tcp\":" + JsonTransfer(state.tcp) +
                       ",\"ftp\":" + JsonTransfer(state.ftp) + ",\"seconds_since_last_pass\":";
    if (state.secondsSinceLastPass) {
        char seconds[32];
        // Rounded to whole seconds, so 12.6 gives "13"; before the first pass the field is null.
        std::snprintf(seconds, sizeof seconds, "%.0f", *state.secondsSinceLastPass);
        json += seconds;
    } else {
        json += "null";
    }
    json += ",\"reports\":{";
    for (const JobResult result : kJobResults) {
        const auto count = state.reportsSinceStart.find(result);
        // Every result of kJobResults appears, with 0 for one not seen yet; a comma goes before
        // each key but the first, which is found by the "{" just written.
        json += (json.back() == '{' ? "" : ",") + JsonString(JobResultWord(result)) + ":" +
                std::to_string(count == state.reportsSinceStart.end() ? 0 : count->second);
    }
    // The two braces close the reports object and then the whole answer.
    return json + "}}\n";
}

std::string HeldJson(const std::vector<HeldReport>& held) {
    std::string json = "[";
    // E.g. [{"name":"R.TY","reason":""}]; an empty list gives [].
    for (const HeldReport& report : held)
        json += (json.size() > 1 ? "," : "") + std::string("{\"name\":") + JsonString(report.name) +
                ",\"reason\":" + JsonString(report.reason) + "}";
    return json + "]\n";
}

std::string JobsJson(const std::vector<JobRecord>& jobs) {
    std::string json = "[";
    // Each record after the first starts a new line; unlike the HTML table, pages is written even
    // when it is 0, and printerJob is written as printer_job.
    for (const JobRecord& job : jobs)
        json += (json.size() > 1 ? ",\n" : "") + std::string("{\"time\":") +
                JsonString(IsoTimeText(job.time)) + ",\"result\":" + JsonString(JobResultWord(job.result)) +
                ",\"name\":" + JsonString(job.name) + ",\"origin\":" + JsonString(job.origin) +
                ",\"printer\":" + JsonString(job.printer) + ",\"pages\":" + std::to_string(job.pages) +
                ",\"reason\":" + JsonString(job.reason) +
                ",\"printer_job\":" + std::to_string(job.printerJob) + "}";
    return json + "]\n";
}

std::string MetricsText(const ServerState& state) {
    // Prometheus text format: a HELP and a TYPE line come before each metric's samples.
    std::string text = "# HELP tyx_reports_total Reports handled since the start, by result.\n"
                       "# TYPE tyx_reports_total counter\n";
    for (const JobResult result : kJobResults) {
        const auto count = state.reportsSinceStart.find(result);
        // One sample per result, 0 for one not seen yet, such as tyx_reports_total with the label
        // value MetricLabel makes and a count of 4.
        text += "tyx_reports_total{result=" + MetricLabel(JobResultWord(result)) + "} " +
                std::to_string(count == state.reportsSinceStart.end() ? 0 : count->second) + "\n";
    }
    // gauge takes its value already written as text, while counter takes a number and writes it
    // itself.
    const auto gauge = [&text](const char* name, const char* help, const std::string& value) {
        text += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " gauge\n" + name + " " +
                value + "\n";
    };
    const auto counter = [&text](const char* name, const char* help, std::uint64_t value) {
        text += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " counter\n" + name + " " +
                std::to_string(value) + "\n";
    };
    gauge("tyx_queue_open", "1 while the queue is open.", state.queueOpen ? "1" : "0");
    gauge("tyx_queue_waiting", "Reports waiting to be printed.", std::to_string(state.released));
    gauge("tyx_queue_held", "Reports held.", std::to_string(state.held));
    gauge("tyx_queue_not_sent", "Reports kept as not sent.", std::to_string(state.notSent.size()));
    char seconds[32];
    // -1 stands for no pass yet and "%.0f" writes it as "-1"; other values round to whole seconds.
    std::snprintf(seconds, sizeof seconds, "%.0f", state.secondsSinceLastPass.value_or(-1));
    gauge("tyx_seconds_since_last_pass", "Seconds since the last pass over the queue, -1 before the first.",
          seconds);
    counter("tyx_tcp_received_total", "Files received from peers over TCP.", state.tcp.done);
    counter("tyx_tcp_failures_total", "TCP receives that failed.", state.tcp.failed);
    counter("tyx_ftp_received_total", "Files downloaded from the FTP server.", state.ftp.done);
    counter("tyx_ftp_failures_total", "FTP polls that failed.", state.ftp.failed);
    return text;
}

} // namespace tyx
