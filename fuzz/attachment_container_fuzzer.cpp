// An attachment container of arbitrary bytes listed and extracted: every member lands inside the target
// folder, and exactly the members listed are written.
#include "fuzz_support.h"
#include "report/attachment_container.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The folder is created once per process and emptied before each input.
    static const tyx::fuzz::ScratchFolder folder;
    folder.clear();
    const std::string container = folder.write("container.tyx", tyx::fuzz::Bytes(data, size));
    const std::string directory = folder.file("out");
    fs::create_directory(directory);
    // The result is not used; the call only runs the check on arbitrary bytes.
    tyx::IsAttachmentContainer(container);
    const auto members = tyx::ListContainer(container);
    const auto written = tyx::ExtractContainer(container, directory).paths;
    for (const std::string& path : written) {
        // The parent must equal the output folder exactly, so a member written into a subfolder
        // also aborts.
        if (fs::path(path).parent_path() != directory || !fs::is_regular_file(path)) {
            std::fprintf(stderr, "member written outside the folder or missing: %s\n", path.c_str());
            std::abort();
        }
    }
    // The scratch folder must hold only container.tyx and out, so any write beside them is caught
    // as well.
    if (written.size() != members.size() || std::distance(fs::directory_iterator(folder.path()), {}) != 2) {
        std::fprintf(stderr, "%zu members listed, %zu written\n", members.size(), written.size());
        std::abort();
    }
    return 0;
}
