// calc/pass/tests/whole_range_memory_test.cpp — whole columns past the used
// cells cost what is stored: the counts, the element-wise operators and the
// searches for a blank below never ask for a block the size of a million
// rows (12 MB), which the ceiling would refuse, and neither do legacy array
// formulas whose blocks are whole columns, which store their used rows and
// one value for the rest.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "calc/pass/tests/allocation_ceiling.h"
#include "calc/tests/eval_fixture.h"
#include "calc/tests/recalc_fixture.h"
#include "core/limits.h"

namespace calvix::calc {
namespace {

TEST(WholeRangeMemory, CutPartStandsAsOneElement) {
    testing::EvalBook book;
    book.set(0, 1, "1");
    book.set(1, 1, "2");
    book.set(2, 1, "5");
    const struct {
        const char* formula;
        const char* expected;
    } cases[] = {
        {"=COUNTBLANK(B:B)", "1048573"},
        {"=SUMPRODUCT(B:B*0+1)", "1048576"},
        {"=SUMPRODUCT(--(B:B=0),B:B+1)", "1048573"},
        {"=SUM(IF(B:B>1,1,0))", "2"},
        {"=COUNTA(B:B&\"\")", "1048576"},
        {"=ROWS(-B:B)", "1048576"},
        {"=MATCH(F5,B:B,0)", "4"},
        {"=VLOOKUP(F5,B:C,2,FALSE)", "0"},
        {"=XLOOKUP(F5,B:B,C:C)", "<empty>"},
        {"=VLOOKUP(2,B:E,4,FALSE)", "0"},
    };
    for (const auto& c : cases) {
        testing::AllocationCeiling ceiling(1u << 20);
        const std::string got = testing::show(testing::eval_at(book, c.formula, 0, 0, 5));
        EXPECT_EQ(ceiling.refused(), 0u) << c.formula;
        EXPECT_EQ(got, c.expected) << c.formula;
    }
}

// `text` as the legacy array formula of the whole column `col`.
void put_column_array(testing::Document& doc, std::uint32_t col, std::string_view text) {
    doc.put_array(RangeRef{{0, col}, {kLastRow, col}}, text);
}

// Whether every block the sheet keeps whole stores `rows` rows of one
// column, none of them as a spilled value a cell.
bool blocks_store(const model::Sheet& sheet, std::size_t rows) {
    if (!sheet.spill_values->empty()) return false;
    for (const auto& [range, block] : *sheet.spill_blocks) {
        const Array& a = block.array.as_array();
        if (a.rows != rows || a.cols != 1 || !a.has_rest()) return false;
    }
    return true;
}

TEST(WholeRangeMemory, ArrayFormulasOverWholeColumnsStoreTheirUsedRows) {
    testing::Document doc;
    for (int r = 1; r <= 10; ++r) doc.put("B" + std::to_string(r), std::to_string(r));
    constexpr std::uint32_t kFormulas = 30;
    for (std::uint32_t k = 0; k < kFormulas; ++k) put_column_array(doc, 4 + k, "=B:B*1");
    {
        testing::AllocationCeiling ceiling(1u << 20);
        doc.recalc_all();
        EXPECT_EQ(ceiling.refused(), 0u);
    }
    const model::Sheet& sheet = doc.wb().sheet(0);
    // Each block: its ten used rows and one rest, kept whole.
    EXPECT_TRUE(blocks_store(sheet, 10));
    EXPECT_EQ(sheet.spill_blocks->size(), kFormulas);
    EXPECT_EQ(doc.shown("E5"), "5");
    EXPECT_EQ(doc.shown("E11"), "0");
    EXPECT_EQ(doc.shown("AH1048576"), "0");
    // Read as ranges, the blocks give their rests' cells (a read of the whole
    // block holds its million values, as any such read does).
    doc.edit({{"A1", "=SUM(E:E)"}, {"A2", "=COUNTIF(F:F,0)"}});
    EXPECT_EQ(doc.shown("A1"), "55");
    EXPECT_EQ(doc.shown("A2"), "1048566");

    // An edit of the data recalculates the blocks, their rests kept.
    doc.edit("B3", "30");
    EXPECT_EQ(doc.shown("E3"), "30");
    EXPECT_EQ(doc.shown("E12"), "0");
    EXPECT_EQ(doc.shown("A1"), "82");
    EXPECT_TRUE(blocks_store(doc.wb().sheet(0), 10));
    // The same value again leaves the blocks as they were placed.
    doc.edit("B3", "30");
    EXPECT_EQ(doc.shown("E3"), "30");
    EXPECT_EQ(doc.shown("E12"), "0");
    EXPECT_EQ(doc.wb().sheet(0).spill_blocks->size(), kFormulas);
    // A value past the data joins the stored rows; the rest stays one value.
    doc.edit("B20", "7");
    EXPECT_EQ(doc.shown("E20"), "7");
    EXPECT_EQ(doc.shown("E21"), "0");
    EXPECT_TRUE(blocks_store(doc.wb().sheet(0), 20));

    // Cleared, a formula takes its block and its rest away.
    doc.edit("E1", "");
    EXPECT_EQ(doc.shown("E11"), "<empty>");
    EXPECT_EQ(doc.shown("F11"), "0");
    EXPECT_EQ(doc.wb().sheet(0).spill_blocks->size(), kFormulas - 1);
}

// A spill that stands for a whole column keeps its rest as one value as a
// legacy array's block does: placed, read whole and recalculated without a
// block the size of the column, its million rows shown all the same.
TEST(WholeRangeMemory, WholeColumnSpillsKeepTheirRest) {
    testing::Document doc;
    for (int r = 1; r <= 10; ++r) doc.put("A" + std::to_string(r), std::to_string(r));
    doc.put("C1", "=A:A*2");
    {
        testing::AllocationCeiling ceiling(1u << 20);
        doc.recalc_all();
        EXPECT_EQ(ceiling.refused(), 0u);
    }
    EXPECT_EQ(doc.spill_of("C1"), "C:C");
    EXPECT_EQ(doc.shown("C5"), "10");
    EXPECT_EQ(doc.shown("C11"), "0");
    EXPECT_EQ(doc.shown("C1048576"), "0");
    EXPECT_TRUE(blocks_store(doc.wb().sheet(0), 10));
    {
        testing::AllocationCeiling ceiling(1u << 20);
        doc.edit("A3", "30");
        EXPECT_EQ(ceiling.refused(), 0u);
    }
    EXPECT_EQ(doc.shown("C3"), "60");
    EXPECT_EQ(doc.shown("C12"), "0");
    EXPECT_TRUE(blocks_store(doc.wb().sheet(0), 10));
    // Read as ranges, the rest's cells are there (a read of the whole column
    // holds its million values, as any such read does).
    doc.edit({{"E1", "=SUM(C:C)"}, {"E2", "=ROWS(C1#)"}, {"E3", "=COUNTIF(C1#,0)"}});
    EXPECT_EQ(doc.shown("E1"), "164");
    EXPECT_EQ(doc.shown("E2"), "1048576");
    EXPECT_EQ(doc.shown("E3"), "1048566");
}

// Whole columns side by side whose rests differ (a blank column beside a
// computed one of zeros) stand for their used rows and a rest for each
// column: what reads them gives what it gives over every element stored
// (CHOOSEROWS over every row stores them all), without a block the size of
// the column.
TEST(WholeRangeMemory, ColumnsWithOtherRestsSideBySide) {
    testing::EvalBook book;
    for (std::uint32_t r = 0; r < 3; ++r) {
        book.set(r, 0, std::to_string(r + 1));
        book.set(r, 1, std::to_string(10 * (r + 1)));
    }
    book.set(4, 1, "x");
    // Column C: numbers of both signs down to the last used row; E empty.
    const char* const c_column[] = {"-5", "7", "-2", "4", "-1"};
    for (std::uint32_t r = 0; r < 5; ++r) book.set(r, 2, c_column[r]);
    // Each formula with X for the stack, and whether it reads the stack
    // without a block the size of the column.
    const struct {
        const char* formula;
        bool compact;
    } cases[] = {
        {"=ROWS(X)", true},
        {"=COLUMNS(X)", true},
        {"=INDEX(X,2,2)", true},
        {"=INDEX(X,5,2)", true},
        {"=INDEX(X,1000,1)", true},
        {"=INDEX(X,1048576,2)", true},
        {"=ROWS(INDEX(X,0,2))", true},
        {"=SUM(X)", true},
        {"=COUNT(X)", true},
        {"=COUNTA(X)", true},
        {"=COUNTBLANK(X)", true},
        {"=SUM(X*2+1)", true},
        {"=COUNTA(-X)", true},
        {"=SUM(--(X=0))", true},
        {"=SUM(X+{1,2})", true},
        {"=SUM(CHOOSECOLS(X,2)+1)", true},
        {"=COUNTA(CHOOSECOLS(X,2,1,2))", true},
        {"=SUM(TAKE(X,-3))", true},
        {"=COUNTBLANK(TAKE(X,7,1))", true},
        {"=SUM(DROP(X,1))", true},
        {"=COUNTA(DROP(X,2,1))", true},
        {"=COUNTA(VSTACK({1,2},X))", true},
        {"=COUNTA(HSTACK(X,$A:$A))", true},
        {"=COUNTA(HSTACK(X,5))", true},
        // A whole column beside a value: #N/A under the value.
        {"=COUNTA(HSTACK($A:$A,@$B:$B*1))", true},
        {"=INDEX(HSTACK($A:$A,{1;2}),7,2)", true},
        {"=ROWS(TOCOL(X,1))", true},
        {"=SUM(TOCOL(X,1))", true},
        // The extremes and order statistics: the stored error comes first.
        {"=MAX(X)", true},
        {"=MINA(X)", true},
        {"=LARGE(X,2)", true},
        {"=MEDIAN(X)", true},
        {"=MODE(X)", true},
        {"=RANK(10,X)", true},
        // Numbers of both signs beside a rest of blanks (A) or of zeros (C*1).
        {"=MAX(Y)", true},
        {"=MIN(Y)", true},
        {"=MAXA(Y)", true},
        {"=MINA(Y)", true},
        {"=MAX(W($C:$C-10,$E:$E))", true},
        {"=MAX(W($C:$C-10,$E:$E*1))", true},
        {"=MIN(W($E:$E,$C:$C+10))", true},
        {"=MIN(W($C:$C+10,$E:$E*1))", true},
        {"=MAXA(W($C:$C-10,$E:$E&\"\"))", true},
        {"=MINA(W($A:$A,$E:$E=1))", true},
        {"=MIN(W($A:$A,$E:$E=1))", true},
        // k at the top, among the stored numbers, in the rest, at the last
        // element and past it (eight numbers stored, 1,048,571 zeros).
        {"=LARGE(Y,1)", true},
        {"=LARGE(Y,5)", true},
        {"=LARGE(Y,6)", true},
        {"=LARGE(Y,1048578)", true},
        {"=LARGE(Y,1048579)", true},
        {"=LARGE(Y,1048580)", true},
        {"=LARGE(Y,0)", true},
        {"=SMALL(Y,1)", true},
        {"=SMALL(Y,4)", true},
        {"=SMALL(Y,1048579)", true},
        {"=SMALL(Y,1048580)", true},
        {"=SMALL(W($C:$C-10,$A:$A),6)", true},
        {"=SMALL(W($C:$C-10,$A:$A),1048578)", true},
        {"=MEDIAN(Y)", true},
        {"=MEDIAN(W($C:$C-10,$C:$C+10))", true},
        {"=MEDIAN(W($A:$A,{1;2;3;4;5}))", true},
        {"=PERCENTILE(Y,0.9999999)", true},
        {"=PERCENTILE.INC(Y,0)", true},
        {"=PERCENTILE.INC(W($C:$C-10,$C:$C+10),0.5)", true},
        {"=PERCENTILE.EXC(Y,0.0000001)", true},
        {"=PERCENTILE.EXC(Y,0.0000049)", true},
        {"=PERCENTILE.EXC(Y,0.9999985)", true},
        {"=QUARTILE(Y,4)", true},
        {"=QUARTILE.INC(W($C:$C-10,$C:$C+10),1)", true},
        {"=QUARTILE.EXC(W($C:$C-10,$C:$C+10),3)", true},
        {"=QUARTILE.EXC(Y,0)", true},
        {"=RANK(4,Y)", true},
        {"=RANK.EQ(0,Y,1)", true},
        {"=RANK.AVG(0,Y)", true},
        {"=RANK.AVG(-10,W($C:$C-10,$C:$C+10),1)", true},
        {"=RANK(5,Y)", true},
        {"=MODE(Y)", true},
        {"=MODE.SNGL(W($C:$C-10,$A:$A))", true},
        // Two rests as frequent: the modes in the order they first occur.
        {"=ROWS(MODE.MULT(W($C:$C+10,$C:$C*1)))", true},
        {"=INDEX(MODE.MULT(W($C:$C+10,$C:$C*1)),1)", true},
        {"=INDEX(MODE.MULT(W($C:$C*1,$C:$C+10)),1)", true},
        {"=MODE.MULT(W($A:$A,$E:$E))", true},
        // Rests that are errors: #N/A under an array shorter than the
        // column, #DIV/0! of 1/blank; the first in reading order wins.
        {"=MAX(W($C:$C,{1;2;3;4;5}))", true},
        {"=MAX(W(1/$C:$C,{1;2;3;4;5}))", true},
        {"=MIN(W({1;2;3;4;5},1/$C:$C))", true},
        {"=MAXA(W($C:$C,{1;2}))", true},
        {"=LARGE(W(1/$C:$C,{1;2;3;4;5}),1)", true},
        {"=SMALL(W({1;2;3;4;5},1/$C:$C),1)", true},
        {"=MEDIAN(W($C:$C,1/$C:$C))", true},
        {"=PERCENTILE(W(1/$C:$C,$C:$C),0.5)", true},
        {"=QUARTILE.EXC(W($C:$C,{1;2;3;4;5},1/$C:$C),1)", true},
        {"=RANK(4,W($C:$C,1/$C:$C))", true},
        {"=MODE.MULT(W({1;2;3;4;5},1/$C:$C))", true},
        // Read from the stack stored whole.
        {"=SUM(TOCOL(X))", false},
        {"=SUBTOTAL(3,X)", false},
        {"=AVERAGE(Y)", false},
    };
    // The formula with each stack written out: W(…) is HSTACK(…), X and Y
    // are two stacks (an X or Y that is a letter of a name, as in MAX, is
    // not); `whole` makes each stack CHOOSEROWS of it over every row.
    const auto written = [](std::string formula, bool whole) {
        const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || c == '.'; };
        const auto alone = [&](std::size_t at) {
            return (at == 0 || !is_letter(formula[at - 1])) &&
                   (at + 1 == formula.size() || !is_letter(formula[at + 1]));
        };
        for (std::size_t at = 0; at < formula.size(); ++at) {
            if ((formula[at] == 'X' || formula[at] == 'Y') && alone(at))
                formula.replace(at, 1,
                                formula[at] == 'X' ? "W($A:$A,$B:$B*1)" : "W($A:$A,$C:$C*1)");
        }
        for (std::size_t at = 0; at < formula.size(); ++at) {
            if (formula[at] != 'W' || !alone(at) || formula[at + 1] != '(') continue;
            std::size_t end = at + 2;
            for (int depth = 1; depth > 0; ++end)
                depth += formula[end] == '(' ? 1 : formula[end] == ')' ? -1 : 0;
            const std::string stack = "HSTACK" + formula.substr(at + 1, end - at - 1);
            formula.replace(at, end - at,
                            whole ? "CHOOSEROWS(" + stack + ",SEQUENCE(1048576))" : stack);
        }
        return formula;
    };
    for (const auto& c : cases) {
        const std::string want =
            testing::show(testing::eval_at(book, written(c.formula, true), 0, 0, 5));
        std::optional<testing::AllocationCeiling> ceiling;
        if (c.compact) ceiling.emplace(1u << 20);
        const std::string got =
            testing::show(testing::eval_at(book, written(c.formula, false), 0, 0, 5));
        EXPECT_EQ(got, want) << written(c.formula, false);
        EXPECT_NE(want, "#NAME?") << written(c.formula, true);
        if (ceiling) EXPECT_EQ(ceiling->refused(), 0u) << c.formula;
    }
}

// Spilled, whole columns with rests that differ show what the stack of
// every element stored shows, at the used rows and past them.
TEST(WholeRangeMemory, SpillOfColumnsWithOtherRests) {
    testing::Document doc;
    for (int r = 1; r <= 3; ++r) {
        doc.put("A" + std::to_string(r), std::to_string(r));
        doc.put("B" + std::to_string(r), std::to_string(10 * r));
    }
    doc.put("D1", "=HSTACK($A:$A,$B:$B*1)");
    doc.put("G1", "=CHOOSEROWS(HSTACK($A:$A,$B:$B*1),SEQUENCE(1048576))");
    doc.recalc_all();
    EXPECT_EQ(doc.spill_of("D1"), "D:E");
    const auto same = [&](int row) {
        for (const auto& [spill, stored] : {std::pair{"D", "G"}, std::pair{"E", "H"}}) {
            const std::string at = std::to_string(row);
            EXPECT_EQ(doc.shown(spill + at), doc.shown(stored + at)) << spill << at;
        }
    };
    for (const int row : {1, 3, 4, 1000, 1048576}) same(row);
    // The sheet's readers of kept blocks read one rest: a stack with rests
    // by column is kept stored.
    for (const auto& [range, block] : *doc.wb().sheet(0).spill_blocks)
        EXPECT_TRUE(block.array.as_array().uniform_rest());
    doc.edit("A5", "7");
    for (const int row : {4, 5, 6, 1048576}) same(row);
    EXPECT_EQ(doc.shown("D5"), "7");
}

// The elements the legacy array formulas of a workbook store have one bound
// for them all; the rest of a whole column's result counts as none.
TEST(WholeRangeMemory, ArrayFormulasShareOneBoundOnWhatTheyStore) {
    const struct {
        std::uint64_t limit;
        const char* first;
        const char* third;
        std::uint64_t refused;
    } cases[] = {
        {30, "1", "1", 0},      // ten stored elements each
        {25, "1", "#NUM!", 1},  // the third passes the bound
        {9, "#NUM!", "#NUM!", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        testing::Document doc;
        doc.state.array_formula_cells_limit = c.limit;
        for (int r = 1; r <= 10; ++r) doc.put("B" + std::to_string(r), std::to_string(r));
        for (std::uint32_t k = 0; k < 3; ++k) put_column_array(doc, 4 + k, "=B:B*1");
        doc.recalc_all();
        EXPECT_EQ(doc.shown("E1"), c.first);
        EXPECT_EQ(doc.shown("G1"), c.third);
        EXPECT_EQ(doc.state.refused_arrays.size(), c.refused);
        // The refused formula's block shows #NUM! in every cell.
        EXPECT_EQ(doc.shown("G2"), c.refused ? "#NUM!" : "2");
        EXPECT_EQ(doc.shown("G1048576"), c.refused ? "#NUM!" : "0");
    }
}

}  // namespace
}  // namespace calvix::calc
