// bench/ui_formula_bar_bench.cpp — the cell edit as the user feels it.
//
// BM_EditFieldFrame: one headless frame (no window, no renderer) drawing the
// formula bar and the in-cell edit field on a 2,000-character formula that
// holds 200 references, the caret inside its SUM call so that the argument
// hint shows: both fields scan the references, lay the text out in colour
// and the active one opens its popup. Items: frames.
//
// BM_CellEntry: an edit begun with a number and entered through
// App::finish_cell_edit, on a sheet of 1,000,000 formulas that do not read
// the entered cell. Items: entries.
//
// BM_NameBoxText: the name box's text on a workbook of 10,000 defined names
// (each a range of Sheet1), unchanged between calls, for a selection no name
// covers. Items: calls. Counter index_build_ms: the rebuild of the names'
// range index after an edit of the name list.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/engine_workbooks.h"
#include "engine/engine.h"
#include "model/defined_name.h"
#include "ui/app/app.h"
#include "ui/app/frame.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/formula_bar_context.h"
#include "ui/app_state/main_panels.h"
#include "ui/formula_bar/app_formula_bar_services.h"
#include "ui/formula_bar/cell_edit_field.h"
#include "ui/formula_bar/formula_bar.h"
#include "ui/formula_bar/name_box.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {
namespace {

std::string long_formula() {
    std::string text = "=SUM(";
    for (int i = 0; i < 200; ++i) {
        if (i > 0) text += ',';
        text += i % 2 ? "C" + std::to_string(i + 2) : "$B$" + std::to_string(i + 1);
        // Pad every reference group to ten characters.
        while (text.size() < 5 + static_cast<std::size_t>(i + 1) * 10) text += ' ';
    }
    text += ")";
    return text;
}

void BM_EditFieldFrame(benchmark::State& state) {
    toolkit::Context context{1440, 900};
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    engine::new_blank_workbook(*app.engine);
    app.sync_window_state();
    run_frame(app, context, {});
    install_formula_bar(app);
    run_frame(app, context, {});
    const AppFormulaBarServices services(app);
    const FormulaBarContext bar = formula_bar_context(app, services);
    app.begin_cell_edit(long_formula(), false);
    app.cell_edit->caret = 12;
    const TextFont cell_font = family_font("cell", 14.7f);
    state.counters["formula_chars"] = static_cast<double>(app.cell_edit->text.size());
    for (auto _ : state) {
        context.begin_frame(toolkit::RawInput{});
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1440, 900));
        ImGui::Begin("bench.edit", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        app.panels.formula_bar_panel(app, context);
        ImGui::SetCursorScreenPos(ImVec2(100, 300));
        cell_edit_field(bar, context, ids::kCellEditor, cell_font, false, 1200, 24);
        ImGui::End();
        benchmark::DoNotOptimize(context.end_frame());
        if (!app.cell_edit) state.SkipWithError("the edit ended");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_EditFieldFrame)->Unit(benchmark::kMicrosecond);

void BM_CellEntry(benchmark::State& state) {
    constexpr std::uint32_t kRows = 1'000'000;
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    app.engine->add_document(
        engine::Document(engine::formula_column(kRows), "Book1", std::nullopt, false));
    app.sync_window_state();
    std::uint64_t i = 0;
    for (auto _ : state) {
        // Column D: no formula reads it.
        auto doc = app.engine->active_document();
        (*doc)->selection =
            engine::Selection::at(CellRef{static_cast<std::uint32_t>(i % kRows), 3});
        app.begin_cell_edit(std::to_string(i), false);
        if (!app.finish_cell_edit(0, 0, false, false)) state.SkipWithError("the entry was refused");
        ++i;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_CellEntry)->Unit(benchmark::kMicrosecond);

void BM_NameBoxText(benchmark::State& state) {
    constexpr int kNames = 10'000;
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    engine::new_blank_workbook(*app.engine);
    app.sync_window_state();
    engine::Document& doc = **app.engine->active_document();
    {
        auto& names = doc.workbook_mut().names.write();
        for (int i = 0; i < kNames; ++i) {
            model::DefinedName n;
            n.name = "Name" + std::to_string(i);
            n.formula = "=Sheet1!$A$" + std::to_string(i + 1) + ":$C$" + std::to_string(i + 2);
            names.push_back(std::move(n));
        }
    }
    doc.selection = engine::Selection::at(CellRef{5, 7});  // H6: no name covers it
    const AppFormulaBarServices services(app);
    const FormulaBarContext bar = formula_bar_context(app, services);
    if (name_box_text(bar) != "H6") state.SkipWithError("a name covers the selection");
    for (auto _ : state) benchmark::DoNotOptimize(name_box_text(bar));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    // The rebuild after an edit of the list.
    doc.workbook_mut().names.write().front().formula = "=Sheet1!$H$6";
    const auto start = std::chrono::steady_clock::now();
    const std::string shown = name_box_text(bar);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (shown != "Name0") state.SkipWithError("the edit was not seen");
    state.counters["index_build_ms"] = ms;
}
BENCHMARK(BM_NameBoxText);

}  // namespace
}  // namespace calvix::ui

BENCHMARK_MAIN();
