// engine/tests/toolpak_fixture.h — helpers of the Data Analysis tests: an
// engine holding a workbook filled column by column, and readers of a report
// grid's cells.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "engine/command_families/whatif/report_grid.h"
#include "engine/engine.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine::test {

// How the command's parameter errors read.
inline constexpr std::string_view kInvalid = "invalid parameters for `data.analysisToolPak`: ";

inline Value N(double x) {
    return Value::number(x);
}
inline Value T(std::string_view s) {
    return Value::text_from_str(s);
}
inline const Value B;  // a blank cell
inline Value E(ErrorKind k) {
    return Value::error(k);
}

// Values written down from `top` (or across, when `across`).
struct Fill {
    std::string_view top;
    std::vector<Value> values;
    bool across = false;
};

// Writes the runs to the first sheet in the order given, so a later run replaces values of an
// earlier one where they overlap.
inline model::Workbook book_with(std::initializer_list<Fill> runs) {
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    for (const Fill& run : runs) {
        const auto at = parse_cell_ref(run.top);
        EXPECT_TRUE(at.has_value()) << run.top;
        for (std::size_t i = 0; i < run.values.size(); ++i) {
            // A blank is not written, but it keeps its place: {1, blank, 3} from A1 fills A1 and
            // A3 and leaves A2 unset.
            if (run.values[i].is_empty()) continue;
            // The position in the list is added either to the row or to the column. Three values
            // across from D1 land in D1, E1 and F1.
            const auto k = static_cast<std::uint32_t>(i);
            (void)sheet.set_value(at->row + (run.across ? 0 : k), at->col + (run.across ? k : 0),
                                  run.values[i]);
        }
    }
    return book;
}

// An engine whose active document holds the runs.
struct ToolPakTest : ::testing::Test {
    Engine engine;
    void load(std::initializer_list<Fill> runs) { open(engine, book_with(runs)); }
    // Looks up the active document at each call, so it follows a later `load`.
    const model::Workbook& workbook() { return active(engine).workbook(); }
};

// Returns null for a cell the report never set, which lets tests tell a skipped cell from a
// written one. The pointer leads into the grid, so the grid must outlive it.
inline const Value* at(const ReportGrid& g, std::uint32_t r, std::uint32_t c) {
    const auto it = g.cells.find({r, c});
    return it == g.cells.end() ? nullptr : &it->second;
}

// Reports the first thing that is wrong: the cell is unset, holds something other than a number,
// or is too far from `x`. Each failure names the cell and what it holds.
inline ::testing::AssertionResult is_num(const ReportGrid& g, std::uint32_t r, std::uint32_t c,
                                         double x, double tol = 1e-12) {
    const Value* v = at(g, r, c);
    if (!v) return ::testing::AssertionFailure() << "(" << r << "," << c << ") unset";
    if (!v->is_number())
        return ::testing::AssertionFailure()
               << "(" << r << "," << c << ") is " << v->display_text() << ", not " << x;
    // The tolerance grows with the expected value but never falls below `tol` itself. With the
    // default, 200 may be off by 2e-10, while 0.01 may be off by 1e-12.
    if (std::fabs(v->as_number() - x) > tol * std::max(1.0, std::fabs(x)))
        return ::testing::AssertionFailure()
               << "(" << r << "," << c << ") is " << v->as_number() << ", not " << x;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult is_err(const ReportGrid& g, std::uint32_t r, std::uint32_t c,
                                         ErrorKind k) {
    const Value* v = at(g, r, c);
    if (!v) return ::testing::AssertionFailure() << "(" << r << "," << c << ") unset";
    // The kind is read only once the value is known to be an error, so a number or a text fails
    // with a message.
    if (!v->is_error() || v->as_error() != k)
        return ::testing::AssertionFailure() << "(" << r << "," << c << ") is " << v->display_text()
                                             << ", not " << error_literal(k);
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult is_text(const ReportGrid& g, std::uint32_t r, std::uint32_t c,
                                          std::string_view s) {
    const Value* v = at(g, r, c);
    if (!v) return ::testing::AssertionFailure() << "(" << r << "," << c << ") unset";
    // The type is asked first, so a number that is displayed as the same characters doesn't pass
    // for text.
    if (!v->is_text() || v->as_text() != s)
        return ::testing::AssertionFailure()
               << "(" << r << "," << c << ") is " << v->display_text() << ", not " << s;
    return ::testing::AssertionSuccess();
}

// The display text of a failed tool or command.
template <class R>
std::string error_text(const R& result) {
    return result ? std::string("(no error)") : result.error().text();
}

}  // namespace calvix::engine::test
