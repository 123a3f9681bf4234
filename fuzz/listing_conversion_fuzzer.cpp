// A plain text listing of arbitrary bytes converted into a report.
#include "fakes/scripted_dialogs.h"
#include "fuzz_support.h"
#include "report/listing_conversion.h"

// The settings are fixed, so only the listing's bytes change from one run to the next; the
// conversion's result is ignored, since a run only has to end without a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tyx::fuzz::ScratchFolder folder;
    const std::string source = folder.write("listing.txt", tyx::fuzz::Bytes(data, size));
    const tyx::ListingSettings settings{"", "", "LANDSCAPE", "12240", "15840", "courier new", "9"};
    tyx::test::ScriptedDialogs dialogs;
    tyx::ConvertListing(source, folder.file("listing.tyx"), settings, dialogs);
    return 0;
}
