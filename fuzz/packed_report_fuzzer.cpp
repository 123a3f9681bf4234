// A packed report of arbitrary bytes unpacked and its attachment container extracted, as the viewer and
// the console do: nothing may be written outside the temporary folder.
#include "fakes/scripted_dialogs.h"
#include "fuzz_support.h"
#include "line_zip.h"
#include "report/attachment_container.h"
#include "report/packed_report.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tyx::fuzz::ScratchFolder folder;
    folder.clear();
    const std::string temp = folder.file("temp");
    fs::create_directory(temp);
    const std::string packed = folder.write("packed.tyx", tyx::fuzz::Bytes(data, size));
    tyx::fuzz::LineZip zip;
    tyx::test::ScriptedDialogs dialogs;
    tyx::IsPackedReport(packed);
    if (const auto container = tyx::UnpackReport(packed, temp, zip, dialogs)) {
        if (fs::path(*container).parent_path() != temp) {
            std::fprintf(stderr, "unpacked outside the temporary folder: %s\n", container->c_str());
            std::abort();
        }
        tyx::ExtractContainer(*container, temp);
    }
    if (std::distance(fs::directory_iterator(folder.path()), {}) != 2) {
        std::fprintf(stderr, "a file was written beside the temporary folder\n");
        std::abort();
    }
    return 0;
}
