// calc/pass/tests/wide_area_aggregate_test.cpp — aggregates over whole
// columns whose rows, cut to the sheet's used range, pass the cell limit
// (a hundred columns beside a column of 200,000 numbers) while few of their
// cells hold anything: each gives what a walk over every shown cell gives,
// with or without arrays there; where even the cells holding values pass the
// limit, #NUM!, the same for COUNT as for SUM, never a count of nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calc/tests/recalc_fixture.h"
#include "core/cell_ref.h"
#include "core/limits.h"
#include "core/value.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

constexpr std::uint32_t kNumberRows = 200'000;  // column A: 200,000 x 100 cells pass the limit
constexpr std::uint32_t kColCW = 100;

// Sheet1: A1:A200000 numbers and a few values in B:CW (a number in B5, C7
// and CW9, a text in D3, TRUE in E4); with `arrays`, also a two-cell legacy
// array over rows 1 and 2 of every column B:CW and a dynamic array spilled
// from CV20. The formulas stand on Sheet2.
void fill_wide(testing::Document& doc, bool arrays) {
    doc.book.add_sheet("Sheet2");
    for (std::uint32_t r = 1; r <= kNumberRows; ++r)
        doc.put("A" + std::to_string(r), std::to_string(r % 97));
    doc.put("B5", "3");
    doc.put("C7", "-4");
    doc.put("CW9", "50");
    doc.put("D3", "x");
    doc.put("E4", "TRUE");
    if (!arrays) return;
    for (std::uint32_t c = 1; c <= kColCW; ++c)
        doc.put_array(RangeRef{{0, c}, {1, c}}, "={1;2}*" + std::to_string(c));
    doc.put("CV20", "=SEQUENCE(3)");
}

// What COUNT, COUNTA, SUM, MAX and AVERAGE give over the cells of columns
// c0..c1 of Sheet1, by a walk over every cell the sheet shows there.
struct Walked {
    double count = 0, counta = 0, sum = 0;
    double max = -std::numeric_limits<double>::infinity();
};

Walked walk_shown(const model::Sheet& sheet, std::uint32_t c0, std::uint32_t c1) {
    // Every cell that can show a value: the stored ones and those of the
    // spill ranges, each once.
    const RangeRef columns{{0, c0}, {kLastRow, c1}};
    std::set<std::pair<std::uint32_t, std::uint32_t>> cells;
    for (const model::StoredCell& stored : sheet.cells().range_iter(columns))
        cells.emplace(stored.row, stored.col);
    for (const auto& [extent, anchor] : *sheet.spill_ranges)
        for (std::uint32_t r = extent.start.row; r <= extent.end.row; ++r)
            for (std::uint32_t c = std::max(extent.start.col, c0);
                 c <= std::min(extent.end.col, c1); ++c)
                cells.emplace(r, c);
    Walked w;
    for (const auto& [r, c] : cells) {
        const Value v = sheet.value_at(r, c);
        if (v.is_empty()) continue;
        ++w.counta;
        if (!v.is_number()) continue;
        ++w.count;
        w.sum += v.as_number();
        w.max = std::max(w.max, v.as_number());
    }
    return w;
}

struct Aggregate {
    const char* name;
    double (*expected)(const Walked&);
};
constexpr Aggregate kAggregates[] = {
    {"COUNT", [](const Walked& w) { return w.count; }},
    {"COUNTA", [](const Walked& w) { return w.counta; }},
    {"SUM", [](const Walked& w) { return w.sum; }},
    {"MAX", [](const Walked& w) { return w.max; }},
    {"AVERAGE", [](const Walked& w) { return w.sum / w.count; }},
};

struct Range {
    const char* text;
    std::uint32_t c0, c1;
    // Whether the cells that hold values may pass the limit themselves
    // (column A's 200,000 rows by the columns up to CW): #NUM! is then
    // allowed, never another wrong value.
    bool may_refuse;
};
constexpr Range kRanges[] = {
    {"B:CW", 1, kColCW, false},   {"C:XFD", 2, kLastCol, false}, {"B1:CW1048576", 1, kColCW, false},
    {"A:XFD", 0, kLastCol, true}, {"A:CW", 0, kColCW, true},
};

TEST(WideAreaAggregate, WholeColumnsPastTheCellLimitGiveWhatAWalkGives) {
    for (const bool arrays : {false, true}) {
        SCOPED_TRACE(arrays ? "with arrays" : "plain");
        testing::Document doc;
        fill_wide(doc, arrays);
        std::uint32_t row = 0;
        for (const Range& range : kRanges)
            for (const Aggregate& f : kAggregates)
                doc.book.set(1, row++, 0,
                             std::string("=") + f.name + "(Sheet1!" + range.text + ")");
        doc.recalc_all();
        if (arrays) ASSERT_EQ(doc.shown("CV22"), "3");

        row = 0;
        for (const Range& range : kRanges) {
            const Walked w = walk_shown(doc.wb().sheet(0), range.c0, range.c1);
            const Value count = doc.wb().sheet(1).value_at(row, 0);
            const Value sum = doc.wb().sheet(1).value_at(row + 2, 0);
            if (range.may_refuse) {
                EXPECT_EQ(count.is_error(), sum.is_error()) << range.text;
            }
            for (const Aggregate& f : kAggregates) {
                SCOPED_TRACE(std::string(f.name) + "(" + range.text + ")");
                const Value got = doc.wb().sheet(1).value_at(row++, 0);
                if (range.may_refuse && got.is_error()) {
                    EXPECT_EQ(got.as_error(), ErrorKind::Num);
                    continue;
                }
                ASSERT_TRUE(got.is_number()) << testing::show(got);
                const double want = f.expected(w);
                EXPECT_NEAR(got.as_number(), want, 1e-9 * std::max(1.0, std::abs(want)));
            }
        }
    }
}

// Where only a few cells hold values, however far apart (the first row of
// one column and row 200,000 of another, an array on the sheet so that no
// walk of the stored cells answers), each aggregate gives what those values
// give, the blank cells counted as blank: what must be read is those cells,
// not the area between them.
TEST(WideAreaAggregate, FewCellsFarApartAreReadByTheirValues) {
    testing::Document doc;
    doc.book.add_sheet("Sheet2");
    doc.put("B1", "1");
    doc.put("CW200000", "2");
    doc.put_array(RangeRef{{0, 102}, {1, 102}}, "={1;2}");
    const std::pair<const char*, const char*> cases[] = {
        {"=COUNT(Sheet1!B:CW)", "2"},
        {"=COUNTA(Sheet1!B:CW)", "2"},
        {"=SUM(Sheet1!B:CW)", "3"},
        {"=MAX(Sheet1!B:CW)", "2"},
        {"=AVERAGE(Sheet1!B:CW)", "1.5"},
        {"=COUNTBLANK(Sheet1!B:CW)", "104857598"},
        {"=COUNT((Sheet1!B:CW,Sheet1!A1))", "2"},
        // A lifted call gives a value for every cell: those pass the limit.
        {"=ISNUMBER(Sheet1!B:CW)", "#NUM!"},
    };
    for (std::uint32_t i = 0; i < std::size(cases); ++i) doc.book.set(1, i, 0, cases[i].first);
    doc.recalc_all();
    for (std::uint32_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(testing::show(doc.wb().sheet(1).value_at(i, 0)), cases[i].second)
            << cases[i].first;
}

// Where the cells that hold values pass the limit themselves (two legacy
// arrays fill B:I and J:Q, 16,777,216 cells), every call that reads them is
// #NUM!, the same for a count that passes over errors as for a sum, never a
// count of the cells it could read.
TEST(WideAreaAggregate, ValuesPastTheLimitAreNumForEveryCall) {
    testing::Document doc;
    doc.book.add_sheet("Sheet2");
    doc.put_array(RangeRef{{0, 1}, {kLastRow, 8}}, "=1");
    doc.put_array(RangeRef{{0, 9}, {kLastRow, 16}}, "=2");
    const char* const formulas[] = {
        "=COUNT(Sheet1!B:Q)",
        "=COUNTA(Sheet1!B:Q)",
        "=SUM(Sheet1!B:Q)",
        "=MAX(Sheet1!B:Q)",
        "=MEDIAN(Sheet1!B:Q)",
        "=AVERAGE(Sheet1!B:Q)",
        "=COUNTBLANK(Sheet1!B:Q)",
        "=COUNTIF(Sheet1!B:Q,\">0\")",
        "=COUNTIFS(Sheet1!B:Q,\">0\")",
        "=SUMIFS(Sheet1!B:Q,Sheet1!B:Q,\">0\")",
        "=SUBTOTAL(2,Sheet1!B:Q)",
        "=ROWS(VSTACK(Sheet1!B:Q))",
        "=COUNT((Sheet1!B:Q,Sheet1!A1))",
    };
    for (std::uint32_t i = 0; i < std::size(formulas); ++i) doc.book.set(1, i, 0, formulas[i]);
    doc.book.set(1, 20, 0, "=COUNT(Sheet1!B:I)");  // each array alone is within it
    doc.recalc_all();
    ASSERT_EQ(doc.shown("A21", 1), "8388608");
    for (std::uint32_t i = 0; i < std::size(formulas); ++i)
        EXPECT_EQ(testing::show(doc.wb().sheet(1).value_at(i, 0)), "#NUM!") << formulas[i];
}

}  // namespace
}  // namespace calvix::calc
