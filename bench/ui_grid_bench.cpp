// bench/ui_grid_bench.cpp — one frame of the grid view in a toolkit context
// without a window or renderer (begin the frame, the grid, end the frame
// into draw lists), on a sheet of 1,000,000 rows × 20 columns of numbers
// under "#,##0.00", "0.0%", "d-mmm-yy" and General, with the grid area
// 1,100 × 1,000 points at 100 % (62 rows × 21 columns). Variants: the top
// of the sheet and row 1,000,000; "sparklines": the top of a second sheet
// whose cells A1:T50 hold 1,000 sparklines (line, column and win/loss in
// turn, every other line with markers), each of 12 numbers of its row in
// columns BI:BT, out of view. Items: frames.
//
// Counter frame_heap_bytes: the bytes allocated through operator new during
// one frame (bench/live_heap.h), averaged over the frames.
//
// BM_StatusBarFrame: one frame of the status bar panel alone on the same
// sheet with columns A:T selected, the selection and the sheet unchanged
// between frames (the statistics are worked out once, before timing).
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "bench/live_heap.h"
#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/objects/sparkline.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app/app.h"
#include "ui/app/frame.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/tabs_context.h"
#include "ui/grid/show.h"
#include "ui/grid/tests/app_grid.h"
#include "ui/grid/tests/app_tabs.h"
#include "ui/status_bar/status_bar_panel.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid {
namespace {

constexpr std::uint32_t kRows = 1000000;
constexpr std::uint32_t kCols = 20;
constexpr float kGridWidth = 1100;
constexpr float kGridHeight = 1000;
constexpr float kScrollbar = 14;
constexpr std::uint32_t kSparklineRows = 50;
constexpr std::uint32_t kSparklineCols = 20;
constexpr std::uint32_t kSparklineDataCol = 60;  // BI
constexpr std::uint32_t kSparklinePoints = 12;

// The App with the big sheet, made once for both variants.
struct Fixture {
    toolkit::Context context{kGridWidth + kScrollbar + 40, kGridHeight + 40};
    App app{std::make_unique<engine::Engine>(), HostHooks{}};

    Fixture() {
        // As the program's OpenGL 3 renderer does: a frame of more than 65,536
        // vertices (1,000 sparklines) is drawn in several index ranges.
        ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        engine::new_blank_workbook(*app.engine);
        // Two frames put the program's fonts in force.
        run_frame(app, context, {});
        run_frame(app, context, {});
        auto doc = app.engine->active_document();
        model::Workbook& wb = (*doc)->workbook_mut();
        constexpr std::string_view kFormats[] = {"#,##0.00", "0.0%", "d-mmm-yy", "General"};
        std::uint32_t styles[4];
        for (int i = 0; i < 4; ++i) styles[i] = wb.styles.write().with_num_fmt_text(0, kFormats[i]);
        model::Sheet& sheet = wb.sheet_mut((*doc)->active_sheet());
        for (std::uint32_t c = 0; c < kCols; ++c) sheet.cols.write()[c].style = styles[c % 4];
        for (std::uint32_t r = 0; r < kRows; ++r)
            for (std::uint32_t c = 0; c < kCols; ++c)
                (void)sheet.set_value(r, c, Value::number(r * 0.37 + c * 1000.25 + 40000));
        add_sparkline_sheet();
        (*doc)->set_active_sheet(0);
    }

    void add_sparkline_sheet() {
        (void)engine::run_command_text(*app.engine, engine::command_ids::kHomeInsertSheet,
                                       nlohmann::json::object());
        auto doc = app.engine->active_document();
        model::Workbook& wb = (*doc)->workbook_mut();
        model::Sheet& sheet = wb.sheet_mut(1);
        auto& lines = sheet.sparklines.write();
        constexpr model::SparklineKind kKinds[] = {model::SparklineKind::Line,
                                                   model::SparklineKind::Column,
                                                   model::SparklineKind::WinLoss};
        for (std::uint32_t r = 0; r < kSparklineRows; ++r) {
            for (std::uint32_t i = 0; i < kSparklinePoints; ++i)
                (void)sheet.set_value(r, kSparklineDataCol + i,
                                      Value::number(((r * 7 + i * 13) % 17) - 8.0));
            const std::string source = RangeRef{
                CellRef{r, kSparklineDataCol},
                CellRef{r, kSparklineDataCol + kSparklinePoints -
                               1}}.to_a1();
            for (std::uint32_t c = 0; c < kSparklineCols; ++c)
                lines.push_back(model::Sparkline{CellRef{r, c}, source, kKinds[c % 3],
                                                 model::Color::theme(4), c % 2 == 0});
        }
    }

    void frame() {
        toolkit::RawInput input;
        context.begin_frame(std::move(input));
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(kGridWidth + kScrollbar, kGridHeight));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("bench.grid", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        with_app_grid(app, [&](const GridContext& grid) { show_grid(grid, context); });
        ImGui::End();
        ImGui::PopStyleVar();
        benchmark::DoNotOptimize(context.end_frame());
    }

    void status_bar_frame() {
        toolkit::RawInput input;
        context.begin_frame(std::move(input));
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(kGridWidth + kScrollbar, status_bar::kStatusBarHeight));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("bench.status_bar", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        with_app_tabs(app, [&](const TabsContext& strips) {
            status_bar::show_status_bar_panel(strips, context);
        });
        ImGui::End();
        ImGui::PopStyleVar();
        benchmark::DoNotOptimize(context.end_frame());
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void run(benchmark::State& state, std::uint32_t top_row, std::size_t sheet_index = 0) {
    Fixture& f = fixture();
    auto doc = f.app.engine->active_document();
    (*doc)->set_active_sheet(sheet_index);
    const model::Sheet& sheet = (*doc)->workbook().sheet((*doc)->active_sheet());
    *f.app.scroll_offset_mut() = {0.0f, static_cast<float>(sheet.row_top(top_row))};
    f.frame();  // warm the caches the frame keeps
    const std::int64_t before = bench::allocated_heap_bytes();
    for (auto _ : state) f.frame();
    const std::int64_t bytes = bench::allocated_heap_bytes() - before;
    state.SetItemsProcessed(state.iterations());
    state.counters["frame_heap_bytes"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}

void BM_GridFrame_top(benchmark::State& state) {
    run(state, 0);
}
void BM_GridFrame_row1000000(benchmark::State& state) {
    run(state, kRows - 1);
}
void BM_GridFrame_sparklines(benchmark::State& state) {
    run(state, 0, 1);
}
void BM_StatusBarFrame(benchmark::State& state) {
    Fixture& f = fixture();
    (*f.app.engine->active_document())->set_active_sheet(0);
    status_bar::install_status_bar_statistics(f.app);
    engine::Document& doc = **f.app.engine->active_document();
    // Whole columns A:T, down to the grid's last row.
    const RangeRef columns{CellRef{0, 0}, CellRef{kLastRow, kCols - 1}};
    doc.selection = engine::Selection{{columns}, CellRef{}, CellRef{}};
    f.status_bar_frame();  // the statistics are worked out here, once
    for (auto _ : state) f.status_bar_frame();
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_GridFrame_top)->Name("BM_GridFrame/top");
BENCHMARK(BM_GridFrame_row1000000)->Name("BM_GridFrame/row1000000");
BENCHMARK(BM_GridFrame_sparklines)->Name("BM_GridFrame/sparklines");
BENCHMARK(BM_StatusBarFrame);

}  // namespace
}  // namespace calvix::ui::grid

BENCHMARK_MAIN();
