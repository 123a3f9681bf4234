// A report of arbitrary bytes loaded as the viewer loads it (a packed report or attachment container is
// unpacked first), measured to its end, and every page drawn on the screen and on paper.
#include "common/settings.h"
#include "fakes/fixed_clock.h"
#include "fakes/recording_shell.h"
#include "fakes/recording_surface.h"
#include "fakes/scripted_dialogs.h"
#include "fuzz_support.h"
#include "language/report_problem.h"
#include "line_zip.h"
#include "render/executed_list.h"
#include "render/printer_renderer.h"
#include "render/render_context.h"
#include "render/screen_renderer.h"
#include "report/input_preparation.h"
#include "report/report_document.h"

using namespace tyx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder folder;
    folder.clear();
    const std::string path = folder.write("report.tyx", fuzz::Bytes(data, size));

    test::FixedClock clock;
    test::ScriptedDialogs dialogs;
    test::RecordingShell shell;
    ProblemReporter problems(dialogs);
    ExecutedList executed;
    IncludeDelimiters includes;
    const Settings settings;
    fuzz::LineZip zip;
    const InputPreparation preparation{settings, folder.path(), clock, dialogs, zip};
    ReportDocument document(clock, folder.path());
    if (!document.load({path}, includes, problems, ReportInputHooks(preparation, problems)).loaded())
        return 0;

    RenderContext context(problems, shell, clock, executed);
    context.delimiters = document.header().delimiters();
    context.variables = &document.variables();
    context.barWidth = document.header().barWidth;
    context.topMargin = document.header().topMargin;
    context.unpackedDirectory = document.unpackedDirectory();
    context.reportDirectory = folder.path();
    context.renderState = document.header().startingRenderState();
    test::RecordingSurface screen;
    test::RecordingSurface paper;
    ScreenRenderer screenRenderer(screen, context.renderState, context);
    PrinterRenderer printerRenderer(paper, context.renderState, context);
    // Measured to the end first, then every page drawn as the viewer draws it and as a print job does.
    const int pages = document.locateLastPage(context.renderState);
    for (int page = 1; page <= pages; ++page) {
        context.pageNumber = page;
        document.renderPage(page, screenRenderer);
        document.renderPage(page, printerRenderer, context.topMargin);
    }
    return 0;
}
