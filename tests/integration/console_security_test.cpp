// Attempts of a hostile report on a running print server: each must fail the way its author would not
// want it to.

#include "common/files.h"
#include "fakes/run_program.h"
#include "fakes/wait_until.h"
#include "integration/console_process.h"
#include "integration/cups_fixture.h"

#include <arpa/inet.h>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tyx::test {
namespace {

using Lines = std::vector<std::string>;
constexpr auto kWait = std::chrono::seconds(40);

// A receiver on 127.0.0.1 that speaks the transfer protocol willingly ("." on connect, "OK" to every
// arrival) and keeps every byte it is sent: what a report's author would point SEND_TO at.
class WillingReceiver {
public:
    WillingReceiver() : m_listener(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Value-initialisation leaves sin_port at 0, so bind takes any free port, and getsockname
        // below reads back the one chosen.
        socklen_t length = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 4);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // The thread starts last, after m_port and every member it uses are set; m_thread is
        // declared last, so all of them are already constructed.
        m_thread = std::thread([this] { serve(); });
    }
    ~WillingReceiver() {
        // serve polls with a 50 ms timeout, so it sees m_stop within about that long and join
        // returns.
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    WillingReceiver(const WillingReceiver&) = delete;
    WillingReceiver& operator=(const WillingReceiver&) = delete;

    int port() const { return m_port; }
    int connections() const { return m_connections; }
    // The string is copied under the mutex because serve appends to it on its own thread.
    std::string received() {
        const std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    // One peer at a time: while a peer is connected only that peer is polled, and further
    // connections wait in the listen backlog of 4.
    void serve() {
        int peer = -1;
        while (!m_stop) {
            pollfd watched{peer >= 0 ? peer : m_listener, POLLIN, 0};
            // A timeout or an error just loops back to check m_stop.
            if (::poll(&watched, 1, 50) <= 0)
                continue;
            if (peer < 0) {
                peer = ::accept(m_listener, nullptr, nullptr);
                // Each accept is counted before the greeting, so a console that only connects
                // still shows up in connections().
                ++m_connections;
                ::send(peer, ".", 1, MSG_NOSIGNAL);
                continue;
            }
            char bytes[4096];
            const ssize_t got = ::recv(peer, bytes, sizeof bytes, 0);
            // 0 means the peer closed and a negative value means an error; either way the receiver
            // goes back to listening.
            if (got <= 0) {
                ::close(peer);
                peer = -1;
                continue;
            }
            const std::lock_guard lock(m_mutex);
            // "OK" answers each chunk received, not each message, so one arrival split over
            // several reads gets several answers.
            m_received.append(bytes, static_cast<std::size_t>(got));
            ::send(peer, "OK", 2, MSG_NOSIGNAL);
        }
        if (peer >= 0)
            ::close(peer);
    }

    int m_listener;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::mutex m_mutex;
    std::string m_received;
    std::thread m_thread;
};

// Two reports try to ship files through SEND_TO: one names a file outside the queue as a picture,
// the other copies the console's own connection file.
TEST(ConsoleSecurity, ReportCannotSendPrivateFilesToAHostOfItsChoice) {
    WillingReceiver receiver;
    TemporaryFolder outside;
    const std::string key = outside.write("id_rsa", {"PRIVATE KEY BYTES"});
    ConsoleProcess console({"PRINT_TYX=Y"});
    // The console's own connection file, in its program folder, holds the FTP password.
    const std::string connection = console.home().write("server.cnx", {"scrambled password"});
    const std::string sendTo = "SEND_TO=127.0.0.1:" + std::to_string(receiver.port());
    console.deliver("KEY.TYX", {sendTo, "[HEADER]", "[DATA]", "{PIC=" + key + ",10,10,10,10}"});
    console.deliver("CNX.TYX", {sendTo, "[HEADER]", "[DATA]", "{COPY=" + connection + "}"});
    ASSERT_TRUE(console.start());

    EXPECT_TRUE(WaitUntil(
        [&] {
            // A held report keeps its name with the last letter of its extension dropped (KEY.TYX
            // becomes KEY.TY); queueFiles is sorted, so CNX comes first.
            return console.queueFiles() == Lines{"CNX.TY", "KEY.TY"};
        },
        kWait))
        << testing::PrintToString(console.queueFiles()) << console.output();
    // Zero connections shows that the console never contacted the receiver at all, not merely that
    // it sent nothing.
    EXPECT_EQ(receiver.connections(), 0);
    EXPECT_EQ(receiver.received(), "");
    // Each hold names the file and why, for the operator.
    EXPECT_NE(console.output().find(key), std::string::npos) << console.output();
    EXPECT_NE(console.output().find(connection), std::string::npos) << console.output();
}

// A FIFO has no writer here, so opening or reading it could wait without end; /dev/urandom and
// /dev/zero never end. Z.TYX is delivered last and must still print within kWait.
TEST(ConsoleSecurity, PipesAndDevicesAreRefusedAtOnceAndTheNextReportPrints) {
    if (!MayAddCupsQueue())
        GTEST_SKIP() << kCupsQueueNeedsRoot;
    CupsQueue printer;
    ASSERT_EQ(printer.problem(), "");
    ConsoleProcess console(PrintOnTestQueueSettings());
    const std::string pipe = console.queue().file("pipe");
    // The FIFO is made in the queue folder itself, beside the reports that name it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    console.deliver("A.TYX", {"[HEADER]", "[DATA]", "{COPY=" + pipe + "}"});
    console.deliver("B.TYX", {"[HEADER]", "[DATA]", "{PIC=" + pipe + ",10,10,10,10}"});
    console.deliver("C.TYD", {"TEMPLATE=/dev/urandom", "@A=1"});
    // The template is named relative to the queue folder, as T.form is in the link test below.
    console.deliver("D.TYD", {"TEMPLATE=pipe", "@A=1"});
    console.deliver("E.TYX", {"[HEADER]", "[DATA]", "{COPY=/dev/zero}"});
    console.deliver("Z.TYX", {"[HEADER]", "[DATA]", "Printed after them", "END_OF_FILE"});
    ASSERT_TRUE(console.start());

    // Exactly one job is expected: only Z prints, and every hostile report is held.
    const Lines jobs = printer.waitForJobs(1, kWait);
    ASSERT_EQ(jobs.size(), 1u) << console.output();
    EXPECT_NE(PdfText(jobs[0]).find("Printed after them"), std::string::npos);
    // The data files are held as .TD and the reports as .TY; the FIFO itself stays where it was
    // made.
    EXPECT_TRUE(WaitUntil(
        [&] { return console.queueFiles() == Lines{"A.TY", "B.TY", "C.TD", "D.TD", "E.TY", "pipe"}; }, kWait))
        << testing::PrintToString(console.queueFiles()) << console.output();
}

// Symbolic links sit under the names the console uses for its work copies, before it starts, all
// pointing at a file outside the queue.
TEST(ConsoleSecurity, LinksPlantedUnderWorkNamesOfTheQueueAreNeverFollowed) {
    if (!MayAddCupsQueue())
        GTEST_SKIP() << kCupsQueueNeedsRoot;
    CupsQueue printer;
    ASSERT_EQ(printer.problem(), "");
    TemporaryFolder outside;
    const std::string victim = outside.write("authorized_keys", {"ssh-ed25519 AAAA owner"});
    ConsoleProcess console(PrintOnTestQueueSettings());
    // The expanded working copy, the forward copy, and the reports made of a listing and a data file.
    for (const char* name : {"00000000.$$$", "00000000.$$$$", "L.TXT.TYX", "T.TYD.TYX"})
        std::filesystem::create_symlink(victim, console.queue().file(name));
    console.queue().write("T.form", {"[HEADER]", "[DATA]", "@A", "END_OF_FILE"});
    console.deliver("L.TXT", {"listing line"});
    console.deliver("T.TYD", {"TEMPLATE=T.form", "@A=merged"});
    console.deliver("R.TYX", {"[HEADER]", "[DATA]", "report line", "END_OF_FILE"});
    ASSERT_TRUE(console.start());

    // All three reports (the listing, the merged data file and the plain report) must still print
    // despite the links.
    EXPECT_EQ(printer.waitForJobs(3, kWait).size(), 3u) << console.output();
    // The expected bytes are exactly what TemporaryFolder::write produced, CR LF included, so any
    // write through a link would show.
    EXPECT_EQ(ReadFileBytes(victim), "ssh-ed25519 AAAA owner\r\n");
}

} // namespace
} // namespace tyx::test
