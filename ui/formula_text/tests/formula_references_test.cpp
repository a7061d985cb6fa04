/*
 * Checks how references are found in formula text for highlighting: their position, sheet, cell
 * range and colour number. Colours are handed out in order of first appearance, and a repeated
 * reference shares the colour of its first occurrence.
 */
#include "ui/formula_text/formula_references.h"

#include <gtest/gtest.h>

namespace calvix::ui {
namespace {

struct Found {
    std::string_view text;  // the referenced piece of the formula
    std::uint8_t colour;
};

void expect_references(std::string_view formula, std::initializer_list<Found> expected) {
    const auto refs = formula_references(formula);
    // Stops here on a wrong count, since the loop below indexes refs by the expected entries.
    ASSERT_EQ(refs.size(), expected.size()) << formula;
    std::size_t i = 0;
    for (const Found& f : expected) {
        // start and end are offsets into the formula with end exclusive, and they take in a sheet
        // prefix and its quotes.
        EXPECT_EQ(formula.substr(refs[i].start, refs[i].end - refs[i].start), f.text) << formula;
        EXPECT_EQ(refs[i].colour, f.colour) << formula << " #" << i;
        ++i;
    }
}

// "$" marks and letter case do not make a reference distinct, but a sheet prefix does. Whole
// columns count while whole rows such as 3:5 do not. XFE and row 1048577 lie just past the last
// column and row of a sheet.
TEST(FormulaReferences, FindsReferencesWithSharedColours) {
    expect_references("=A1+B2*A1", {{"A1", 0}, {"B2", 1}, {"A1", 0}});
    expect_references("=SUM($A$1:B3)+a1:b3", {{"$A$1:B3", 0}, {"a1:b3", 0}});
    expect_references("=Sheet2!C5+C5", {{"Sheet2!C5", 0}, {"C5", 1}});
    expect_references("=SUM(A:C)", {{"A:C", 0}});
    expect_references("=SUM(3:5)", {});
    expect_references("=MyName+Table1[Col]", {});
    expect_references("A1+1", {{"A1", 0}});
    expect_references("+B1", {{"B1", 0}});
    expect_references("=\"abc", {});
    expect_references("=A1+'My Data'!$B$2:C3", {{"A1", 0}, {"'My Data'!$B$2:C3", 1}});
    expect_references("=XFE1+ABCD1+A1048577", {});
}

TEST(FormulaReferences, RecordsSheetAndRange) {
    const auto refs = formula_references("=Sheet2!C5:B3+SUM(A:C)");
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].sheet, std::optional<std::string>("Sheet2"));
    EXPECT_EQ(refs[0].start, 1u);
    // Corners are zero-based {row, column} and put in order: C5:B3 becomes B3 {2, 1} to C5 {4, 2}.
    EXPECT_EQ(refs[0].range, (RangeRef{{2, 1}, {4, 2}}));
    EXPECT_EQ(refs[1].sheet, std::nullopt);
    EXPECT_EQ(refs[1].range, (RangeRef{{0, 0}, {kLastRow, 2}}));
}

// There are eight colours, 0 to 7: A8 takes 7, A9 wraps round to 0, and the repeated A1 keeps its
// own 0.
TEST(FormulaReferences, NinthDistinctReferenceReusesTheFirstColour) {
    const auto refs = formula_references("=A1+A2+A3+A4+A5+A6+A7+A8+A9+A1");
    ASSERT_EQ(refs.size(), 10u);
    EXPECT_EQ(refs[7].colour, 7);
    EXPECT_EQ(refs[8].colour, 0);
    EXPECT_EQ(refs[9].colour, 0);
}

}  // namespace
}  // namespace calvix::ui
