// A conversion table and a report, both of arbitrary bytes: the report rewritten through the table.
#include "fakes/scripted_dialogs.h"
#include "fuzz_support.h"
#include "language/report_problem.h"
#include "report/conversion_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tyx::fuzz::ScratchFolder folder;
    folder.clear();
    const auto files = tyx::fuzz::SplitInput(tyx::fuzz::Bytes(data, size), tyx::fuzz::kFileSeparator, 2);
    const std::string tablePath = folder.write("TABLE.cnv", files[0]);
    const std::string reportPath = folder.write("report.tyx", files.size() > 1 ? files[1] : "");
    tyx::test::ScriptedDialogs dialogs;
    tyx::ProblemReporter problems(dialogs);
    tyx::ApplyConversion(reportPath, tablePath, problems);
    return 0;
}
