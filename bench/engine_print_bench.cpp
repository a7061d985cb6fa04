// bench/engine_print_bench.cpp — printing's speed: page composition of a
// million-row print area (fixed scale and fitted to one page wide), the page
// layout view's geometry and lookups over it, header and footer parsing, and
// "file.exportPdf" all in over 100,000 cells, plain and styled.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/print/header_footer/header_footer_text.h"
#include "engine/command_families/print/print_layout.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/paper/page_layout_geometry.h"
#include "model/cells/cell.h"
#include "model/rules/conditional_format.h"
#include "model/sheet.h"
#include "model/sheet_objects.h"
#include "model/workbook.h"

namespace {

using calvix::Value;
using calvix::engine::PrintArgs;
using calvix::model::Workbook;

constexpr std::uint32_t kComposeRows = 1'000'000;

// A1:T1000000 at 10 %, with 10,000 custom row heights, 5,000 hidden rows and
// 1,000 manual breaks.
Workbook compose_workbook(bool fit_width) {
    Workbook wb;
    calvix::model::Sheet& sheet = wb.sheet_mut(0);
    auto& rows = sheet.rows.write();
    // The heights run from 10 to 49 and repeat every 40 entries; the last custom row is 9,999 * 97
    // + 3 = 969,906, still inside the print area.
    for (std::uint32_t i = 0; i < 10'000; ++i)
        rows[i * 97 + 3].size = 10.0f + static_cast<float>(i % 40);
    // Only the hidden flag is set, so a row that also got a height above keeps it: row 12,613 is i
    // = 130 there (height 20) and i = 66 here.
    for (std::uint32_t i = 0; i < 5'000; ++i) rows[i * 191 + 7].hidden = true;
    auto& p = sheet.print.write();
    // Both corners are zero-based and inclusive, hence the - 1 on the rows and 19 for column T.
    p.print_area = calvix::RangeRef{{0, 0}, {kComposeRows - 1, 19}};
    p.scale = 10;
    // Starting at 1 keeps a break off row 0; the breaks are pushed in ascending order, from 997 to
    // 997,000.
    for (std::uint32_t i = 1; i <= 1'000; ++i) p.row_breaks.push_back(i * 997);
    // The 1 is the number of pages across. The scale of 10 stays set beside it, so the two compose
    // benchmarks differ in this field alone.
    if (fit_width) p.fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 0};
    return wb;
}

void BM_ComposePages(benchmark::State& state) {
    const Workbook wb = compose_workbook(false);
    std::size_t pages = 0;
    for (auto _ : state) {
        const auto layouts = calvix::engine::compose_print_pages(wb, PrintArgs{});
        // The workbook is const and the arguments don't change, so each pass composes the same
        // pages and keeping the last count is enough.
        pages = layouts.front().pages.size();
        benchmark::DoNotOptimize(layouts.data());
    }
    // An item is one row of the print area, hidden rows included, so the rate reads as rows per
    // second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kComposeRows));
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_ComposePages)->Unit(benchmark::kMillisecond);

void BM_ComposeFitWidth(benchmark::State& state) {
    const Workbook wb = compose_workbook(true);
    for (auto _ : state) {
        const auto layouts = calvix::engine::compose_print_pages(wb, PrintArgs{});
        benchmark::DoNotOptimize(layouts.data());
    }
}
BENCHMARK(BM_ComposeFitWidth)->Unit(benchmark::kMillisecond);

void BM_PageLayoutGeometry(benchmark::State& state) {
    const Workbook wb = compose_workbook(false);
    for (auto _ : state) {
        // The last row asked for is 1,048,575, the zero-based end of a sheet of 2^20 rows, so the
        // geometry reaches past the million rows of the print area.
        auto g = calvix::engine::page_layout_geometry(wb, 0, 1'048'575, 19);
        benchmark::DoNotOptimize(g);
    }
}
BENCHMARK(BM_PageLayoutGeometry)->Unit(benchmark::kMillisecond);

void BM_PageLayoutHitTest(benchmark::State& state) {
    const Workbook wb = compose_workbook(false);
    const auto g = calvix::engine::page_layout_geometry(wb, 0, 1'048'575, 19);
    // These are the positions of the same last row and column the geometry was built with; they
    // turn a fraction into a point on the sheet.
    const double height = g->row_y(1'048'575), width = g->col_x(19);
    std::uint64_t i = 0, sum = 0;
    for (auto _ : state) {
        // The fraction walks from 0 to 4,095/4,096 and starts over, so i = 1,024 gives 0.25. The
        // points lie on the diagonal, and no lookup repeats the point of the pass before.
        const double t = static_cast<double>(i++ % 4'096) / 4'096.0;
        // Summing the answers and handing the sum to DoNotOptimize after the loop keeps the
        // compiler from dropping the lookups.
        sum += g->col_at(t * width) + g->row_at(t * height) + g->cell_at(t * width, t * height);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 3));
}
BENCHMARK(BM_PageLayoutHitTest);

void BM_HeaderFooterParse(benchmark::State& state) {
    // Left, centre and right sections are all present, with codes for font, size, sheet name, page
    // numbers, date, time, italics and file name. With the page values 12 and 200 below, the
    // centre reads "Page 12 of 200".
    const std::string text = "&L&\"Arial,Bold\"&14&A&CPage &P of &N&R&D &T &8&I&F";
    const calvix::engine::HeaderFooterContext context{
        "Sales", "book.json", "/home/user/book.json", "3/9/2025", "2:05 PM", 12, 200};
    for (auto _ : state) {
        auto parsed = calvix::engine::parse_header_footer(text, context);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeaderFooterParse);

constexpr std::uint32_t kExportRows = 10'000;
constexpr std::uint32_t kExportCols = 10;

// 10,000 rows × 10 columns of numbers in "#,##0.00", gridlines and headings
// on; the styled form adds fills, borders, a three-colour scale and wrapped
// text.
void fill_export_engine(calvix::engine::Engine& engine, bool styled) {
    Workbook wb;
    calvix::model::Style number;
    number.num_fmt = calvix::model::SharedText("#,##0.00");
    // Interning gives an index, which is what a cell stores, so 100,000 cells share two style
    // records.
    const std::uint32_t plain = wb.styles.write().intern(number);
    // Copied from the plain style, so the number format is the same and the two kinds of cell
    // differ in looks only.
    calvix::model::Style fancy = number;
    fancy.fill.pattern = calvix::model::PatternType::Solid;
    fancy.fill.fg = calvix::model::Color::rgb(0xDDEEFF);
    for (auto* side :
         {&fancy.borders.left, &fancy.borders.right, &fancy.borders.top, &fancy.borders.bottom})
        side->style = calvix::model::BorderStyle::Thin;
    fancy.align.wrap = true;
    const std::uint32_t styled_index = wb.styles.write().intern(fancy);
    calvix::model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kExportRows; ++r)
        for (std::uint32_t c = 0; c < kExportCols; ++c) {
            calvix::model::Cell cell;
            // Each value is different and has decimals to format: row 12, column 3 holds 123.25.
            cell.value = Value::number(r * 10.0 + c + 0.25);
            // In the styled form the even columns take the fancy style, 50,000 cells in all; the
            // odd ones stay plain.
            cell.style = styled && c % 2 == 0 ? styled_index : plain;
            // A cell that can't be stored ends the program, since the figures per cell below count
            // on a full block.
            if (!sheet.set_cell(r, c, std::move(cell))) std::abort();
        }
    auto& p = sheet.print.write();
    p.gridlines = true;
    p.headings = true;
    if (styled) {
        using Threshold = calvix::model::CfValueKind;
        using calvix::model::Color;
        calvix::model::CfRule::ColorScale three{
            {{Threshold{Threshold::Min{}}, Color::rgb(0xF8696B)},
             {Threshold{Threshold::Percentile{50}}, Color::rgb(0xFFEB84)},
             {Threshold{Threshold::Max{}}, Color::rgb(0x63BE7B)}}};
        // The scale covers column B, which has the plain style, so it never meets a solid fill.
        // Its values run from 1.25 to 99,991.25, with the 50th percentile at 49,996.25.
        sheet.cond_formats.write().push_back(
            calvix::model::CondFormat{{calvix::RangeRef{{0, 1}, {kExportRows - 1, 1}}},
                                      calvix::model::CfRule{three},
                                      1,
                                      false});
    }
    engine.add_document(calvix::engine::Document(std::move(wb), "Bench", std::nullopt, false));
}

void export_cells(benchmark::State& state, bool styled) {
    calvix::engine::Engine engine;
    fill_export_engine(engine, styled);
    std::size_t bytes = 0, pages = 0;
    for (auto _ : state) {
        auto r = calvix::engine::run_command(engine, "file.exportPdf", nlohmann::json::object());
        // A failed export leaves the function here, so no counters are worked out from a run
        // without a reply.
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            return;
        }
        bytes = (*r)["bytes"].get<std::size_t>();
        pages = (*r)["pages"].get<std::size_t>();
    }
    // A double, so that the bytes per cell keep their fraction: 1,250,000 bytes would give 12.5.
    const double cells = double{kExportRows} * kExportCols;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cells));
    state.counters["pdf_bytes_per_cell"] = static_cast<double>(bytes) / cells;
    state.counters["pages"] = static_cast<double>(pages);
}

void BM_ExportPdfCells(benchmark::State& state) {
    export_cells(state, false);
}
// Wall-clock time is used instead of the main thread's CPU time, so waiting and work on other
// threads would count as well.
BENCHMARK(BM_ExportPdfCells)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportPdfStyled(benchmark::State& state) {
    export_cells(state, true);
}
BENCHMARK(BM_ExportPdfStyled)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
