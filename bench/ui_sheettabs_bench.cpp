// bench/ui_sheettabs_bench.cpp — the sheet tab bar row of a workbook with
// 1,000 sheets, drawn headless: one toolkit frame per iteration (begin, the
// row inside a full-window panel, end), no window and no graphics.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app/app.h"
#include "ui/sheet_tabs/sheet_tab_bar.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {
namespace {

// Times the sheet tab bar by calling one frame lambda per iteration on a context, an App and a
// workbook that live for the whole run. The sheets are added and the active one is chosen before
// any frame, so the loop measures drawing alone.
void BM_SheetTabBar(benchmark::State& state) {
    toolkit::Context context(1440, 900);
    App app(std::make_unique<engine::Engine>(), HostHooks{});
    engine::new_blank_workbook(*app.engine);
    app.sync_window_state();
    {
        engine::Document& doc = **app.engine->active_document();
        model::Workbook& wb = doc.workbook_mut();
        // Adds 999 sheets, Sheet2 to Sheet1000, to the blank workbook; a refused sheet marks the
        // run as an error, since the count would then be short.
        for (int i = 2; i <= 1000; ++i)
            if (!wb.add_sheet("Sheet" + std::to_string(i))) state.SkipWithError("add_sheet");
        // Set after the loop, once the sheets exist, and well inside the row, so the active tab is
        // at neither end.
        doc.set_active_sheet(500);
    }
    const theme::Palette palette = theme::Palette::light();
    double time = 0;
    const auto frame = [&] {
        toolkit::RawInput input;
        // Simulated time, a sixtieth of a second per frame.
        time += 1.0 / 60.0;
        input.time = time;
        context.begin_frame(std::move(input));
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1440, 900));
        ImGui::Begin("sheet_tabs", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        sheet_tab_bar_row(context, palette, app);
        ImGui::End();
        benchmark::DoNotOptimize(context.end_frame());
    };
    // One untimed frame takes the first-use work.
    frame();
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SheetTabBar);

}  // namespace
}  // namespace calvix::ui

BENCHMARK_MAIN();
