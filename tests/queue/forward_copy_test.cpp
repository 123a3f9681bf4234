/*
 * Tests forwarding a queued report to another host. ForwardLine cuts a picture group's path down
 * to its bare name and collects the path as written. PrepareForward builds a job that lists those
 * pictures and then the report, and it writes the report's copy with CRLF line ends, a FORWARDED
 * count on the first line, and no SEND_TO line. TimesForwarded reads that count back.
 */
#include "common/files.h"
#include "fakes/test_support.h"
#include "queue/forward_copy.h"

#include <gtest/gtest.h>

namespace tyx {
namespace {

TEST(ForwardCopy, PicturePathsTravelAsBareNames) {
    const struct {
        const char* line;
        const char* forwarded;
        const char* picture;
    } cases[] = {
        {"{PIC=C:\\img\\logo.png,0,0,10,10}", "{PIC=logo.png,0,0,10,10}", "C:\\img\\logo.png"},
        {"{pic=/srv/pics/a.png,0,0,1,1;B=N}x", "{pic=a.png,0,0,1,1;B=N}x", "/srv/pics/a.png"},
        // Only a group that begins with PIC is looked at.
        {"{B=Y;PIC=/srv/a.png,0,0,1,1}", "{B=Y;PIC=/srv/a.png,0,0,1,1}", ""},
        {"{PIC=b.png}", "{PIC=b.png}", "b.png"},
        {"No picture here", "No picture here", ""},
    };
    for (const auto& c : cases) {
        // A fresh list for each line, so a picture from one case cannot show up in the next.
        std::vector<std::string> pictures;
        EXPECT_EQ(ForwardLine(c.line, '{', pictures), c.forwarded) << c.line;
        // Only the first picture collected is compared, and an empty list is compared as "".
        EXPECT_EQ(pictures.empty() ? "" : pictures.front(), c.picture) << c.line;
    }
}

TEST(ForwardCopy, ReportTravelsLastWithoutItsSendToAsACopyOfTheConsolesOwn) {
    test::TemporaryFolder queue;
    test::TemporaryFolder own;
    queue.writeBytes("X.LST.TYX", "SEND_TO=host2\r\n");
    const auto working =
        queue.write("00000000.$$$", {"SEND_TO=host2", "[HEADER]", "[DATA]", "{PIC=/p/one.png,0,0,1,1}",
                                     "{PIC=two.png,0,0,1,1}", "END_OF_FILE"});
    // The report's name, its working file, the host and the console's own folder go in, and the
    // queue folder and group opener come after them.
    const auto job = PrepareForward({"X.LST.TYX", working, "host2", own.path()}, queue.path(), '{').job;
    ASSERT_TRUE(job);
    // Pictures come in the order they appear, as written in the report, path and all, and the
    // report's own name comes last.
    EXPECT_EQ(job->forwardList, (std::vector<std::string>{"/p/one.png", "two.png", "X.LST.TYX"}));
    EXPECT_EQ(job->releasedName, "X.LST");
    EXPECT_EQ(job->host, "host2");
    // The copy goes into the console's own folder, under the report's name with .$$$$ added.
    EXPECT_EQ(job->reportCopy, own.file("X.LST.TYX.$$$$"));
    EXPECT_EQ(ReadFileBytes(queue.file("X.LST.TYX")), "SEND_TO=host2\r\n"); // left as it came
    // The working file had no count, so the copy starts at FORWARDED=1; its SEND_TO line is gone
    // and only the path-bearing picture changes.
    EXPECT_EQ(ReadFileBytes(job->reportCopy),
              "FORWARDED=1\r\n[HEADER]\r\n[DATA]\r\n{PIC=one.png,0,0,1,1}\r\n{PIC=two.png,0,0,1,1}\r\n"
              "END_OF_FILE\r\n");
}

// A SEND_TO line the header reader takes, blanks before it or not, never travels: the other console
// would send the report on. Each forward counts, and the count travels.
TEST(ForwardCopy, NoSendToTravelsAndTheForwardsAreCounted) {
    test::TemporaryFolder queue;
    queue.writeBytes("R.TYX", "x");
    const auto working = queue.write("00000000.$$$", {"  send_to = host2", " SEND_TO=host2", "FORWARDED=3",
                                                      "SEND_TOOLS=kept", "[HEADER]", "[DATA]", "text"});
    // The count is read from the working file as it stands.
    EXPECT_EQ(TimesForwarded(working), 3);
    const auto job = PrepareForward({"R.TYX", working, "host2", queue.path()}, queue.path(), '{').job;
    ASSERT_TRUE(job);
    // Of the lines that look like SEND_TO, only " SEND_TO=host2" is dropped, while the lowercase
    // one with spaces around its = and SEND_TOOLS both stay; the count goes from 3 to 4 and moves
    // to the first line.
    EXPECT_EQ(ReadFileBytes(job->reportCopy),
              "FORWARDED=4\r\n  send_to = host2\r\nSEND_TOOLS=kept\r\n[HEADER]\r\n[DATA]\r\ntext\r\n");
    EXPECT_EQ(TimesForwarded(job->reportCopy), 4);
}

} // namespace
} // namespace tyx
