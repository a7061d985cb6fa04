// bench/ui_macro_editor_bench.cpp — the macro editor's cost, in headless
// frames (a toolkit context without a window, with the program's fonts).
//
// BM_StepListFrame/flat: one idle frame of the step list of 10,000
// top-level steps; /nested: one Repeat holding 9,999. Items: frames.
// Counters: step_copies, the steps copied per frame (nested ones counted;
// none when rows read their steps in place), and frame_heap_bytes, the
// bytes allocated per frame.
//
// BM_MacroEditorFrame/steps500: one idle frame of the whole editor window
// (header, toolbar, status, the step list and the first step's pane) on a
// 500-step macro; /steps5 the same on 5 steps, the heap baseline, and
// /steps30 on as many steps as fill the list's view: a row in view
// allocates nothing, so all three allocate the same per frame. Items:
// frames; counters as above.
//
// BM_CommandPickerSearch: one keystroke's search of the picker over the
// program's command registry, the control steps included. Items: searches.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>

#include "engine/command_kit/command_registry.h"
#include "engine/engine.h"
#include "model/macros/macro_step.h"
#include "ui/app/app.h"
#include "ui/dialogs/open.h"
#include "ui/macro_editor/editor_open.h"
#include "ui/macro_editor/step_list.h"
#include "ui/macro_editor/step_texts.h"
#include "ui/theme/font_setup.h"
#include "ui/toolkit/context.h"

namespace {
std::atomic<std::uint64_t> g_heap_bytes{0};
}  // namespace

// Counting replacements of the global allocation functions; GCC cannot
// tell that these free what this malloc gave.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_heap_bytes.fetch_add(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace calvix::ui {
namespace {

model::Step set_step(int row) {
    return model::Step(model::StepKind(model::StepKind::Command{
        "cell.set",
        JsonValue(nlohmann::json{{"cell", "B" + std::to_string(row)}, {"input", row}})}));
}

MacroEditorState editor(bool nested) {
    MacroEditorState state;
    if (nested) {
        model::StepKind::Repeat repeat;
        repeat.over = "A1:A9999";
        for (int i = 1; i <= 9'999; ++i) repeat.body.push_back(set_step(i));
        state.macro.steps.emplace_back(model::StepKind(std::move(repeat)));
    } else {
        for (int i = 1; i <= 10'000; ++i) state.macro.steps.push_back(set_step(i));
    }
    state.selection = "1";
    return state;
}

// Runs `frame` three times untimed, then once per iteration, with the heap
// bytes a timed frame allocates as `frame_heap_bytes` and the steps it
// copies as `step_copies`. Items: frames.
template <typename Frame>
void time_frames(benchmark::State& bench, Frame& frame) {
    for (int i = 0; i < 3; ++i) frame();
    const std::uint64_t before = g_heap_bytes.load();
    const std::uint64_t copies_before = model::steps_copied_on_this_thread();
    for (auto _ : bench) frame();
    const auto frames = static_cast<double>(bench.iterations());
    bench.counters["frame_heap_bytes"] = static_cast<double>(g_heap_bytes.load() - before) / frames;
    bench.counters["step_copies"] =
        static_cast<double>(model::steps_copied_on_this_thread() - copies_before) / frames;
    bench.SetItemsProcessed(bench.iterations());
}

void BM_StepListFrame(benchmark::State& bench, bool nested) {
    toolkit::Context context{1440, 900};
    context.install_fonts(theme::setup_fonts(0));
    MacroEditorState state = editor(nested);
    std::vector<StepRow> rows;
    std::vector<StepRowRect> rects;
    const auto frame = [&] {
        context.begin_frame(toolkit::RawInput{});
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({600, 900});
        ImGui::Begin("steps", nullptr, ImGuiWindowFlags_NoDecoration);
        step_list_view(context, state, false, {580, 800}, rows, rects);
        ImGui::End();
        benchmark::DoNotOptimize(context.end_frame());
    };
    time_frames(bench, frame);
}
BENCHMARK_CAPTURE(BM_StepListFrame, flat, false);
BENCHMARK_CAPTURE(BM_StepListFrame, nested, true);

void BM_MacroEditorFrame(benchmark::State& bench, int steps) {
    toolkit::Context context{1440, 900};
    context.install_fonts(theme::setup_fonts(0));
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    engine::new_blank_workbook(*app.engine);
    app.sync_window_state();
    dialogs::install_dialogs(app);
    install_macro_editor(app);
    app.open_dialog_by_name("macroEditor", nlohmann::json::object());
    for (int i = 1; i <= steps; ++i) app.editors.macro_editor->macro.steps.push_back(set_step(i));
    app.editors.macro_editor->selection = "1";
    const auto frame = [&] {
        context.begin_frame(toolkit::RawInput{});
        app.panels.dialog_window(app, context);
        benchmark::DoNotOptimize(context.end_frame());
    };
    time_frames(bench, frame);
    if (!app.dialog || !app.editors.macro_editor) bench.SkipWithError("the editor closed");
}
BENCHMARK_CAPTURE(BM_MacroEditorFrame, steps500, 500);
BENCHMARK_CAPTURE(BM_MacroEditorFrame, steps5, 5);
BENCHMARK_CAPTURE(BM_MacroEditorFrame, steps30, 30);

void BM_CommandPickerSearch(benchmark::State& bench) {
    const engine::CommandRegistry& registry = engine::command_registry();
    const char* queries[] = {"b", "bo", "bol", "bold", "s", "so", "sor", "sort"};
    std::size_t i = 0;
    for (auto _ : bench) {
        auto results = picker_results(registry, queries[i++ % std::size(queries)], false);
        benchmark::DoNotOptimize(results);
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_CommandPickerSearch);

}  // namespace
}  // namespace calvix::ui

// The macro's marks on the grid.
//
// BM_MacroOverlayPaint: one paint of the marks of 100,000 written cells
// (one per row) with the grid at the top of the sheet. Items: paints.
//
// BM_MacroGridMarks: the marks read and indexed from a check reply whose
// footprint lists 100,000 cells. Items: ranges.
#include <imgui_internal.h>

#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/grid/geometry.h"
#include "ui/grid/macro_overlay/macro_overlay.h"

namespace calvix::ui {
namespace {

constexpr std::uint32_t kMarkedRows = 100'000;

void BM_MacroOverlayPaint(benchmark::State& bench) {
    MacroOverlay overlay;
    for (std::uint32_t r = 0; r < kMarkedRows; ++r)
        overlay.cells.push_back({"Sheet1", RangeRef{CellRef{r, 1}, CellRef{r, 1}}});
    index_macro_overlay(overlay);
    const model::Workbook workbook = model::Workbook::new_workbook();
    const model::Sheet& sheet = workbook.sheet(0);
    const grid::GridGeometry geometry =
        grid::GridGeometry::for_sheet(sheet, {0, 0, 1440, 800}, 0, 0);
    ImDrawListSharedData shared;
    ImDrawList painter(&shared);
    for (auto _ : bench) {
        painter._ResetForNewFrame();
        painter.PushClipRect(ImVec2(geometry.cells.x0, geometry.cells.y0),
                             ImVec2(geometry.cells.x1, geometry.cells.y1));
        paint_macro_overlay(painter, geometry, sheet, overlay, 0, 60);
        benchmark::DoNotOptimize(painter.VtxBuffer.Data);
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_MacroOverlayPaint);

void BM_MacroGridMarks(benchmark::State& bench) {
    nlohmann::json cells = nlohmann::json::array();
    for (std::uint32_t r = 1; r <= kMarkedRows; ++r) cells.push_back("B" + std::to_string(r));
    const nlohmann::json check{
        {"footprint",
         {{"sheets", nlohmann::json::array({{{"sheet", "Sheet1"}, {"cells", cells}}})}}}};
    for (auto _ : bench) {
        std::optional<MacroOverlay> overlay = build_macro_overlay(&check, nullptr, "Sheet1");
        benchmark::DoNotOptimize(overlay);
    }
    bench.SetItemsProcessed(bench.iterations() * kMarkedRows);
}
BENCHMARK(BM_MacroGridMarks);

}  // namespace
}  // namespace calvix::ui

BENCHMARK_MAIN();
