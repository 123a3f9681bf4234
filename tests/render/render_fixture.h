#pragma once

#include "common/language.h"
#include "fakes/fixed_clock.h"
#include "fakes/recording_shell.h"
#include "fakes/recording_surface.h"
#include "fakes/scripted_dialogs.h"
#include "language/render_state.h"
#include "language/report_problem.h"
#include "language/variable_table.h"
#include "render/executed_list.h"
#include "render/printer_renderer.h"
#include "render/render_context.h"
#include "render/screen_renderer.h"

#include <string>
#include <vector>

namespace tyx::test {

// A renderer (screen or printer) on a recording surface (arial 10 pt: 100 twips a byte, 200 a line)
// with every outside service faked. Messages read "<N>" so that tests see which message was used.
template <class Renderer> struct BasicRenderFixture {
    BasicRenderFixture() {
        for (const int number : {0, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 274})
            ProcessLanguage().set(number, "<" + std::to_string(number) + ">");
        context.variables = &variables;
        context.unpackedDirectory = "/tmp/tyx-pictures";
        renderer.beginPage(1);
    }

    void render(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            renderer.renderLine(line);
    }

    // The report problems asked about, without the closing question (Msg::WantToStopShowingReport).
    std::vector<std::string> problemTexts() const {
        std::vector<std::string> texts;
        for (const auto& shown : dialogs.shown)
            if (shown.question)
                texts.push_back(shown.text.substr(0, shown.text.size() - std::string("\n\n<208>").size()));
        return texts;
    }

    // The failure boxes shown.
    std::vector<std::string> failureTexts() const {
        std::vector<std::string> texts;
        for (const auto& shown : dialogs.shown)
            if (!shown.question)
                texts.push_back(shown.text);
        return texts;
    }

    ScriptedDialogs dialogs;
    ProblemReporter problems{dialogs};
    RecordingShell shell;
    FixedClock clock; // 2026-03-14 09:05:03
    ExecutedList executed;
    VariableTable variables;
    RenderState state;
    RenderContext context{problems, shell, clock, executed};
    RecordingSurface surface;
    Renderer renderer{surface, state, context};
};

using RenderFixture = BasicRenderFixture<ScreenRenderer>;
using PrinterRenderFixture = BasicRenderFixture<PrinterRenderer>;

} // namespace tyx::test
