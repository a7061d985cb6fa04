// bench/engine_data_bench.cpp — the data tools through run_command on large
// lists: sorting a million rows by two keys, filtering a column by a list of
// values, the advanced filter in place, removing duplicate rows, splitting
// texts into columns, circling invalid cells, and the filter drop-down's
// items of a million-row column.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/data/autofilter.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/objects/auto_filter.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

// Scatters consecutive inputs into values that look random but are the same in every run, so the
// lists below never differ between runs. The multiplication wraps modulo 2^64, which is well
// defined for unsigned types, and 0 maps to 0.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
}

Value text(std::string s) {
    return Value::text_from_string(std::move(s));
}

// A header row, then `rows` rows of `cols` columns made by `cell(r, c)`.
template <class F>
void open_list(Engine& engine, std::uint32_t rows, std::uint32_t cols, F cell) {
    // `cell` is called with r from 1 up, never 0, because row 0 holds the headers H0, H1 and so
    // on. The list therefore covers rows + 1 sheet rows. `sheet` refers into `book` and must not
    // be used once the book has been moved into the document.
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t c = 0; c < cols; ++c)
        (void)sheet.set_value(0, c, text("H" + std::to_string(c)));
    for (std::uint32_t r = 1; r <= rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c) (void)sheet.set_value(r, c, cell(r, c));
    engine.add_document(Document(std::move(book), "Book1", std::nullopt, false));
}

// The + 1 takes in the header row: 1,000,000 rows up to 'E' give "A1:E1000001". A single char for
// the last column limits this to columns A to Z.
std::string a1_rows(std::uint32_t rows, char last_col) {
    return std::string("A1:") + last_col + std::to_string(rows + 1);
}

void BM_SortRows(benchmark::State& state) {
    const std::uint32_t rows = 1'000'000;
    Engine engine;
    open_list(engine, rows, 5, [](std::uint32_t r, std::uint32_t c) {
        // With five columns, r * 8 + c is a different input for each cell. Column A gets at most
        // 100,000 distinct numbers over a million rows, about ten rows to a value, so the second
        // key has many ties to settle.
        const std::uint64_t h = mix(r * 8 + c);
        return c % 2 == 0 ? Value::number(double(h % 100'000))
                          : text("t" + std::to_string(h % 5'000));
    });
    // Turning the order round after each pass keeps the next one from finding its rows already in
    // the order it asks for. The three passes run ascending, descending, ascending.
    bool desc = false;
    for (auto _ : state) {
        Json keys =
            Json::array({{{"column", "A"}, {"order", desc ? "desc" : "asc"}}, {{"column", "B"}}});
        auto r = run_command(engine, "data.sort",
                             Json{{"range", a1_rows(rows, 'E')}, {"header", true}, {"keys", keys}});
        if (!r) state.SkipWithError(r.error().text().c_str());
        desc = !desc;
    }
    // Counts list rows as items, so the reported rate is rows per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
}
BENCHMARK(BM_SortRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FilterValues(benchmark::State& state) {
    const std::uint32_t rows = 1'000'000;
    Engine engine;
    open_list(engine, rows, 2, [](std::uint32_t r, std::uint32_t c) {
        return c == 0 ? text("item" + std::to_string(mix(r) % 1'000)) : Value::number(r);
    });
    Json values = Json::array();
    // Picks item0, item7 and so on up to item693: 100 of the 1,000 possible names, so roughly a
    // tenth of the rows match.
    for (int i = 0; i < 100; ++i) values.push_back("item" + std::to_string(i * 7));
    (void)run_command(engine, "data.filter", Json{{"range", a1_rows(rows, 'B')}});
    for (auto _ : state) {
        // This call names a column but no range; the filter over the list was put on once before
        // the timing.
        auto r = run_command(engine, "data.filterBy", Json{{"column", 0}, {"values", values}});
        if (!r) state.SkipWithError(r.error().text().c_str());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
}
BENCHMARK(BM_FilterValues)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AdvancedFilter(benchmark::State& state) {
    const std::uint32_t rows = 1'000'000;
    Engine engine;
    open_list(engine, rows, 3, [](std::uint32_t r, std::uint32_t c) {
        const std::uint64_t h = mix(r * 4 + c);
        // Column A is split about evenly between West and East, and the other columns run from 0
        // to 999. Criteria in one row must hold together, while either row is enough: West with H1
        // over 500, or East with H1 under 100, which is about 30 % of the rows. The criteria
        // headings must match the list's H0 and H1.
        return c == 0 ? text(h % 2 ? "West" : "East") : Value::number(double(h % 1'000));
    });
    // Two criteria rows of two conditions in F1:G3.
    model::Sheet& sheet = engine.documents.at(engine.active_doc).workbook_mut().sheet_mut(0);
    (void)sheet.set_value(0, 5, text("H0"));
    (void)sheet.set_value(0, 6, text("H1"));
    (void)sheet.set_value(1, 5, text("West"));
    (void)sheet.set_value(1, 6, text(">500"));
    (void)sheet.set_value(2, 5, text("East"));
    (void)sheet.set_value(2, 6, text("<100"));
    for (auto _ : state) {
        auto r = run_command(engine, "data.advancedFilter",
                             Json{{"range", a1_rows(rows, 'C')}, {"criteria", "F1:G3"}});
        if (!r) state.SkipWithError(r.error().text().c_str());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
}
BENCHMARK(BM_AdvancedFilter)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RemoveDuplicates(benchmark::State& state) {
    const std::uint32_t rows = 1'000'000;
    Engine engine;
    // A tenth of the rows repeat an earlier row.
    open_list(engine, rows, 3, [](std::uint32_t r, std::uint32_t c) {
        // Row 20 copies row 13, row 30 copies row 23, and so on. A copied row number ends in 3, so
        // it is never a copy itself, and r > 10 leaves row 10 unique. That makes 99,999
        // duplicates, equal in all three columns since each value depends only on base and c.
        const std::uint32_t base = r % 10 == 0 && r > 10 ? r - 7 : r;
        return c == 1 ? text("k" + std::to_string(base)) : Value::number(double(base * 3 + c));
    });
    for (auto _ : state) {
        auto r = run_command(engine, "data.removeDuplicates",
                             Json{{"range", a1_rows(rows, 'C')}, {"header", true}});
        if (!r) state.SkipWithError(r.error().text().c_str());
        // Undo puts the removed rows back, so the next pass has the same duplicates to find. It
        // runs with the timer paused and stays out of the figure.
        state.PauseTiming();
        (void)run_command(engine, "edit.undo", Json::object());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
}
BENCHMARK(BM_RemoveDuplicates)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TextToColumns(benchmark::State& state) {
    const std::uint32_t rows = 100'000;
    Engine engine;
    open_list(engine, rows, 1,
              [](std::uint32_t, std::uint32_t) { return text("a,12,2024-01-15,\"x,y\""); });
    for (auto _ : state) {
        // The range starts at A2 to leave the header out. Output begins at C2, clear of column A,
        // so the source texts are still there for the next pass.
        auto r = run_command(engine, "data.textToColumns",
                             Json{{"range", "A2:A" + std::to_string(rows + 1)},
                                  {"delimiters", {","}},
                                  {"destination", "C2"}});
        if (!r) state.SkipWithError(r.error().text().c_str());
    }
    // Four items a row, one for each field of the text: a, 12, the date, and the quoted x,y
    // counted as one.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows * 4);
}
BENCHMARK(BM_TextToColumns)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CircleInvalid(benchmark::State& state) {
    const std::uint32_t rows = 100'000;
    Engine engine;
    // Values cycle through 0 to 149, while the limits in D1 and D2 are 10 and 120. So 0 to 9 and
    // 121 to 149 fall outside them, 39 in every full cycle and 25,983 of the 100,000 cells.
    open_list(engine, rows, 1,
              [](std::uint32_t r, std::uint32_t) { return Value::number(r % 150); });
    model::Sheet& sheet = engine.documents.at(engine.active_doc).workbook_mut().sheet_mut(0);
    (void)sheet.set_value(0, 3, Value::number(10));
    (void)sheet.set_value(1, 3, Value::number(120));
    (void)run_command(engine, "data.validation",
                      Json{{"range", "A2:A" + std::to_string(rows + 1)},
                           {"type", "whole"},
                           {"formula1", "=$D$1"},
                           {"formula2", "=$D$2"}});
    for (auto _ : state) {
        // No range is passed; the cells to check come from the validation rule set before the
        // loop.
        auto r = run_command(engine, "data.circleInvalid", Json::object());
        if (!r) state.SkipWithError(r.error().text().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
}
BENCHMARK(BM_CircleInvalid)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FilterItems(benchmark::State& state) {
    const std::uint32_t rows = 1'000'000;
    Engine engine;
    open_list(engine, rows, 1, [](std::uint32_t r, std::uint32_t) {
        return text("name" + std::to_string(mix(r) % 1'000));
    });
    (void)run_command(engine, "data.filter", Json{{"range", a1_rows(rows, 'A')}});
    // Taken after data.filter has run, so that the book read here carries the filter. No command
    // runs in the loop, so the reference stays good throughout.
    const model::Workbook& book = engine.documents.at(engine.active_doc).workbook();
    for (auto _ : state) {
        // Called directly rather than through run_command, so the figure is that of building the
        // items alone: at most 1,000 distinct names out of a million cells.
        auto items = autofilter_items(book, 0, 0);
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
}
BENCHMARK(BM_FilterItems)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace calvix::engine

BENCHMARK_MAIN();
