// calc/pass/tests/range_read_test.cpp — range reads during a pass: stored values,
// formula cells evaluated on demand, stored spills and this pass's arrays laid
// over them; walks over stored cells only; the cached used range.
#include "calc/pass/range_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "calc/tests/range_fixture.h"
#include "core/limits.h"

namespace calvix::calc {
namespace {

using range_testing::put;
using range_testing::put_formula;
using range_testing::put_spilled;
using range_testing::range;
using range_testing::value_texts;
using Texts = std::vector<std::string>;

TEST(ReadRange, StoredFormulaAndSpilledValues) {
    model::Workbook book = range_testing::book({"Sheet1"});
    put(book, 0, "A1", 1);
    put_formula(book, 0, "B1", "=A1*2");
    put_spilled(book, 0, "B2", 7);
    range_testing::Pass pass(book);
    EXPECT_EQ(value_texts(pass.host.read_range(0, range("A1:B2"))), (Texts{"1", "2", "", "7"}));
    // The formula was evaluated through the memo on the way.
    EXPECT_TRUE(pass.host.memo.contains(CellKey{0, 0, 1}));
}

TEST(ReadRange, ArrayOfThePassReplacesStoredSpills) {
    model::Workbook book = range_testing::book({"Sheet1"});
    put_formula(book, 0, "C1", "={10;20;30}");
    range_testing::put_spill_range(book, 0, "C1:C2");
    put_spilled(book, 0, "C2", 99);
    range_testing::Pass pass(book);
    EXPECT_EQ(value_texts(pass.host.read_range(0, range("C1:C3"))), (Texts{"10", "20", "30"}));
    // Only the part of the array inside the rectangle is laid over it.
    EXPECT_EQ(value_texts(pass.host.read_range(0, range("B2:D3"))),
              (Texts{"", "20", "", "", "30", ""}));
}

TEST(ReadRange, ArrayAnchoredOutsideTheRectangleIsSeen) {
    model::Workbook book = range_testing::book({"Sheet1"});
    put_formula(book, 0, "A1", "={1,2,3;4,5,6}");
    range_testing::Pass pass(book);
    pass.host.read_cell(0, 0, 0);
    EXPECT_EQ(value_texts(pass.host.read_range(0, range("B2:D2"))), (Texts{"5", "6", ""}));
    // An array on another sheet is not laid over this one.
    EXPECT_EQ(value_texts(pass.host.read_range(1, range("B2:C2"))), (Texts{"", ""}));
}

TEST(ReadRange, LaterAnchorWinsWhereArraysOverlap) {
    // B1 spills down into B2, A2 spills right into B2: neither anchor lies in
    // the other's extent, so both spill; the later anchor (A2) wins.
    model::Workbook book = range_testing::book({"Sheet1"});
    put_formula(book, 0, "B1", "={1;2}");
    put_formula(book, 0, "A2", "={5,6}");
    range_testing::Pass pass(book);
    pass.host.evaluate_cell_deep(CellKey{0, 0, 1});
    pass.host.evaluate_cell_deep(CellKey{0, 1, 0});
    ASSERT_EQ(pass.host.spills.size(), 2u);
    EXPECT_EQ(value_texts(pass.host.read_range(0, range("A1:B2"))), (Texts{"", "1", "5", "6"}));
}

TEST(ReadRange, WholeColumnOverASparseColumn) {
    model::Workbook book = range_testing::book({"Sheet1"});
    put(book, 0, "B2", 1);
    put_formula(book, 0, "B900000", "=B2+1");
    put_spilled(book, 0, "B1048576", 5);
    put(book, 0, "C3", 9);  // beside the column
    range_testing::Pass pass(book);
    const std::vector<Value> column = pass.host.read_range(0, range("B:B"));
    ASSERT_EQ(column.size(), std::size_t{kMaxRows});
    std::size_t filled = 0;
    for (const Value& v : column) filled += v.is_empty() ? 0 : 1;
    EXPECT_EQ(filled, 3u);
    EXPECT_EQ(range_testing::value_text(column[1]), "1");
    EXPECT_EQ(range_testing::value_text(column[899999]), "2");
    EXPECT_EQ(range_testing::value_text(column[kLastRow]), "5");
}

// A one-column rectangle places cells by row alone: from a later row, with
// gaps, a formula cell and cells beside it that must not show.
TEST(ReadRange, ColumnFromALaterRow) {
    model::Workbook book = range_testing::book({"Sheet1"});
    put(book, 0, "B3", 1);
    put(book, 0, "A4", 8);
    put_formula(book, 0, "B5", "=B3+1");
    put(book, 0, "C5", 9);
    put(book, 0, "B7", 3);
    put(book, 0, "B8", 4);
    range_testing::Pass pass(book);
    EXPECT_EQ(value_texts(pass.host.read_range(0, range("B3:B7"))), (Texts{"1", "", "2", "", "3"}));
}

// A rectangle read at once holds what reading its cells one by one gives,
// on a sheet with a filled table (leaves read by position), scattered
// numbers, texts, errors, formula cells, style-only cells and stored spilled
// values, over rectangles that start and end anywhere around them.
TEST(ReadRange, MatchesReadingEachCell) {
    std::mt19937 rng(913);
    auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    model::Workbook book = range_testing::book({"Sheet1"});
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 300; ++r)
        for (std::uint32_t c = 2; c < 7; ++c)
            (void)sheet.set_value(r, c, Value::number(r * 10 + c));
    for (int i = 0; i < 600; ++i) {
        const std::uint32_t r = pick(400);
        const std::uint32_t c = pick(14);
        const std::string at = CellRef{r, c}.to_a1();
        switch (pick(7)) {
            case 0:
                put(book, 0, at, Value::text_from_str(pick(2) ? "x" : "yz"));
                break;
            case 1:
                put(book, 0, at, Value::error(ErrorKind::NA));
                break;
            case 2:
                put_formula(book, 0, at, "=C" + std::to_string(pick(300) + 1) + "*2");
                break;
            case 3:
                range_testing::put_style(book, 0, at);
                break;
            case 4:
                if (!sheet.cells().get(r, c)) put_spilled(book, 0, at, -1.0 * i);
                break;
            case 5:
                (void)sheet.remove_cell(r, c);
                break;
            default:
                put(book, 0, at, 0.5 * i);
                break;
        }
    }
    std::vector<RangeRef> ranges = {range("A1:N400"), range("C1:C300"), range("C:C"),
                                    range("E64:E65"), range("A:B"),     range("O1:P9")};
    for (int i = 0; i < 150; ++i) {
        const std::uint32_t r0 = pick(420), c0 = pick(15);
        ranges.push_back({{r0, c0}, {r0 + pick(140), c0 + pick(6)}});
    }
    for (const RangeRef& r : ranges) {
        range_testing::Pass pass(book);
        const std::vector<Value> got = pass.host.read_range(0, r);
        const std::size_t width = std::size_t{r.end.col} - r.start.col + 1;
        ASSERT_EQ(got.size(), (std::size_t{r.end.row} - r.start.row + 1) * width);
        range_testing::Pass cells(book);
        for (std::size_t i = 0; i < got.size(); ++i) {
            const auto row = static_cast<std::uint32_t>(r.start.row + i / width);
            const auto col = static_cast<std::uint32_t>(r.start.col + i % width);
            ASSERT_EQ(range_testing::value_text(got[i]),
                      range_testing::value_text(cells.host.read_cell(0, row, col)))
                << CellRef{row, col}.to_a1() << " in " << r.to_a1();
        }
    }
}

TEST(ReadRange, SheetOutOfRangeGivesEmptyValues) {
    model::Workbook book = range_testing::book({"Sheet1"});
    put(book, 0, "A1", 1);
    range_testing::Pass pass(book);
    EXPECT_EQ(value_texts(pass.host.read_range(3, range("A1:C2"))), Texts(6, ""));
}

TEST(ReadRange, ProvisionalArrayMarksTheRead) {
    model::Workbook book = range_testing::book({"Sheet1"});
    range_testing::Pass pass(book);
    CalcHost& host = pass.host;
    host.iterative = true;
    host.spills[CellKey{0, 4, 4}] =
        Value::from_array(*Array::from_vec(2, 1, {Value::number(1), Value::number(2)}));
    host.provisional.insert(CellKey{0, 4, 4});
    host.read_range(0, range("A1:D9"));  // beside the array
    EXPECT_FALSE(host.read_provisional);
    host.read_range(0, range("E6:F9"));  // over its second element
    EXPECT_TRUE(host.read_provisional);
}

// Column A of a sheet with a few stored cells far apart.
class VisitRange : public ::testing::Test {
  protected:
    VisitRange() : book(range_testing::book({"Sheet1", "Sheet2"})) {
        put(book, 0, "A1", 1);
        put(book, 0, "A5", Value::text_from_str("x"));
        put_formula(book, 0, "A7", "=A1+1");
        range_testing::put_style(book, 0, "A9");
        put(book, 0, "A1000000", 3);
        put(book, 0, "B3", 100);
    }

    // The values visited over column A, or "declined".
    Texts visit(range_testing::Pass& pass, std::uint64_t sheet = 0,
                std::string_view where = "A:A") {
        Texts seen;
        const bool done = pass.host.visit_range_values(sheet, range(where), [&](const Value& v) {
            seen.push_back(range_testing::value_text(v));
            return true;
        });
        if (!done) return {"declined"};
        return seen;
    }

    model::Workbook book;
};

TEST_F(VisitRange, WholeColumnVisitsStoredCellsTopToBottom) {
    range_testing::Pass pass(book);
    EXPECT_EQ(visit(pass), (Texts{"1", "x", "2", "", "3"}));
}

TEST_F(VisitRange, DeclinesWhenThePassSpilledOnTheSheet) {
    put_formula(book, 0, "K1", "={1;2}");
    range_testing::Pass pass(book);
    pass.host.read_cell(0, 0, 10);
    EXPECT_EQ(visit(pass), Texts{"declined"});
    // Another sheet's arrays do not matter.
    put(book, 1, "A2", 4);
    range_testing::Pass other(book);
    other.host.read_cell(0, 0, 10);
    EXPECT_EQ(visit(other, 1), Texts{"4"});
}

TEST_F(VisitRange, DeclinesWhenAFormulaInsideSpills) {
    put_formula(book, 0, "A3", "={7;8}");
    range_testing::Pass pass(book);
    EXPECT_EQ(visit(pass), Texts{"declined"});
}

TEST_F(VisitRange, StoredSpilledValuesInsideDecline) {
    put_spilled(book, 0, "C4", 5);
    range_testing::Pass outside(book);
    EXPECT_EQ(visit(outside), (Texts{"1", "x", "2", "", "3"}));
    put_spilled(book, 0, "A2", 5);
    range_testing::Pass inside(book);
    EXPECT_EQ(visit(inside), Texts{"declined"});
}

TEST_F(VisitRange, VisitorStopsTheWalk) {
    put(book, 0, "A6", Value::error(ErrorKind::NA));
    range_testing::Pass pass(book);
    Texts seen;
    const bool done = pass.host.visit_range_values(0, range("A:B"), [&](const Value& v) {
        seen.push_back(range_testing::value_text(v));
        return !v.is_error();
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, (Texts{"1", "100", "x", "#N/A"}));
}

// A visitor that stops early does not keep the formula cells after that
// point from being evaluated: the pass evaluates the same cells whatever the
// visitor does.
TEST_F(VisitRange, FormulasAfterAStopAreStillEvaluated) {
    put(book, 0, "A6", Value::error(ErrorKind::NA));
    range_testing::Pass pass(book);
    Texts seen;
    const bool done = pass.host.visit_range_values(0, range("A:A"), [&](const Value& v) {
        seen.push_back(range_testing::value_text(v));
        return !v.is_error();
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, (Texts{"1", "x", "#N/A"}));
    EXPECT_TRUE(pass.host.memo.contains(CellKey{0, 6, 0}));  // A7, past the stop
}

// Batches carry the values of the one-by-one walk in the same order, with
// formula results among them, across runs longer than one batch.
TEST_F(VisitRange, BatchesCarryTheSameValues) {
    for (std::uint32_t r = 10; r < 700; ++r) {
        if (r % 3 == 0) put(book, 0, "A" + std::to_string(r + 1), double(r));
    }
    put_formula(book, 0, "A400", "=A1*5");
    range_testing::Pass pass(book);
    Texts batched;
    const bool done =
        pass.host.visit_range_batches(0, range("A:A"), [&](std::span<const Value* const> batch) {
            EXPECT_FALSE(batch.empty());
            for (const Value* v : batch) batched.push_back(range_testing::value_text(*v));
            return true;
        });
    EXPECT_TRUE(done);
    EXPECT_EQ(batched, visit(pass));
    EXPECT_NE(std::find(batched.begin(), batched.end(), "5"), batched.end());
}

TEST_F(VisitRange, SheetOutOfRangeDeclines) {
    range_testing::Pass pass(book);
    EXPECT_EQ(visit(pass, 5), Texts{"declined"});
}

TEST(SheetUsedRange, ComputedOncePerSheet) {
    model::Workbook book = range_testing::book({"Sheet1", "Empty"});
    put(book, 0, "B2", 1);
    put(book, 0, "D9", 1);
    range_testing::Pass pass(book);
    EXPECT_EQ(pass.host.sheet_used_range(0), range("B2:D9"));
    EXPECT_EQ(pass.host.sheet_used_range(1), std::nullopt);
    EXPECT_EQ(pass.host.sheet_used_range(7), std::nullopt);
    ASSERT_TRUE(pass.host.used_ranges.contains(0));
    // Served from the cache from now on.
    pass.host.used_ranges[0] = range("A1");
    EXPECT_EQ(pass.host.sheet_used_range(0), range("A1"));
}

TEST(SheetUsedRange, WidenedByStoredSpills) {
    model::Workbook book = range_testing::book({"Sheet1"});
    put(book, 0, "B2", 1);
    range_testing::put_spill_range(book, 0, "C3:C8");
    range_testing::Pass pass(book);
    EXPECT_EQ(pass.host.sheet_used_range(0), range("B2:C8"));
}

}  // namespace
}  // namespace calvix::calc
