// calc/pass/tests/whole_range_memory_test.cpp — whole columns past the used
// cells cost what is stored: the counts, the element-wise operators and the
// searches for a blank below never ask for a block the size of a million
// rows (12 MB), which the ceiling would refuse, and neither do legacy array
// formulas whose blocks are whole columns, which store their used rows and
// one value for the rest.
#include <gtest/gtest.h>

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
