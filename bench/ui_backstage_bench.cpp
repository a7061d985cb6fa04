// bench/ui_backstage_bench.cpp — the File view drawn headless: whole App
// frames (no window, no graphics) of the Home page with 20 checked recent
// workbooks, and of the Print page with a filled Letter page and with a
// page at the preview's caps of 201 rows and 61 columns.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app/app.h"
#include "ui/app/frame.h"
#include "ui/backstage/backstage_view.h"
#include "ui/backstage/recent_list.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {
namespace {

struct HeadlessApp {
    toolkit::Context context{1440, 900};
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    double time = 0;

    HeadlessApp() {
        engine::new_blank_workbook(*app.engine);
        app.sync_window_state();
        backstage::install_backstage(
            app, [](const std::string&) -> std::optional<double> { return 1.7e9; });
        frame();
        frame();
    }
    void frame() {
        toolkit::RawInput input;
        time += 1.0 / 60.0;
        input.time = time;
        benchmark::DoNotOptimize(run_frame(app, context, std::move(input)));
    }
    // Fills rows × cols cells of the first sheet with numbers and texts.
    void fill(std::uint32_t rows, std::uint32_t cols) {
        model::Sheet& sheet = (*app.engine->active_document())->workbook_mut().sheet_mut(0);
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < cols; ++c)
                (void)sheet.set_value(r, c,
                                      c % 3 == 0
                                          ? Value::text_from_string("Item " + std::to_string(r))
                                          : Value::number(r * 10.0 + c));
        (*app.engine->active_document())->edit_count++;
    }
};

void report_rate(benchmark::State& state) {
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BackstageFrame(benchmark::State& state) {
    HeadlessApp h;
    for (int i = 20; i-- > 0;)
        add_recent(h.app.ui_state, "/work/books/Book" + std::to_string(i) + ".xlsx");
    h.app.open_backstage(BackstagePage::Home);
    h.frame();
    for (int i = 0; i < 500 && backstage::recent_check_running().load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    h.frame();
    for (auto _ : state) h.frame();
    report_rate(state);
}
BENCHMARK(BM_BackstageFrame);

void BM_PrintPreviewPicture(benchmark::State& state) {
    HeadlessApp h;
    const bool capped = state.range(0) != 0;
    if (capped) {
        h.fill(260, 80);
    } else {
        h.fill(46, 9);
    }
    h.app.open_backstage(BackstagePage::Print);
    if (capped) h.app.backstage->print_page_state.fit_to_page = true;
    // The first frame composes the preview; no later unchanged frame does.
    h.frame();
    for (auto _ : state) h.frame();
    report_rate(state);
    state.counters["preview_runs"] =
        static_cast<double>(h.app.backstage->print_page_state.preview_runs);
}
BENCHMARK(BM_PrintPreviewPicture)->Arg(0)->Arg(1)->ArgName("capped");

}  // namespace
}  // namespace calvix::ui

BENCHMARK_MAIN();
