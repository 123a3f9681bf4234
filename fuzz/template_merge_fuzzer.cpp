// A data file and the template it names ("TEMPLATE=template.tyx"), both of arbitrary bytes, merged.
#include "fuzz_support.h"
#include "report/template_merge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tyx::fuzz::ScratchFolder folder;
    folder.clear();
    const auto files = tyx::fuzz::SplitInput(tyx::fuzz::Bytes(data, size), tyx::fuzz::kFileSeparator, 2);
    const std::string dataPath = folder.write("data.tyd", files[0]);
    if (files.size() > 1)
        folder.write("template.tyx", files[1]);
    tyx::MergeTemplate(dataPath, folder.file("merged.tyx"));
    return 0;
}
