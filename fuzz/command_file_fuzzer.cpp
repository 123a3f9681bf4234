// A command file of arbitrary bytes run on a queue folder that holds a held and a released report.
#include "common/settings.h"
#include "fuzz_support.h"
#include "queue/command_file.h"
#include "queue/queue_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tyx::fuzz::ScratchFolder folder;
    folder.clear();
    folder.write("held.TY", "[HEADER]\n[DATA]\n");
    folder.write("released.TYX", "[HEADER]\n[DATA]\n");
    folder.write("RUN.CMD", tyx::fuzz::Bytes(data, size));
    tyx::QueueDirectory queue(folder.path(), tyx::ListedTypes::fromSettings(tyx::Settings{}));
    tyx::RunCommandFile("RUN.CMD", queue, {[] {}, [] {}, [] {}});
    return 0;
}
