// bench/engine_json_bench.cpp — the JSON workbook file at a million cells
// (100,000 rows by 10 columns: a third numbers, a third short texts, a third
// formulas with their values, a few styles): writing it, reading it back with
// every formula tree built, writing it with keys in byte order (the form used
// when a macro made by a newer version is kept), reading whole styles from
// JSON values, and a sheet full of objects (comments, notes, hyperlinks,
// conditional formats, validations, tables, charts, sparklines and pivot
// tables) written and read back.
//
// Heap figures come from the replaced global operator new and delete below:
// the bytes in use and their peak since the last reset.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/json_bench_workbook.h"
#include "core/json_value.h"
#include "engine/json_format/cell_encoders.h"
#include "engine/json_format/style_values.h"
#include "engine/json_format/workbook_file.h"
#include "model/cells/formula.h"
#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"
#include "model/objects/pivot_table.h"
#include "model/objects/sparkline.h"
#include "model/objects/table.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"

namespace {

// Both counters are atomic because operator new and delete may be called from several threads at
// once.
std::atomic<std::size_t> g_in_use{0};
std::atomic<std::size_t> g_peak{0};

// Every replaced operator new ends here. It either returns a block that has been counted or throws
// std::bad_alloc, so callers never see null.
void* counted_alloc(std::size_t size, std::size_t align) {
    // malloc already satisfies alignments up to max_align_t, and a size of 0 asks it for 1 byte,
    // since operator new must return a non-null pointer. Larger alignments go to aligned_alloc
    // with the size rounded up to a multiple of the alignment: 100 bytes at 64 become (100 + 63) /
    // 64 * 64 = 128.
    void* p = align <= alignof(std::max_align_t)
                  ? std::malloc(size ? size : 1)
                  : std::aligned_alloc(align, (size + align - 1) / align * align);
    if (!p) throw std::bad_alloc();
    // Counts the block's usable size, not the size asked for, because counted_free can learn only
    // the former from a pointer and must take off exactly what was added. fetch_add returns the
    // old total, so the size is added once more to get the new one.
    const std::size_t now = g_in_use.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    // Raises the peak without a lock. A failed exchange loads the current peak into `peak`, so the
    // loop either tries again or stops once another thread has stored a value at least as high.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void counted_free(void* p) noexcept {
    // Deleting a null pointer is allowed and must leave the count alone.
    if (!p) return;
    // The size has to be read before the free, as the block may not be looked at afterwards.
    g_in_use.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

// The peak from now on starts at the bytes now in use.
std::size_t reset_peak() {
    // The returned value is the baseline that callers subtract from a later g_peak, which starts
    // level with it and can only rise until the next reset.
    const std::size_t now = g_in_use.load();
    g_peak.store(now);
    return now;
}

}  // namespace

// Replacing the global operators counts allocations made through new anywhere in the program, the
// benchmark library's included. Memory taken by calling malloc directly is not counted.
void* operator new(std::size_t size) {
    return counted_alloc(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return counted_alloc(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t align) {
    return counted_alloc(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return counted_alloc(size, static_cast<std::size_t>(align));
}
// All the delete forms must be replaced along with the new forms, so that a counted block is also
// taken off the count. They can share one function, because free accepts blocks from both malloc
// and aligned_alloc, and the size and alignment arguments are not needed.
void operator delete(void* p) noexcept {
    counted_free(p);
}
void operator delete[](void* p) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    counted_free(p);
}

namespace {

using calvix::Value;
using calvix::bench::kCells;
using calvix::bench::make_workbook;
using calvix::engine::JsonFileText;
using calvix::model::Cell;
using calvix::model::Formula;
using calvix::model::FormulaPtr;
using calvix::model::Workbook;

// Built on first use and then shared, so the cost of making a million cells is paid once, and not
// at all when the benchmarks chosen do not need it. It is const: a benchmark that changes the book
// takes its own copy.
const Workbook& workbook() {
    static const Workbook book = make_workbook();
    return book;
}

// Times writing `book` and reports size and heap peak from the last run. `threads` is only passed
// on as a counter; it does not set how many threads the writer uses.
void write_bench(benchmark::State& state, const Workbook& book, double threads) {
    std::size_t bytes = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        // Pieces of text kept from the last file are in use before the
        // write but are what it writes into: they count in its peak.
        const std::size_t pooled = calvix::engine::pooled_text_bytes();
        // The baseline is taken right before the write, so the book itself and everything else
        // already allocated drop out of the peak.
        const std::size_t before = reset_peak();
        auto file = calvix::engine::workbook_to_json(book);
        if (!file) {
            state.SkipWithError(file.error().c_str());
            return;
        }
        // With 500 MB in use before the write, 40 MB of that pooled, and a peak of 620 MB, the
        // write is charged 620 - 500 + 40 = 160 MB.
        peak = g_peak.load() - before + pooled;
        bytes = file->size();
        benchmark::DoNotOptimize(file);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["bytes_per_cell"] = static_cast<double>(bytes) / kCells;
    // Heap needed per byte of file: 1.0 means the peak was as large as the finished text.
    state.counters["write_peak_ratio"] = static_cast<double>(peak) / static_cast<double>(bytes);
    state.counters["threads"] = threads;
}

void BM_JsonWriteCells(benchmark::State& state) {
    write_bench(state, workbook(), calvix::engine::cell_text_threads());
}
BENCHMARK(BM_JsonWriteCells)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JsonWriteSorted(benchmark::State& state) {
    // A copy, because the shared workbook must stay without macros for the other benchmarks.
    Workbook book = workbook();
    // This one macro is what puts the writer on its sorted-key path. Its steps are empty, so it
    // adds next to no text and the time can be compared with BM_JsonWriteCells.
    book.kept_macros.set({calvix::JsonValue(
        nlohmann::json{{"name", "newer"}, {"format", 2}, {"steps", nlohmann::json::array()}})});
    write_bench(state, book, calvix::engine::cell_text_threads());
}
BENCHMARK(BM_JsonWriteSorted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JsonReadCells(benchmark::State& state) {
    // The text is made once, outside the timed loop. The encoder's pieces go away with the lambda,
    // leaving only the joined string in use while reading.
    const std::string text = [] {
        auto file = calvix::engine::workbook_to_json(workbook());
        return file ? file->joined() : std::string();
    }();
    // Working memory of the read, from the last run. With 300 MB in use before, a peak of 900 MB
    // and 850 MB in use once the model is built, it is 900 - 850 = 50 MB. Taking the larger of the
    // two totals keeps the baseline from falling below what was in use at the start.
    double extra = 0;
    for (auto _ : state) {
        const std::size_t before = reset_peak();
        auto book = calvix::engine::workbook_from_json(text);
        if (!book) {
            state.SkipWithError(book.error().text().c_str());
            return;
        }
        // The peak beyond what stays: the input was there before, the
        // finished model is what is in use now.
        extra = static_cast<double>(g_peak.load() - std::max(g_in_use.load(), before));
        benchmark::DoNotOptimize(book);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["read_extra_mb"] = extra / (1024.0 * 1024.0);
}
BENCHMARK(BM_JsonReadCells)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StyleFromJson(benchmark::State& state) {
    std::vector<nlohmann::json> styles;
    // The moduli differ (2, 9, 12, 4 and 3), so the 64 styles mix their properties in many ways
    // instead of repeating a few: sizes run from 8 to 16, theme colours from 0 to 11 and indents
    // from 0 to 3.
    for (int i = 0; i < 64; ++i) {
        calvix::model::Style style;
        style.font.bold = i % 2 == 1;
        style.font.size = 8.0f + static_cast<float>(i % 9);
        style.font.color = calvix::model::Color::theme(static_cast<std::uint8_t>(i % 12), -250);
        style.fill.pattern = calvix::model::PatternType::Solid;
        style.fill.fg = calvix::model::Color::rgb(0x102030u * static_cast<std::uint32_t>(i));
        style.align.indent = static_cast<std::uint8_t>(i % 4);
        style.num_fmt = calvix::model::SharedText(i % 3 ? "0.00" : "General");
        styles.push_back(calvix::engine::style_to_json_value(style));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        // Goes round the 64 prepared values, so the time is an average over different styles; one
        // item is one style read.
        auto style = calvix::engine::style_from_json_value(styles[i++ % styles.size()]);
        if (!style) {
            state.SkipWithError(style.error().message.c_str());
            return;
        }
        benchmark::DoNotOptimize(style);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StyleFromJson);

// One sheet with 10,000 comments and notes, 10,000 hyperlinks, 1,000
// conditional formats, 1,000 validations, 100 tables, 100 charts of 5 series,
// 1,000 sparklines and 10 pivot tables; the number of these objects.
std::pair<Workbook, std::int64_t> object_workbook() {
    namespace model = calvix::model;
    using calvix::CellRef;
    using calvix::RangeRef;
    // Starts with no sheet so that the only one is called "Objects", the name that the chart and
    // pivot references below use.
    Workbook book = Workbook::without_sheets();
    auto added = book.add_sheet("Objects");
    model::Sheet& sheet = book.sheet_mut(added ? *added : 0);
    std::int64_t records = 0;
    // Row i gets a comment in column B and a hyperlink in column C. Even rows hold a threaded
    // comment with one reply, odd rows a plain note with a box, so both forms are written 5,000
    // times.
    for (std::uint32_t i = 0; i < 10'000; ++i) {
        model::Comment comment;
        comment.author = "Ann";
        comment.text = model::SharedText("Check this figure against the ledger");
        comment.threaded = i % 2 == 0;
        if (comment.threaded) {
            comment.replies = {{"Bob", model::SharedText("Done")}};
        } else {
            comment.note_box = model::NoteBox{{2, 15, i, 0}, {4, 15, i + 4, 0}, std::nullopt};
        }
        sheet.comments.write()[CellRef{i, 1}] = comment;
        sheet.hyperlinks.write()[CellRef{i, 2}] =
            model::Hyperlink{"https://example.com/item/" + std::to_string(i), "open", true};
    }
    // The running total is kept by hand and becomes the item count of BM_JsonObjects, so it must
    // change whenever a loop count here does: 10,000 comments and 10,000 hyperlinks make 20,000.
    records += 20'000;
    model::Style red;
    red.font.color = model::Color::rgb(0xC00000);
    red.fill.pattern = model::PatternType::Solid;
    red.fill.fg = model::Color::rgb(0xFFC7CE);
    for (std::uint32_t i = 0; i < 1'000; ++i) {
        // Each range covers eleven rows of D to F and starts one row below the last, so neighbours
        // overlap: D1:F11, then D2:F12.
        sheet.cond_formats.write().push_back(
            model::CondFormat{{RangeRef{{i, 3}, {i + 10, 5}}},
                              model::CfRule{model::CfRule::CellIs{model::CfOperator::Greater, "100",
                                                                  std::nullopt, red}},
                              i,
                              false});
        model::Validation validation;
        validation.ranges = {RangeRef{{i, 6}, {i, 6}}};
        validation.kind = model::ValidationKind::List;
        // The inner quotes belong to the formula: they mark a list written out in place and not a
        // reference to cells.
        validation.f1 = "\"Low,Mid,High\"";
        validation.in_cell_dropdown = true;
        sheet.validations.write().push_back(validation);
        // The sparkline in column H draws columns B to F of its own row, so H1 reads B1:F1.
        sheet.sparklines.write().push_back(model::Sparkline{
            CellRef{i, 7}, "B" + std::to_string(i + 1) + ":F" + std::to_string(i + 1),
            model::SparklineKind::Line, model::Color::rgb(0x336699), i % 2 == 0});
    }
    records += 3'000;
    for (std::uint32_t i = 0; i < 100; ++i) {
        model::Table table;
        // Tables take ids 1 to 100, charts 1,000 to 1,099 and pivot tables 2,000 to 2,009, so no
        // id is used twice on the sheet.
        table.id = 1 + i;
        table.name = "Table" + std::to_string(i + 1);
        // Each table is 16 rows high and they start 20 rows apart, so they never overlap:
        // A20001:D20016, then A20021:D20036. They begin far below the 10,000 rows of comments and
        // links.
        table.range = RangeRef{{20'000 + i * 20, 0}, {20'000 + i * 20 + 15, 3}};
        table.header_row = true;
        // Four names for the four columns A to D of the range; the two must agree in number.
        for (const char* name : {"Region", "Product", "Units", "Amount"})
            table.columns.push_back(model::TableColumn{name, model::TotalsFunction::None,
                                                       std::nullopt, std::nullopt, std::nullopt,
                                                       std::nullopt});
        table.style = "TableStyleMedium2";
        sheet.tables.write().push_back(table);
        model::Chart chart;
        chart.id = 1'000 + i;
        chart.kind = model::ChartKind::ColumnClustered;
        chart.anchor =
            model::Anchor{CellRef{i * 20, 10}, 0, 0, 480, 288, model::AnchorMode::MoveAndSize};
        chart.title = "Sales by month";
        for (int s = 0; s < 5; ++s) {
            model::Series series;
            series.name = "=Objects!$B$" + std::to_string(s + 1);
            series.categories = "Objects!$A$2:$A$13";
            series.values = "Objects!$B$2:$B$13";
            // Only the first of the five series has a trendline, left at its defaults, so charts
            // with and without this part are both covered within one object.
            if (s == 0) series.trendlines.emplace_back();
            chart.series.push_back(series);
        }
        chart.legend = model::LegendPos::Bottom;
        sheet.charts.write().push_back(chart);
    }
    records += 200;
    for (std::uint32_t i = 0; i < 10; ++i) {
        model::PivotTable pivot;
        pivot.id = 2'000 + i;
        pivot.name = "PivotTable" + std::to_string(i + 1);
        pivot.source = "Objects!$A$20000:$D$20015";
        // Anchors are 50 rows apart from row 30,001 on, below the last table, which ends at row
        // 21,996.
        pivot.anchor = CellRef{30'000 + i * 50, 0};
        pivot.rows.emplace_back().source_col = "Region";
        pivot.columns.emplace_back().source_col = "Product";
        pivot.values = {model::PivotValue{"Amount", model::PivotFunc::Sum, "Sum of Amount",
                                          model::ShowAs::Normal, "#,##0"}};
        pivot.filters = {model::PivotFilter{"Units", std::nullopt}};
        sheet.pivots.write().push_back(pivot);
    }
    records += 10;
    // The total is 20,000 + 3,000 + 200 + 10 = 23,210 objects.
    return {std::move(book), records};
}

void BM_JsonObjects(benchmark::State& state) {
    const auto [book, records] = object_workbook();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto file = calvix::engine::workbook_to_json(book);
        if (!file) {
            state.SkipWithError(file.error().c_str());
            return;
        }
        // The pieces are joined because the reader takes one string, so the time of a run covers
        // writing, joining and reading back together.
        const std::string text = file->joined();
        bytes = text.size();
        auto back = calvix::engine::workbook_from_json(text);
        if (!back) {
            state.SkipWithError(back.error().text().c_str());
            return;
        }
        benchmark::DoNotOptimize(back);
    }
    // Items here are objects, not cells, so this rate cannot be set beside those of the cell
    // benchmarks above.
    state.SetItemsProcessed(state.iterations() * records);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_mb"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_JsonObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
