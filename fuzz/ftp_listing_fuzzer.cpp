// One FTP poll on a server whose directory listing is arbitrary bytes. Every listed name that is fetched
// serves a short text with mixed line ends, so downloads, deletions and line-end repairs all run. After
// the poll every file is a complete download inside the queue folder (no ".part" is left, checked when
// no listed name ends so itself).
#include "common/text.h"
#include "connect/connection_file.h"
#include "fakes/fake_ftp_client.h"
#include "fakes/manual_timer.h"
#include "fakes/scripted_dialogs.h"
#include "fuzz_support.h"
#include "transfer/ftp_poller.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tyx::fuzz::ScratchFolder folder;
    folder.clear();
    tyx::test::FakeFtpClient client;
    tyx::test::ManualTimer pollTimer;
    tyx::test::ManualTimer transferTimer;
    tyx::test::ScriptedDialogs dialogs;
    tyx::FtpPoller poller(client, pollTimer, transferTimer, folder.path(), dialogs, {});
    poller.setConnection({"127.0.0.1", "user", "pass", "/in"});
    // The listing is the input as the server sends it (the fake ends each listed line with CR LF).
    client.extraListing = {std::string(tyx::fuzz::Bytes(data, size))};
    const bool namesOwnPart = tyx::ToUpper(client.extraListing.front()).find(".PART") != std::string::npos;

    poller.pollNow();
    while (client.pending() || transferTimer.fire()) {
        // A file asked for exists on the server by the time its download completes.
        for (const std::string& operation : client.log)
            if (operation.rfind("GET ", 0) == 0)
                client.files.try_emplace(operation.substr(4), "line 1\rline 2\nline 3\r\n");
        if (client.pending())
            client.completeNext();
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || (!namesOwnPart && tyx::EndsWithNoCase(name, ".part"))) {
            std::fprintf(stderr, "left in the queue folder: %s\n", name.c_str());
            std::abort();
        }
    }
    return 0;
}
