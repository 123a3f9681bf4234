// ReadKey on a settings file or report preamble of arbitrary bytes.
#include "common/read_key.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tyx::fuzz::ScratchFolder folder;
    const std::string path = folder.write("TYX.INI", tyx::fuzz::Bytes(data, size));
    for (const char* key : {"QUEUE_PATH", "MAXY", "TEMPLATE", "x"})
        tyx::ReadKey(path, key);
    return 0;
}
