#include "common/files.h"
#include "common/safe_file.h"
#include "fakes/run_program.h"
#include "fakes/wait_until.h"
#include "integration/console_process.h"
#include "integration/cups_fixture.h"

#include <arpa/inet.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace tyx::test {
namespace {

using namespace std::chrono_literals;

// A connection to the local port on which text has been sent.
UniqueFd ConnectLocal(int port, const std::string& text) {
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        WriteAll(fd.get(), text);
    return fd;
}

constexpr auto kWait = 40s;
const std::string kHostile = "<img src=x onerror=alert(1)>\"'.TYX";
const std::string kHeld = "<img src=x onerror=alert(1)>\"'.TY";
const std::string kHeldInUrl = "%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E%22'.TY";

// The web interface of a real console, read and driven with curl as an operator's script would.
class WebInterfaceTest : public testing::Test {
protected:
    void SetUp() override {
        if (!MayAddCupsQueue())
            GTEST_SKIP() << kCupsQueueNeedsRoot;
        ASSERT_EQ(printer.problem(), "");
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(console.webPort()) + path;
    }
    // The HTTP status and the body of a request made with curl's arguments.
    std::pair<std::string, std::string> curl(std::vector<std::string> arguments,
                                             const std::string& path) const {
        std::vector<std::string> command = {"curl", "-s", "-m", "10", "-w", "\n%{http_code}"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        command.push_back(url(path));
        const std::string output = RunProgram(command).output;
        const std::size_t cut = output.rfind('\n');
        return {output.substr(cut + 1), output.substr(0, cut)};
    }
    std::string get(const std::string& path) const { return curl({}, path).second; }
    ProgramRun status(const std::string& queue) const {
        return RunProgram(
            {"env", "TYX_HOME=" + console.home().path(), BinDirectory() + "/tyx", "--status", "-P" + queue});
    }

    CupsQueue printer;
    ConsoleProcess console{PrintOnTestQueueSettings()};
};

TEST_F(WebInterfaceTest, ShowsTheQueueAndTakesActionsOnlyWithTheToken) {
    console.deliver(kHostile, {"PRINTER=NO_SUCH_PRINTER", "[HEADER]", "[DATA]", "Held"});
    ASSERT_TRUE(console.start());
    ASSERT_TRUE(WaitUntil([&] { return curl({}, "/api/status").first == "200"; }, kWait)) << console.output();
    std::string printed; // the job's file of the test queue: "job-" and the number CUPS gave it
    {
        // More clients than are served, each sending a request it never ends: the reports print all the same.
        std::vector<UniqueFd> slow;
        for (int i = 0; i < 40; ++i)
            slow.push_back(ConnectLocal(console.webPort(), "GET / HTTP/1.1\r\nHost: x\r\n"));
        console.deliver("good.TYX", {"[HEADER]", "[DATA]", "Printed"});
        const std::vector<std::string> jobs = printer.waitForJobs(1, kWait);
        ASSERT_EQ(jobs.size(), 1u) << console.output();
        printed = std::filesystem::path(jobs[0]).filename().string();
    }
    ASSERT_TRUE(WaitUntil([&] { return get("/api/status").find("\"held\":1") != std::string::npos; }, kWait))
        << get("/api/status") << console.output();
    // The printed report's line carries the number CUPS gave its job (the backend names the file after
    // it): in the log, the API, the job pages and tyx --status.
    ASSERT_EQ(printed.rfind("job-", 0), 0u) << printed;
    const std::string printerJob = printed.substr(4);
    ASSERT_GT(std::stoi(printerJob), 0);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return get("/api/jobs?result=printed").find("\"printer_job\":" + printerJob + "}") !=
                   std::string::npos;
        },
        kWait))
        << get("/api/jobs?result=printed");
    const std::optional<std::string> log = ReadFileBytes(console.queue().file("tyx-jobs.log"));
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("\tprinted\tgood.TYX\tfolder\t" + std::string(CupsQueue::kName) + "\t1\t\t" +
                        printerJob + "\n"),
              std::string::npos)
        << *log;
    EXPECT_NE(get("/jobs").find("<td>" + std::string(CupsQueue::kName) + " (job " + printerJob + ")</td>"),
              std::string::npos);

    const std::string held = get("/api/held");
    EXPECT_NE(held.find("\"name\":\"<img src=x onerror=alert(1)>\\\"'.TY\""), std::string::npos) << held;
    EXPECT_NE(held.find("NO_SUCH_PRINTER"), std::string::npos) << held;
    const std::string page = get("/");
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;&quot;&#39;.TY"), std::string::npos) << page;
    EXPECT_EQ(page.find("<img"), std::string::npos);
    // As a browser reads the page: the name is text, no element.
    const std::string dom =
        RunProgram({"chromium", "--headless", "--no-sandbox", "--disable-gpu", "--dump-dom", url("/")})
            .output;
    EXPECT_NE(dom.find("&lt;img src=x onerror=alert(1)&gt;\"'.TY"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("<img"), std::string::npos) << dom;
    EXPECT_NE(dom.find("NO_SUCH_PRINTER"), std::string::npos) << dom;
    // The held report's page, with its first page drawn as on screen; nothing outside the listing.
    EXPECT_NE(get("/report?name=" + kHeldInUrl).find("NO_SUCH_PRINTER"), std::string::npos);
    const auto picture = curl({}, "/report.png?name=" + kHeldInUrl);
    EXPECT_EQ(picture.first, "200");
    EXPECT_EQ(picture.second.substr(1, 3), "PNG");
    EXPECT_EQ(curl({}, "/report.png?name=..%2Ftyx-jobs.log").first, "404");
    const std::string metrics = get("/metrics");
    EXPECT_NE(metrics.find("tyx_reports_total{result=\"printed\"} 1\n"), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("tyx_queue_held 1\n"), std::string::npos) << metrics;
    // Read by Prometheus's own parser.
    const std::string metricsFile = console.home().writeBytes("metrics.txt", metrics);
    const ProgramRun parsed = RunProgram({"/usr/bin/python3", "-c",
                                          "import sys\nfrom prometheus_client.parser import "
                                          "text_string_to_metric_families as parse\n"
                                          "print(len(list(parse(open(sys.argv[1]).read()))))",
                                          metricsFile});
    EXPECT_EQ(parsed.exitCode, 0);
    EXPECT_EQ(parsed.output, "10\n");
    const ProgramRun shown = status(console.queue().path());
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_NE(shown.output.find("held 1"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("  " + kHeld + "  "), std::string::npos) << shown.output;
    EXPECT_NE(
        shown.output.find("  good.TYX  " + std::string(CupsQueue::kName) + " (job " + printerJob + ")  "),
        std::string::npos)
        << shown.output;
    EXPECT_EQ(status(console.home().path()).exitCode, 1);

    const std::vector<std::string> release = {"--data-urlencode", "action=release", "--data-urlencode",
                                              "report=" + kHeld};
    EXPECT_EQ(curl({}, "/action").first, "405");
    EXPECT_EQ(curl(release, "/action").first, "403");
    EXPECT_EQ(console.queueFiles(), std::vector<std::string>{kHeld});

    const std::optional<std::string> token = ReadFileBytes(console.home().file("tyx-web.token"));
    ASSERT_TRUE(token);
    std::vector<std::string> authorized = release;
    authorized.insert(authorized.end(), {"-H", "Authorization: Bearer " + token->substr(0, 64)});
    EXPECT_EQ(curl(authorized, "/action").first, "200");
    // Released, it is tried again and held again for its printer; the job log says who released it.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return get("/api/jobs?result=released").find("\"origin\":\"web 127.0.0.1\"") != std::string::npos;
        },
        kWait));
    EXPECT_TRUE(WaitUntil([&] { return console.queueFiles() == std::vector<std::string>{kHeld}; }, kWait));
}

} // namespace
} // namespace tyx::test
