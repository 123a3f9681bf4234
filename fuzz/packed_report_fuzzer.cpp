// A packed report of arbitrary bytes unpacked and its attachment container extracted, as the viewer and
// the console do: nothing may be written outside the report's own folder in the temporary folder, and
// nothing is left there once the report is let go.
#include "fuzz_support.h"
#include "line_zip.h"
#include "report/packed_report.h"
#include "report/unpacked_report.h"
#include "report/work_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

void Fail(const char* what, const std::string& path) {
    std::fprintf(stderr, "%s: %s\n", what, path.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tyx::fuzz::ScratchFolder folder;
    folder.clear();
    const std::string temp = folder.file("temp");
    fs::create_directory(temp);
    const std::string packed = folder.write("packed.tyx", tyx::fuzz::Bytes(data, size));
    tyx::fuzz::LineZip zip;
    tyx::IsPackedReport(packed);
    {
        const tyx::UnpackedReport unpacked = tyx::UnpackIntoOwnFolder(packed, temp, zip);
        if (unpacked.outcome == tyx::UnpackOutcome::Unpacked &&
            (!unpacked.folder || fs::path(unpacked.report).parent_path() != unpacked.folder->path() ||
             fs::path(unpacked.folder->path()).parent_path() != temp))
            Fail("unpacked outside its own folder", unpacked.report);
    }
    if (!fs::is_empty(temp))
        Fail("left behind in the temporary folder", fs::directory_iterator(temp)->path().string());
    if (std::distance(fs::directory_iterator(folder.path()), {}) != 2)
        Fail("a file was written beside the temporary folder", folder.path());
    return 0;
}
