// bench/xlsx_write_bench.cpp — writing a whole xlsx package to bytes in
// memory: 100,000 rows of 10 cells, numbers and texts (10,000 distinct), with
// the parts compressed by the save's compression workers (the first argument
// is the number of workers, 0: the machine's default); a sheet of 10,000
// pictures over 10 media parts and 10,000 shapes with text, written and read
// back; a whole-column spill's million cached values; the check that
// decides which plain formulas are written as one-cell array formulas; and
// one pivot cache over 250,000 rows of 4 columns (about 1,000 distinct
// items a field) built and written as its definition and records parts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/values_workbook.h"
#include "core/limits.h"
#include "core/value.h"
#include "formats/xlsx/pivot/write/pivot_cache_builder.h"
#include "formats/xlsx/pivot/write/pivot_cache_writer.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/write/array_formula_check.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/cells/formula.h"
#include "model/defined_name.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/workbook.h"

namespace {

using namespace calvix;

// Taken from the header that also builds the workbook, so the item count below follows the
// workbook's real size.
constexpr std::uint32_t kRows = bench::kValueRows;
constexpr std::uint32_t kCols = bench::kValueCols;

// Built on first use and shared by the runs for both arguments; the build falls outside the timed
// loop.
const model::Workbook& values_workbook() {
    static const model::Workbook book = bench::values_workbook();
    return book;
}

void BM_XlsxWrite(benchmark::State& state) {
    const model::Workbook& book = values_workbook();
    xlsx::XlsxWriteOptions options;
    // Argument 0 leaves the option at its default, and the counter below then reports that default
    // rather than 0.
    if (state.range(0) > 0) options.compress_threads = static_cast<unsigned>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto written =
            xlsx::write_xlsx_package(book, xlsx::WorkbookFlavor::Xlsx, "Bench.xlsx", options);
        if (!written) {
            state.SkipWithError(written.error().display().c_str());
            return;
        }
        bytes = written->bytes.size();
        benchmark::DoNotOptimize(written->bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kRows} * kCols);
    state.counters["compress_threads"] = options.compress_threads;
    state.counters["package_bytes"] = static_cast<double>(bytes);
}
// Wall-clock time is used because compression may run on worker threads, whose CPU time the
// benchmark thread's own clock does not include.
BENCHMARK(BM_XlsxWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A formula over a whole column whose result spills down all of it, as a
// recalculation leaves it: argument 0 holds every element in the spilled
// values (a typed spill of a short column's data), 1 a block of 36 and the
// rest as one value (an array that stands for a larger one). Every one of
// the 1,048,576 cells is written with its value; items are those cells.
model::Workbook whole_column_spill(bool kept_whole) {
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    model::Cell anchor;
    anchor.formula = model::FormulaPtr::make(model::Formula::from_text("C:C*2"));
    // The same value as element(0) below, since the anchor cell shows the first element of the
    // result.
    anchor.value = Value::number(2);
    (void)sheet.set_cell(0, 10, std::move(anchor));
    // Column index 10 is K, from the first row to the last. This range is the key of the spill in
    // each table filled below, and its start is the anchor.
    const RangeRef column{{0, 10}, {kLastRow, 10}};
    sheet.spill_ranges.write()[column] = column.start;
    const std::uint32_t stored = kept_whole ? 36 : kMaxRows;
    // Rows 0 to 35 give 2, 4 up to 72, and each later row gives 0, as if only the first 36 cells
    // of column C held data. Both forms of the spill take their values from here.
    const auto element = [](std::uint32_t row) {
        return Value::number(row < 36 ? 2.0 * (row + 1) : 0.0);
    };
    // The block holds the anchor's element too, so it starts at row 0. The 36 stored elements and
    // the 1,048,540 given as the rest add up to the full column.
    if (kept_whole) {
        std::vector<Value> block;
        for (std::uint32_t row = 0; row < stored; ++row) block.push_back(element(row));
        sheet.spill_blocks.write()[column] =
            model::SpillBlock{with_rest(Value::from_array(Array::column_of(std::move(block))),
                                        kMaxRows - stored, 0, Value::number(0))};
        return book;
    }
    // Starts at row 1, because row 0 is the anchor and its value is already in the cell itself.
    // That leaves 1,048,575 entries.
    model::SpillValues& values = sheet.spill_values.write();
    for (std::uint32_t row = 1; row < stored; ++row) values[{row, 10}] = element(row);
    return book;
}

void BM_XlsxWriteWholeColumnSpill(benchmark::State& state) {
    // Built anew for each call, as its form depends on the argument, but before the loop and so
    // untimed.
    const model::Workbook book = whole_column_spill(state.range(0) != 0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto written = xlsx::write_xlsx_package(book, xlsx::WorkbookFlavor::Xlsx, "Bench.xlsx");
        if (!written) {
            state.SkipWithError(written.error().display().c_str());
            return;
        }
        bytes = written->bytes.size();
        benchmark::DoNotOptimize(written->bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kMaxRows});
    state.counters["package_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_XlsxWriteWholeColumnSpill)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// References, ranges, SUM, INDEX, VLOOKUP and a defined name, cycled over
// 1,000,000 checks; items are formulas.
void BM_ArrayFormulaCheck(benchmark::State& state) {
    model::Workbook book;
    model::DefinedName rate;
    rate.name = "Rate";
    rate.formula = "Sheet1!$B$1";
    rate.keep_parsed();
    book.names.write().push_back(std::move(rate));
    // Made from their texts once, ahead of the loop, so that the timing covers the check alone.
    std::vector<model::Formula> formulas;
    for (const char* text :
         {"A1+1", "A1:A10*2", "SUM(A1:A100)", "SUM(A1:A10*B1:B10)", "INDEX(A1:B9,2,1)",
          "INDEX(A1:B9,0,1)", "VLOOKUP(A1,B1:C99,2,FALSE)", "A1*Rate"})
        formulas.push_back(model::Formula::from_text(text));
    // Adds up the answers so that the compiler cannot drop the calls; the sum is handed to
    // DoNotOptimize after the loop.
    std::size_t arrays = 0;
    for (auto _ : state) {
        // Each of the 8 formulas is checked 125,000 times an iteration, from column F in rows 0 to
        // 999. As 1000 is a multiple of 8, a given row meets the same formula each time: i = 1 and
        // i = 1001 both check "A1:A10*2" at row 1.
        for (std::uint32_t i = 0; i < 1000000; ++i)
            arrays +=
                xlsx::needs_array_formula(book, 0, i % 1000, 5, formulas[i % formulas.size()]);
    }
    benchmark::DoNotOptimize(arrays);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ArrayFormulaCheck)->Unit(benchmark::kMillisecond);

constexpr std::uint32_t kPictures = 10000;
constexpr std::uint32_t kMediaParts = 10;
constexpr std::uint32_t kShapes = 10000;

const model::Workbook& drawings_workbook() {
    static const model::Workbook book = [] {
        model::Workbook b;
        model::Sheet& sheet = b.sheet_mut(0);
        std::vector<model::SharedBytes> media;
        for (std::uint32_t m = 0; m < kMediaParts; ++m) {
            // The fill byte differs from part to part, which keeps the ten media distinct by
            // content. Only the first 8 bytes are then replaced by the PNG signature; the rest is
            // filler and no decodable image.
            std::vector<std::uint8_t> bytes(4096, static_cast<std::uint8_t>(m));
            const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
            std::copy(std::begin(png), std::end(png), bytes.begin());
            media.emplace_back(std::move(bytes));
        }
        auto& images = sheet.images.write();
        for (std::uint32_t i = 0; i < kPictures; ++i) {
            model::Image picture;
            picture.id = i + 1;
            // Row first, then column: pictures stand three rows apart and cycle through columns 0
            // to 19.
            picture.anchor.cell = CellRef{i * 3, i % 20};
            picture.anchor.width = 48;
            picture.anchor.height = 32;
            // Each media part is shared by 1,000 pictures, so the bytes are held once a part and
            // not once a picture.
            picture.data = media[i % kMediaParts];
            picture.mime = "image/png";
            picture.alt = "Picture " + std::to_string(i);
            images.push_back(std::move(picture));
        }
        auto& shapes = sheet.shapes.write();
        for (std::uint32_t i = 0; i < kShapes; ++i) {
            model::Shape shape;
            // Continues after the pictures' ids: pictures take 1 to 10000 and shapes 10001 to
            // 20000, so no id occurs twice on the sheet.
            shape.id = kPictures + i + 1;
            shape.kind = i % 2 == 0 ? model::ShapeKind::TextBox : model::ShapeKind::Ellipse;
            // Columns 21 to 30, to the right of the pictures' anchor columns, so no shape is
            // anchored in a picture's cell.
            shape.anchor.cell = CellRef{i * 3 + 1, 21 + i % 10};
            shape.anchor.width = 120;
            shape.anchor.height = 40;
            shape.fill = model::Color::rgb(0x336699);
            shape.text = model::SharedText("Shape " + std::to_string(i) + "\nsecond line");
            shapes.push_back(std::move(shape));
        }
        return b;
    }();
    return book;
}

void BM_XlsxDrawings(benchmark::State& state) {
    const model::Workbook& book = drawings_workbook();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto written = xlsx::write_xlsx_package(book, xlsx::WorkbookFlavor::Xlsx, "Bench.xlsx");
        if (!written) {
            state.SkipWithError(written.error().display().c_str());
            return;
        }
        bytes = written->bytes.size();
        // Reading back is part of the timed work, so the figure covers a full round trip. The
        // counts are compared so that a drawing that lost objects ends the run with an error.
        auto read = xlsx::read_xlsx_package(written->bytes);
        if (!read || read->workbook.sheet(0).images->size() != kPictures ||
            read->workbook.sheet(0).shapes->size() != kShapes) {
            state.SkipWithError("the drawing did not read back whole");
            return;
        }
        benchmark::DoNotOptimize(read->workbook.sheet(0).images->data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kPictures + kShapes});
    state.counters["package_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_XlsxDrawings)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

using namespace calvix;

// Region and Product texts, Date serials and Amount numbers, each cycling
// through about 1,000 values with different periods.
constexpr std::uint32_t kPivotRows = 250000;

const model::Workbook& pivot_workbook() {
    static const model::Workbook book = [] {
        model::Workbook b;
        model::Sheet& sheet = b.sheet_mut(0);
        const char* headers[] = {"Region", "Product", "Date", "Amount"};
        // These names must stay equal to the source_col names of the pivot fields below, which
        // refer to columns by header.
        for (std::uint32_t c = 0; c < 4; ++c)
            if (!sheet.set_value(0, c, Value::text_from_str(headers[c]))) std::abort();
        std::vector<Value> regions, products;
        for (std::uint32_t i = 0; i < 1000; ++i) {
            regions.push_back(Value::text_from_string("Region " + std::to_string(i)));
            products.push_back(Value::text_from_string("Product " + std::to_string(i)));
        }
        // Row 1 gets Region 1, Product 7, 45001 and 1.5. The moduli 1000, 997, 1009 and 991 set
        // the distinct items a column; the step of 7 shares no factor with 997, so it still
        // reaches all 997 products, and both indexes stay below the 1,000 texts made above.
        for (std::uint32_t r = 1; r <= kPivotRows; ++r) {
            if (!sheet.set_value(r, 0, regions[r % 1000]) ||
                !sheet.set_value(r, 1, products[(r * 7) % 997]) ||
                !sheet.set_value(r, 2, Value::number(45000 + r % 1009)) ||
                !sheet.set_value(r, 3, Value::number((r % 991) * 1.5)))
                std::abort();
        }
        model::PivotTable pivot;
        // Row 1 holds the headers and the 250,000 data rows end at 250001. The address is a
        // literal, so it has to be changed along with kPivotRows.
        pivot.source = "Sheet1!A1:D250001";
        pivot.rows = {model::PivotField{.source_col = "Region"}};
        pivot.columns = {model::PivotField{.source_col = "Product"}};
        pivot.values = {model::PivotValue{.source_col = "Amount"}};
        sheet.pivots.write() = {pivot};
        return b;
    }();
    return book;
}

void BM_XlsxPivotCache(benchmark::State& state) {
    const model::Workbook& book = pivot_workbook();
    // A reference into the static workbook, which outlives the benchmark.
    const model::PivotTable& pivot = book.sheet(0).pivots->front();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The loop times all three steps: the build, then the definition and the records, both
        // written from that one build.
        auto built = xlsx::build_pivot_cache(book, 0, pivot);
        if (!built.build) std::abort();
        std::string definition = xlsx::pivot_cache_definition_xml(*built.build, false, "rId1");
        std::string records = xlsx::pivot_cache_records_xml(*built.build, book.sheet(0), false);
        bytes = definition.size() + records.size();
        benchmark::DoNotOptimize(definition.data());
        benchmark::DoNotOptimize(records.data());
    }
    // The header row counts too: 250,001 rows of 4 cells make 1,000,004.
    const double cells = (kPivotRows + 1) * 4.0;
    // The library multiplies this per-iteration figure by the number of iterations and divides by
    // the elapsed time, so the plain count of one iteration is passed.
    state.counters["source_cells_per_s"] =
        benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["part_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_XlsxPivotCache)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
