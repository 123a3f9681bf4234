/*
 * Tests WebConsole, which answers web requests about a print server through ServerControl. A fake
 * server stands behind it: it returns a fixed state, held reports and job records, and it records
 * each action and each job count asked of it. handle takes a request of method, path, query, form,
 * peer address, token and Host, and returns a status, a body and a content type. The tests cover
 * who may act, how names are escaped in HTML and JSON, paging and filtering of the job log, how
 * many records each page reads, the metrics format and the stored token file.
 */
#include "fakes/test_support.h"
#include "server/web_console.h"
#include "server/web_pages.h"
#include "server/web_text.h"
#include "server/web_token.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace tyx {
namespace {

// 64 characters, the length LoadOrMakeWebToken produces; one case changes only the last character
// to show that a near match is refused.
const std::string kToken(64, 'a');
// A report name with markup, quotes and an ampersand, used as the held report's name so that every
// page must escape it.
const std::string kHostile = "<script>alert('x')</script>\"&.TY";

// A print server that tells a fixed state and keeps the actions asked of it.
class FakeServer : public ServerControl {
public:
    ServerState state() const override { return current; }
    std::vector<HeldReport> heldReports() const override { return held; }
    // Takes records in stored order, up to query.count, that pass query.keep when one is set, and
    // notes each count so tests can check how much a page reads.
    std::vector<JobRecord> jobRecords(const JobQuery& query) const override {
        std::vector<JobRecord> taken;
        for (const JobRecord& record : jobs)
            if (taken.size() < query.count && (!query.keep || query.keep(record)))
                taken.push_back(record);
        asked.push_back(query.count);
        return taken;
    }
    std::optional<Preamble> preamble(const std::string& report) const override {
        // Only the first held report has a preamble, and its value carries markup for the escaping
        // checks; held must not be empty.
        if (report != held.front().name)
            return std::nullopt;
        return Preamble{{"PRINTER", "<b>office</b>"}};
    }
    // Records every action asked and accepts it only when it names no report or names the first
    // held one, so an unknown name is refused by the server rather than by the console.
    bool act(ServerAction action, const std::string& report, const std::string& origin) override {
        actions.push_back({action, report, origin});
        return report.empty() || report == held.front().name;
    }

    struct Asked {
        ServerAction action;
        std::string report, origin;
    };
    ServerState current;
    std::vector<HeldReport> held = {{kHostile, "printer <b>gone</b>"}};
    std::vector<JobRecord> jobs;
    // mutable because jobRecords is const yet must record what it was asked.
    mutable std::vector<std::size_t> asked; // how many job records each reading asked for
    std::vector<Asked> actions;
};

// Builds a record at 10:00:00 on the given day of a fixed month; the day orders and filters the
// records.
JobRecord Job(int day, JobResult result, const std::string& name) {
    JobRecord record;
    record.time = {2026, 12, day, 10, 0, 0};
    record.result = result;
    record.name = name;
    return record;
}

class WebConsoleTest : public testing::Test {
protected:
    // A GET from the loopback address with no token and Host localhost, which the tests show is
    // served.
    WebResponse get(const std::string& path, std::map<std::string, std::string> query = {}) {
        return web.handle({"GET", path, std::move(query), {}, "127.0.0.1", "", "localhost"});
    }

    FakeServer server;
    // The empty third argument is WEB_ALLOW; with it empty the cases let loopback peers in and
    // turn others away.
    WebConsole web{server, kToken, ""};
};

// Only a POST with the token, from an address WEB_ALLOW lets in, acts; each one tells where it came from.
TEST_F(WebConsoleTest, ActionsNeedAPostWithTheTokenFromAnAllowedAddress) {
    const std::map<std::string, std::string> release = {{"action", "release"}, {"report", kHostile}};
    // Statuses expected: 405 for a method other than POST, 403 for a missing or wrong token or a
    // peer outside WEB_ALLOW, 400 for an unknown action or a delete without a report, 404 when the
    // server refuses the report, 200 on success, and 303 for close sent with a page.
    const struct {
        const char* method;
        std::string token;
        const char* peer;
        std::map<std::string, std::string> form;
        int status;
    } cases[] = {
        {"GET", kToken, "127.0.0.1", release, 405},
        {"POST", "", "127.0.0.1", release, 403},
        {"POST", std::string(63, 'a') + "b", "127.0.0.1", release, 403},
        {"POST", kToken, "10.0.0.5", release, 403},
        {"POST", kToken, "127.0.0.1", {{"action", "format-disk"}}, 400},
        {"POST", kToken, "127.0.0.1", {{"action", "delete"}}, 400},
        {"POST", kToken, "127.0.0.1", {{"action", "delete"}, {"report", "/etc/passwd"}}, 404},
        {"POST", kToken, "::1", release, 200},
        {"POST", kToken, "127.0.0.1", {{"action", "close"}, {"page", "1"}}, 303},
    };
    for (const auto& each : cases) {
        const WebResponse response =
            web.handle({each.method, "/action", {}, each.form, each.peer, each.token, "localhost"});
        EXPECT_EQ(response.status, each.status) << each.method << " " << each.peer << " " << each.token;
    }
    // Three calls reach act: the refused delete, the release from ::1 and the close; a request
    // turned away for its method, token, address or form never calls act.
    ASSERT_EQ(server.actions.size(), 3u); // the unknown report is asked and refused by the server
    EXPECT_EQ(server.actions[1].action, ServerAction::Release);
    EXPECT_EQ(server.actions[1].report, kHostile);
    // The origin is "web " followed by the peer address.
    EXPECT_EQ(server.actions[1].origin, "web ::1");
    EXPECT_EQ(server.actions[2].action, ServerAction::CloseQueue);

    // Without a token stored, nothing acts at all.
    WebConsole tokenless(server, "", "");
    EXPECT_EQ(tokenless.handle({"POST", "/action", {}, release, "127.0.0.1", "", ""}).status, 403);
    // Pages are read-only: no other method is taken.
    EXPECT_EQ(web.handle({"POST", "/", {}, {}, "127.0.0.1", kToken, ""}).status, 405);
    // A path climbing out of the site is simply an unknown page.
    EXPECT_EQ(get("/../../etc/passwd").status, 404);
    // A page elsewhere that has its name resolve to this machine reads nothing (DNS rebinding), unless
    // WEB_ALLOW lets other machines in and with them their names.
    for (const char* host : {"localhost:8631", "127.0.0.1", "[::1]:8631", ""})
        EXPECT_EQ(web.handle({"GET", "/api/status", {}, {}, "127.0.0.1", "", host}).status, 200) << host;
    // With WEB_ALLOW empty, a Host other than localhost, a loopback address or none is refused.
    EXPECT_EQ(web.handle({"GET", "/api/status", {}, {}, "127.0.0.1", "", "evil.example:8631"}).status, 403);
    // With WEB_ALLOW set to a network, a peer inside it is served whatever Host it names.
    WebConsole network(server, kToken, "10.0.0.0/8");
    EXPECT_EQ(network.handle({"GET", "/api/status", {}, {}, "10.1.2.3", "", "printserver.example"}).status,
              200);
}

// Names and reasons from reports and peers show as text on every page and in every answer.
TEST_F(WebConsoleTest, HostileNamesShowAsText) {
    // The status carries an image tag that must never appear raw on any page.
    server.current.status = "<img src=x onerror=alert(1)>";
    server.jobs = {Job(13, JobResult::Held, kHostile)};
    const WebResponse report = get("/report", {{"name", kHostile}});
    EXPECT_EQ(report.status, 200);
    // The preamble value and the name come out escaped in the report page's cells.
    EXPECT_NE(report.body.find("<td>&lt;b&gt;office&lt;/b&gt;</td>"), std::string::npos) << report.body;
    EXPECT_NE(report.body.find("<td>held</td><td>&lt;script&gt;"), std::string::npos) << report.body;
    EXPECT_EQ(get("/report", {{"name", "../../etc/passwd"}}).status, 404);
    const std::string pages = get("/").body + get("/jobs").body + report.body;
    EXPECT_EQ(pages.find("<script>"), std::string::npos);
    EXPECT_EQ(pages.find("<b>gone"), std::string::npos);
    EXPECT_EQ(pages.find("<img"), std::string::npos);
    EXPECT_NE(pages.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&quot;&amp;.TY"), std::string::npos);

    // JSON keeps the markup as plain text and escapes only the quote with a backslash.
    EXPECT_EQ(get("/api/held").body,
              "[{\"name\":\"<script>alert('x')</script>\\\"&.TY\",\"reason\":\"printer "
              "<b>gone</b>\"}]\n");
    EXPECT_EQ(JsonString("a\nb\x01\xff"), "\"a\\u000ab\\u0001\xEF\xBF\xBD\"");
}

TEST_F(WebConsoleTest, JobLogIsFilteredAndPagedNewestFirst) {
    // 120 records: the first 60 on day 14 and the rest on day 13, with every index divisible by 3
    // held; the fake returns them in this order, newest first.
    for (int i = 0; i < 120; ++i)
        server.jobs.push_back(Job(i < 60 ? 14 : 13, i % 3 ? JobResult::Printed : JobResult::Held,
                                  "R" + std::to_string(i) + ".TYX"));
    // The report names of a page's table cells.
    const auto names = [](const std::string& body) {
        std::vector<std::string> found;
        // Collects each cell that starts "<td>R", skipping the four characters of "<td>".
        for (std::size_t at = body.find("<td>R"); at != std::string::npos; at = body.find("<td>R", at + 1))
            found.push_back(body.substr(at + 4, body.find("</td>", at) - at - 4));
        return found;
    };
    const std::string second = get("/jobs", {{"page", "2"}}).body;
    ASSERT_EQ(names(second).size(), WebConsole::kJobsPerPage);
    // Page 2 begins at R50, so with pages counted from 1, page 1 held R0 to R49.
    EXPECT_EQ(names(second).front(), "R50.TYX");
    EXPECT_NE(second.find("page=3\">Older"), std::string::npos);
    EXPECT_NE(second.find("page=1\">Newer"), std::string::npos);

    const std::string held = get("/jobs", {{"result", "held"}, {"day", "2026-12-13"}, {"name", "r9"}}).body;
    // Held, on day 13, with "r9" in the name regardless of case: of indexes 60 to 119 divisible by
    // 3, that gives R90, R93, R96 and R99, and they fit on one page, so there is no Older link.
    EXPECT_EQ(names(held), (std::vector<std::string>{"R90.TYX", "R93.TYX", "R96.TYX", "R99.TYX"}));
    EXPECT_EQ(held.find("Older"), std::string::npos);

    // limit 2 takes the first two held records, R0 and R3, and leaves out R6.
    const std::string api = get("/api/jobs", {{"result", "held"}, {"limit", "2"}}).body;
    EXPECT_NE(api.find("\"R0.TYX\""), std::string::npos);
    EXPECT_NE(api.find("\"R3.TYX\""), std::string::npos);
    EXPECT_EQ(api.find("\"R6.TYX\""), std::string::npos);
}

// A printed report's line tells the printing system's job number beside its printer, so an operator finds
// the job in the printer queue; a line without one shows the printer alone.
TEST_F(WebConsoleTest, PrintedJobsShowTheirJobNumberBesideThePrinter) {
    server.held = {{"june.TY", "printer gone"}};
    JobRecord printed = Job(13, JobResult::Printed, "june.TYX");
    printed.printer = "office";
    printed.pages = 2;
    printed.printerJob = 42;
    JobRecord held = Job(12, JobResult::Held, "june.TYX");
    held.printer = "gone";
    server.jobs = {printed, held};
    for (const std::string& page :
         {get("/").body, get("/jobs").body, get("/report", {{"name", "june.TY"}}).body}) {
        // The printer cell shows "office (job 42)" when printerJob is set and the printer alone
        // when it is zero; the pages cell that follows is empty for zero pages.
        EXPECT_NE(page.find("<td>office (job 42)</td><td>2</td>"), std::string::npos) << page;
        EXPECT_NE(page.find("<td>gone</td><td></td>"), std::string::npos) << page;
    }
    // The JSON keeps printer and printer_job as separate fields, with pages and printer_job as
    // numbers even when they are zero.
    EXPECT_EQ(
        get("/api/jobs").body,
        "[{\"time\":\"2026-12-13 10:00:00\",\"result\":\"printed\",\"name\":\"june.TYX\",\"origin\":\"\","
        "\"printer\":\"office\",\"pages\":2,\"reason\":\"\",\"printer_job\":42},\n"
        "{\"time\":\"2026-12-12 10:00:00\",\"result\":\"held\",\"name\":\"june.TYX\",\"origin\":\"\","
        "\"printer\":\"gone\",\"pages\":0,\"reason\":\"\",\"printer_job\":0}]\n");
}

// A page asks the job log for what it shows, and for one record more where that tells of an older page.
TEST_F(WebConsoleTest, EachPageReadsOnlyTheJobsItShows) {
    // The front page reads 20 records; /jobs page n reads n times kJobsPerPage plus one, the extra
    // record telling whether an Older link is needed; /report reads one page with no extra;
    // /api/jobs reads exactly its limit.
    const struct {
        std::string path;
        std::map<std::string, std::string> query;
        std::size_t asked;
    } cases[] = {
        {"/", {}, 20},
        {"/jobs", {}, WebConsole::kJobsPerPage + 1},
        {"/jobs", {{"page", "3"}}, 3 * WebConsole::kJobsPerPage + 1},
        {"/report", {{"name", kHostile}}, WebConsole::kJobsPerPage},
        {"/api/jobs", {{"limit", "5"}}, 5},
    };
    for (const auto& c : cases) {
        server.asked.clear();
        EXPECT_EQ(get(c.path, c.query).status, 200) << c.path;
        EXPECT_EQ(server.asked, std::vector<std::size_t>{c.asked}) << c.path;
    }
}

// Every sample line of /metrics in the text format's grammar, each metric with its TYPE.
TEST_F(WebConsoleTest, MetricsAreInThePrometheusTextFormat) {
    server.current.reportsSinceStart = {{JobResult::Printed, 7}, {JobResult::Held, 2}};
    server.current.ftp.failed = 3;
    const WebResponse metrics = get("/metrics");
    EXPECT_EQ(metrics.contentType.rfind("text/plain; version=0.0.4", 0), 0u);
    // A sample: a metric's name of lower-case letters and "_", a result label or none, a whole number.
    const auto sampleOf = [](const std::string& line) -> std::string {
        // The name ends at the first character outside lower-case letters and "_", which is the
        // brace in tyx_reports_total{...}.
        const std::size_t nameEnd = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz_");
        std::size_t valueAt = nameEnd;
        // With a result label, the value begins after the closing quote and brace; the +2 lands on
        // the space before the number.
        if (line.compare(nameEnd, 9, "{result=\"") == 0)
            valueAt = line.find("\"} ", nameEnd + 9) + 2;
        // A line with no name, or with no space before its value, gives an empty string, which
        // never has a TYPE, so its count check fails.
        if (nameEnd == 0 || valueAt == std::string::npos || line[valueAt] != ' ')
            return {};
        const std::string value = line.substr(valueAt + 1);
        // Values must be whole numbers, with a minus sign allowed, as in the -1 below.
        const bool number = !value.empty() && value.find_first_not_of("-0123456789") == std::string::npos;
        return number ? line.substr(0, nameEnd) : std::string();
    };
    std::istringstream lines(metrics.body);
    std::set<std::string> typed;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# TYPE ", 0) == 0) {
            // Keeps the metric name that lies between "# TYPE " and the next space.
            typed.insert(line.substr(7, line.find(' ', 7) - 7));
        } else if (line.rfind("# HELP ", 0) != 0) {
            // Each sample's name must have had a TYPE line earlier in the body; HELP lines are
            // skipped.
            EXPECT_EQ(typed.count(sampleOf(line)), 1u) << line;
        }
    }
    EXPECT_NE(metrics.body.find("tyx_reports_total{result=\"printed\"} 7\n"), std::string::npos);
    EXPECT_NE(metrics.body.find("tyx_ftp_failures_total 3\n"), std::string::npos);
    // The fake's default state gives -1 seconds since the last pass.
    EXPECT_NE(metrics.body.find("tyx_seconds_since_last_pass -1\n"), std::string::npos);
}

TEST(WebToken, MadeOnceReadableByItsOwnerOnly) {
    test::TemporaryFolder folder;
    const std::string path = folder.file(kWebTokenFileName);
    // A token file that does not exist reads as an empty string.
    EXPECT_EQ(ReadWebToken(path), "");
    const std::string token = LoadOrMakeWebToken(path);
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    // A second call reads the stored token rather than making a new one.
    EXPECT_EQ(LoadOrMakeWebToken(path), token);
    EXPECT_EQ(ReadWebToken(path), token);
    // The permission bits are exactly owner read and owner write, with nothing for group or
    // others.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A different path gets a freshly made token.
    EXPECT_NE(LoadOrMakeWebToken(folder.file("other")), token);

    EXPECT_TRUE(ConstantTimeEquals(token, token));
    // Strings of different lengths compare unequal.
    EXPECT_FALSE(ConstantTimeEquals(token, token.substr(1)));
}

} // namespace
} // namespace tyx
