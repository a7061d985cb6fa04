// bench/ui_ribbon_bench.cpp — the ribbon drawn headless in a toolkit context
// without a window: the title bar and the Home tab over a 1,000 × 20
// workbook with a styled active cell, with keytip mode off and with "H"
// typed (every badge drawn); the keytip lookups of the Home tab; the
// command search's frame over the whole registry; the drop-downs with the
// most to draw: the longest function category list and the two style
// galleries; every other tab's frame, and the Circular References list over
// 100,000 circular cells.
//
// Heap allocations are counted by replacing the global operator new.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <utility>

#include "engine/command_families/formulas/function_list.h"
#include "engine/command_kit/command_registry.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/keytips/keytip_table.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/ribbon/app_ribbon.h"
#include "ui/ribbon/controls/ribbon_controls.h"
#include "ui/ribbon/home/home_tab.h"
#include "ui/ribbon/menus/circular_references.h"
#include "ui/ribbon/ribbon_frame.h"
#include "ui/ribbon/search/command_search.h"
#include "ui/theme/palette.h"
#include "ui/title_bar/title_bar.h"
#include "ui/toolkit/context.h"

namespace {
// Each frame benchmark builds its own Headless, runs three untimed frames and then times
// Headless::frame around a draw callback, which reaches the ribbon code through on_app_ribbon. The
// replaced operator new adds to g_allocations, and BM_HomeTabFrame and run_dropdown take its
// difference across the timed loop to report allocations per frame. BM_KeytipLookups needs no
// workbook or frame and calls the lookup functions directly.
std::atomic<std::int64_t> g_allocations{0};
}  // namespace

// Memory taken straight from malloc, without operator new, is not counted. A zero-byte request
// asks for one byte, because malloc(0) may return null and that would be taken here for running
// out of memory.
void* operator new(std::size_t n) {
    // Relaxed order is enough: the counter is a plain tally and no other data is published through
    // it.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
// Must stay paired with the malloc in operator new; the library's own operator delete need not
// match it.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace calvix::ui {
namespace {

// One toolkit context and one App with a filled workbook, shared by the frames of one benchmark
// run. Members are built in declaration order, so the context exists before the App and is
// destroyed after it.
struct Headless {
    toolkit::Context context{1440, 900};
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    double time = 0;

    Headless() {
        engine::new_blank_workbook(*app.engine);
        app.sync_window_state();
        for (int r = 1; r <= 1000; ++r)
            for (int c = 0; c < 20; ++c) {
                // Columns run from A to T, one letter each, so this addressing holds for at most
                // 26 columns. The input is row times zero-based column: r = 5, c = 2 puts "10"
                // into C5, and column A is all zeros.
                const std::string cell =
                    std::string(1, static_cast<char>('A' + c)) + std::to_string(r);
                (void)engine::run_command_text(*app.engine, "cell.set",
                                               {{"cell", cell}, {"input", std::to_string(r * c)}});
            }
        (void)engine::run_command_text(*app.engine, "selection.set", {{"range", "B2"}});
        (void)engine::run_command_text(*app.engine, "home.bold", nlohmann::json::object());
        (void)engine::run_command_text(*app.engine, "home.numberFormat",
                                       {{"format", "Percentage"}});
        install_ribbon(app);
    }
    // Runs one whole toolkit frame and calls draw between Begin and End, so draw can place widgets
    // in a window that fills the context.
    template <typename Draw>
    void frame(Draw&& draw) {
        toolkit::RawInput input;
        // The clock moves by a fixed sixtieth of a second per frame, whatever the real speed, so
        // anything that depends on time sees the same steps on each machine.
        time += 1.0 / 60.0;
        input.time = time;
        context.begin_frame(std::move(input));
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1440, 900));
        ImGui::Begin("ribbon_bench", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        draw();
        ImGui::End();
        benchmark::DoNotOptimize(context.end_frame());
    }
};

void BM_HomeTabFrame(benchmark::State& state) {
    Headless h;
    const bool keytips = state.range(0) == 1;
    // The typed keys are set once, before the first frame, and this benchmark sends no input that
    // would change them.
    if (keytips) h.app.keytips.typed = "H";
    const theme::Palette palette = theme::Palette::light();
    const auto draw = [&] {
        title_bar(h.app, h.context, palette);
        on_app_ribbon(h.app, [&](const RibbonContext& ribbon) { ribbon_frame(ribbon, h.context); });
    };
    // Three frames outside the timing take the first-use work, which would otherwise raise the
    // per-frame averages.
    for (int i = 0; i < 3; ++i) h.frame(draw);
    // Read after the warm-up, so only the timed loop counts: a rise of 3,000 over 1,000 iterations
    // is reported as 3 per frame.
    const std::int64_t before = g_allocations.load();
    for (auto _ : state) h.frame(draw);
    state.counters["heap_allocs_per_frame"] = static_cast<double>(g_allocations.load() - before) /
                                              static_cast<double>(state.iterations());
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(keytips ? "keytips" : "off");
}
BENCHMARK(BM_HomeTabFrame)->Arg(0)->Arg(1);

void BM_KeytipLookups(benchmark::State& state) {
    constexpr std::array<std::string_view, 12> kIds = {
        "edit.paste",    "edit.fillDown",   "home.bold",         "home.borders",
        "home.fontName", "home.alignLeft",  "home.numberFormat", "data.sortAscending",
        "dialog:find",   "home.insertRows", "edit.clearAll",     "home.conditionalFormat"};
    constexpr std::array<std::string_view, 5> kPrefixes = {"", "H", "HF", "HFI", "HO"};
    // A fixed seed gives the same sequence of picks in every run, so results can be compared.
    std::mt19937 random(7);
    std::array<std::pair<std::size_t, std::size_t>, 256> picks{};
    // The picks are drawn before timing starts, which keeps the random generator's cost out of the
    // loop.
    for (auto& p : picks) p = {random() % kIds.size(), random() % kPrefixes.size()};
    std::size_t i = 0;
    for (auto _ : state) {
        const auto [id, prefix] = picks[i++ % picks.size()];
        // Four neighbouring ids form a group. The start is id % 8, so it is at most 7 and the
        // group ends at index 10, inside the 12 ids; id 11 starts at 3, with "home.borders".
        const std::span<const std::string_view> group(kIds.data() + id % 8, 4);
        benchmark::DoNotOptimize(keytips::keytip_for_group(kPrefixes[prefix], group));
        benchmark::DoNotOptimize(keytips::keytip_group_prefixes(kPrefixes[prefix], group));
    }
    // Each iteration makes two lookups, so an item is one lookup.
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_KeytipLookups);

void BM_CommandSearchFrame(benchmark::State& state) {
    Headless h;
    // Opening comes first, because the next statement dereferences the dialog and its values to
    // store the query.
    h.app.open_dialog_by_name("commandSearch", nlohmann::json::object());
    (*h.app.dialog->values)["query"] = "fo";
    const auto draw = [&] {
        on_app_ribbon(
            h.app, [&](const RibbonContext& ribbon) { command_search_dialog(ribbon, h.context); });
    };
    for (int i = 0; i < 3; ++i) h.frame(draw);
    for (auto _ : state) h.frame(draw);
    state.SetItemsProcessed(state.iterations());
    // This is the size of the registry, not a tally taken while the search runs.
    state.counters["commands_checked"] = static_cast<double>(engine::command_registry().size());
}
BENCHMARK(BM_CommandSearchFrame);

// One tab's whole ribbon frame; the contextual tabs with their table under
// the active cell, their selected chart and their header being edited.
void BM_TabFrame(benchmark::State& state, std::string tab) {
    // The table, the cell inside it and the chart are set up for whichever tab is measured, so all
    // tabs draw over the same workbook.
    Headless h;
    (void)engine::run_command_text(*h.app.engine, "insert.table",
                                   {{"range", "A1:D20"}, {"name", "Sales"}});
    (void)engine::run_command_text(*h.app.engine, "selection.set", {{"range", "B2"}});
    const auto chart = engine::run_command_text(*h.app.engine, "insert.chart",
                                                {{"range", "A1:B10"}, {"type", "column"}});
    if (chart && chart->contains("chart"))
        h.app.selected_chart = (*chart)["chart"].get<std::uint32_t>();
    // The header editor state lives with the toolkit context, so it is created on the same context
    // that draws the frames.
    if (tab == "Header & Footer") paper_view::paper_view_state(h.context).editor.emplace();
    h.app.ui_state.ribbon_tab = tab;
    const auto draw = [&] {
        on_app_ribbon(h.app, [&](const RibbonContext& ribbon) { ribbon_frame(ribbon, h.context); });
    };
    for (int i = 0; i < 3; ++i) h.frame(draw);
    // If drawing has moved the ribbon to another tab, the run is marked as an error and the timed
    // loop does no iterations; otherwise a different tab would be timed under this name.
    if (h.app.ui_state.ribbon_tab != tab) state.SkipWithError("the tab is not offered");
    for (auto _ : state) h.frame(draw);
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The second argument becomes part of the benchmark's name, as in BM_TabFrame/insert, and the
// string is passed as tab.
BENCHMARK_CAPTURE(BM_TabFrame, insert, std::string("Insert"));
BENCHMARK_CAPTURE(BM_TabFrame, draw, std::string("Draw"));
BENCHMARK_CAPTURE(BM_TabFrame, pageLayout, std::string("Page Layout"));
BENCHMARK_CAPTURE(BM_TabFrame, formulas, std::string("Formulas"));
BENCHMARK_CAPTURE(BM_TabFrame, data, std::string("Data"));
BENCHMARK_CAPTURE(BM_TabFrame, review, std::string("Review"));
BENCHMARK_CAPTURE(BM_TabFrame, view, std::string("View"));
BENCHMARK_CAPTURE(BM_TabFrame, automate, std::string("Automate"));
BENCHMARK_CAPTURE(BM_TabFrame, tableDesign, std::string("Table Design"));
BENCHMARK_CAPTURE(BM_TabFrame, chartDesign, std::string("Chart Design"));
BENCHMARK_CAPTURE(BM_TabFrame, headerFooter, std::string("Header & Footer"));

// The Circular References list in its frame over 100,000 circular cells,
// built each frame as the Error Checking menu builds it.
void BM_CircularRefsFrame(benchmark::State& state) {
    Headless h;
    auto& circular = (*h.app.engine->active_document())->calc.circular;
    // The list is filled directly instead of through formulas; the changing second field keeps the
    // keys distinct.
    for (std::uint32_t i = 0; i < 100000; ++i) circular.push_back(calc::CellKey{0, i, 3});
    const auto draw = [&] {
        on_app_ribbon(h.app, [](const RibbonContext& ribbon) {
            circular_references_frame(circular_reference_list(ribbon), ribbon);
        });
    };
    for (int i = 0; i < 3; ++i) h.frame(draw);
    for (auto _ : state) h.frame(draw);
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CircularRefsFrame);
// One drop-down held open by its popup id, drawn every frame.
void run_dropdown(benchmark::State& state, const std::string& popup) {
    Headless h;
    // std::exchange hands out true once and false from then on, so the popup is asked to open only
    // in the first warm-up frame and the timed frames draw it already open.
    bool open = true;
    Response anchor;
    // A fixed rectangle of 40 by 20 stands in for the button the drop-down hangs from; no button
    // is drawn.
    anchor.min = ImVec2(40, 40);
    anchor.max = ImVec2(80, 60);
    const auto draw = [&] {
        on_app_ribbon(h.app, [&](const RibbonContext& ribbon) {
            ribbon_dropdown(ribbon, h.context, popup, anchor, std::exchange(open, false));
        });
    };
    for (int i = 0; i < 3; ++i) h.frame(draw);
    const std::int64_t before = g_allocations.load();
    for (auto _ : state) h.frame(draw);
    state.counters["heap_allocs_per_frame"] = static_cast<double>(g_allocations.load() - before) /
                                              static_cast<double>(state.iterations());
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FunctionCategoryMenu(benchmark::State& state) {
    // The category with the most functions.
    std::map<std::string, int, std::less<>> counts;
    for (const engine::FunctionListEntry& e : engine::function_list())
        ++counts[std::string(e.category)];
    // On a tie the first category in key order wins: counts of A 3, B 5 and C 5 give B. The result
    // is dereferenced below, so the function list must not be empty.
    const auto longest = std::max_element(counts.begin(), counts.end(),
                                          [](auto& a, auto& b) { return a.second < b.second; });
    run_dropdown(state, "function_category_menu:" + longest->first);
    state.SetLabel(longest->first + " (" + std::to_string(longest->second) + ")");
}
BENCHMARK(BM_FunctionCategoryMenu);

void BM_GalleryFrame(benchmark::State& state) {
    // Argument 0 measures the table styles, 1 the cell styles.
    const bool tables = state.range(0) == 0;
    run_dropdown(state, tables ? "table_style_gallery" : "cell_styles_gallery");
    state.SetLabel(tables ? "tableStyles" : "cellStyles");
}
BENCHMARK(BM_GalleryFrame)->Arg(0)->Arg(1);

}  // namespace
}  // namespace calvix::ui

BENCHMARK_MAIN();
