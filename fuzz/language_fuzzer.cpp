// A language file of arbitrary bytes loaded as both programs load theirs.
#include "common/language.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tyx::fuzz::ScratchFolder folder;
    static const std::string key = tyx::LanguageKey();
    const std::string path = folder.write("TYX.LNG", tyx::fuzz::Bytes(data, size));
    for (const int highest : {tyx::kTyxMessageCount, tyx::kConnectMessageCount}) {
        tyx::LanguageTable table;
        if (table.load(path, key, highest))
            table.message(highest);
    }
    return 0;
}
