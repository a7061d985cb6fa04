// bench/engine_objects_bench.cpp — the object commands' throughput: chart
// recommendations over a million numbers, inserting charts on a sheet that
// already holds a thousand, the in-cell checks of a large PNG, an ink stroke
// of the most points a stroke keeps, and the selection pane over ten
// thousand objects.
#include <benchmark/benchmark.h>
#include <png.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/command_families/insert/picture_command.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/sheet_objects.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

// A workbook whose first sheet holds numbers in rows × cols cells from A1.
model::Workbook numbers(std::uint32_t rows, std::uint32_t cols) {
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    // The value is row * 7 + column, so row 2, column 3 holds 17. The largest call here, 100,000
    // by 10, ends at 99,999 * 7 + 9 = 700,002, well inside 32 bits.
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c)
            (void)sheet.set_value(r, c, Value::number(static_cast<double>(r * 7 + c)));
    return book;
}

// Takes the workbook by value and moves it into the document, so callers that pass std::move(book)
// must be done with it and with references into it.
void open(Engine& engine, model::Workbook book) {
    engine.add_document(Document(std::move(book), "Book1", std::nullopt, false));
}

void BM_ChartRecommend(benchmark::State& state) {
    Engine engine;
    open(engine, numbers(100'000, 10));
    // The range has to match the cells numbers() filled: column J is the tenth, and 100,000 rows
    // of ten cells give the 1,000,000 items counted per iteration.
    const Json params{{"range", "A1:J100000"}};
    for (auto _ : state) {
        auto r = run_command(engine, "insert.chartRecommendations", params);
        if (!r) state.SkipWithError(r.error().text().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1'000'000);
}
BENCHMARK(BM_ChartRecommend)->Unit(benchmark::kMillisecond);

void BM_InsertChart(benchmark::State& state) {
    model::Workbook book = numbers(1000, 6);
    auto& charts = book.sheet_mut(0).charts.write();
    // The charts carry ids 1 to 1000 and are in place before the engine takes the book, so their
    // creation is not timed.
    for (std::uint32_t i = 0; i < 1000; ++i) charts.emplace_back().id = i + 1;
    Engine engine;
    open(engine, std::move(book));
    const Json params{{"range", "A1:F1000"}};
    for (auto _ : state) {
        auto r = run_command(engine, "insert.chart", params);
        if (!r) state.SkipWithError(r.error().text().c_str());
        // The undo runs with the clock stopped and takes the new chart away again. Without it the
        // sheet would gain a chart per iteration and later inserts would be measured on a fuller
        // sheet.
        state.PauseTiming();
        (void)run_command(engine, "edit.undo", Json::object());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_InsertChart)->Unit(benchmark::kMicrosecond);

// Encodes a generated w by h RGBA picture with libpng's simplified API and returns the PNG's
// bytes.
std::vector<std::uint8_t> png_of(std::uint32_t w, std::uint32_t h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    // Four bytes a pixel, rows packed without padding, which the row stride of 0 below relies on.
    // Widening w first keeps the product out of 32-bit arithmetic.
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4);
    // The cast keeps the low byte: i = 9 gives 279, stored as 23. The pattern repeats every 256
    // bytes.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31);
    png_alloc_size_t size = 0;
    // With a null buffer this call only reports the needed size in `size`; the second call writes
    // into a buffer of that size and sets `size` to the bytes written, to which the vector is then
    // cut.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

void BM_PictureInCell(benchmark::State& state) {
    // Encoded once, ahead of the loop, so only the check is timed. Items are pixels: 4000 * 4000 =
    // 16,000,000.
    const std::vector<std::uint8_t> png = png_of(4000, 4000);
    for (auto _ : state) {
        auto r = check_cell_picture(png);
        if (!r) state.SkipWithError(r.error().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 16'000'000);
    state.counters["png_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_PictureInCell)->Unit(benchmark::kMillisecond);

void BM_InkStroke(benchmark::State& state) {
    Engine engine;
    open(engine, model::Workbook());
    Json points = Json::array();
    // Each point is a two-number array. x grows steadily while y climbs from 0 to 144 and drops
    // back every 97 points: point 96 is (35.52, 144), point 97 is (35.89, 0).
    for (int i = 0; i < 20'000; ++i) points.push_back({i * 0.37, (i % 97) * 1.5});
    const Json params{{"points", points}};
    for (auto _ : state) {
        auto r = run_command(engine, "draw.stroke", params);
        if (!r) state.SkipWithError(r.error().text().c_str());
        // Undone off the clock, so strokes don't pile up on the sheet from one iteration to the
        // next.
        state.PauseTiming();
        (void)run_command(engine, "edit.undo", Json::object());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 20'000);
}
BENCHMARK(BM_InkStroke)->Unit(benchmark::kMillisecond);

void BM_SelectionPane(benchmark::State& state) {
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t i = 0; i < 10'000; ++i) {
        model::Shape& s = sheet.shapes.write().emplace_back();
        s.id = i + 1;
        // One shape a row, cycling through 50 columns: shape 123 sits at row 123, column 23. No
        // two shapes share an anchor cell.
        s.anchor.cell = CellRef{i, i % 50};
    }
    Engine engine;
    open(engine, std::move(book));
    for (auto _ : state) {
        auto r = run_command(engine, "arrange.selectionPane", Json::object());
        if (!r) state.SkipWithError(r.error().text().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10'000);
}
BENCHMARK(BM_SelectionPane)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace calvix::engine

BENCHMARK_MAIN();
