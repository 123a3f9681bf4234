// SplitCommandGroup and ParseCommand on arbitrary groups; the first two bytes choose the delimiters.
#include "fuzz_support.h"
#include "language/command_group.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const tyx::Delimiters delimiters{static_cast<char>(data[0]), static_cast<char>(data[1])};
    for (const std::string& command :
         tyx::SplitCommandGroup(tyx::fuzz::Bytes(data + 2, size - 2), delimiters))
        tyx::ParseCommand(command);
    return 0;
}
