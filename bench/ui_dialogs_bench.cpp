// bench/ui_dialogs_bench.cpp — the dialog framework's cost, in headless
// frames (a toolkit context without a window, with the program's fonts).
//
// BM_OpenDialog/catalogue: every catalogue name in turn opened on a blank
// workbook (those this version does not draw put up their message).
// Items: openings.
//
// BM_FormFrame: one frame of Protect Sheet's 13 rows and its OK and Cancel
// row. Items: frames.
//
// BM_JournalFrame: one frame of the action journal over 100,000 entries
// (only the rows in view are built). Items: frames.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <memory>

#include "engine/engine.h"
#include "engine/journal.h"
#include "ui/app/app.h"
#include "ui/dialogs/info.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/window.h"
#include "ui/theme/font_setup.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {
namespace {

struct Headless {
    toolkit::Context context{1440, 900};
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    Headless() {
        context.install_fonts(theme::setup_fonts(0));
        engine::new_blank_workbook(*app.engine);
        app.sync_window_state();
        dialogs::install_dialogs(app);
        frame([] {});
    }
    template <class Draw>
    void frame(Draw draw) {
        context.begin_frame(toolkit::RawInput{});
        draw();
        benchmark::DoNotOptimize(context.end_frame());
    }
};

void BM_OpenDialog(benchmark::State& state) {
    Headless h;
    const auto names = dialogs::catalogue_names();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string name(names[i++ % names.size()]);
        auto d = dialogs::open_dialog(h.app, name, Json::object());
        benchmark::DoNotOptimize(d);
        h.app.message_box.reset();
        h.app.task_pane.reset();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenDialog)->Name("BM_OpenDialog/catalogue");

void BM_FormFrame(benchmark::State& state) {
    Headless h;
    h.app.open_dialog_by_name("protectSheet", {});
    for (auto _ : state)
        h.frame([&] {
            ImGui::SetNextWindowSize(ImVec2(dialogs::kDialogWidth, 0));
            ImGui::Begin("Protect Sheet###dialog", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
            dialogs::form_rows(*h.app.dialog, 0);
            dialogs::FormOutcome outcome;
            dialogs::dialog_button_row(h.context, 0, outcome, false);
            ImGui::End();
        });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormFrame);

void BM_JournalFrame(benchmark::State& state) {
    Headless h;
    for (int i = 0; i < 100000; ++i)
        h.app.engine->journal.add("cell.set", JsonValue(Json{{"cell", "A1"}, {"input", i}}), 0);
    h.app.open_dialog_by_name("journal", {});
    for (auto _ : state) h.frame([&] { dialogs::info_dialog_window(h.app, h.context); });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JournalFrame);

}  // namespace
}  // namespace calvix::ui

BENCHMARK_MAIN();
