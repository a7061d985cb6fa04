// Validation rules following cells: formulas moved with their anchor, and a
// range cut out of every rule.
#include "engine/helpers/validation_edits.h"

#include <gtest/gtest.h>

namespace calvix::engine {
namespace {

// Checks that moving a formula shifts its relative references and leaves absolute or unparsable
// text alone, and that cutting a range out of a rule list splits, drops or keeps each rule.
TEST(ValidationEditsTest, FormulasMoveByTheAnchorsDifference) {
    // Row 0, column 0 to row 4, column 2 is four down and two right, so B1 becomes D5.
    EXPECT_EQ(shift_validation_formula("=B1>0", {0, 0}, {4, 2}), "=D5>0");
    EXPECT_EQ(shift_validation_formula("$B$1", {0, 0}, {4, 2}), "$B$1");
    EXPECT_EQ(shift_validation_formula("=B1", {0, 0}, {0, 0}), "=B1");
    EXPECT_EQ(shift_validation_formula("=(((", {0, 0}, {1, 1}), "=(((");
}

TEST(ValidationEditsTest, CutSplitsRangesAndDropsEmptiedRules) {
    model::Validation wide;
    wide.ranges = {RangeRef{{0, 0}, {2, 2}}};
    model::Validation single;
    single.ranges = {RangeRef{{1, 1}, {1, 1}}};
    model::Validation apart;
    apart.ranges = {RangeRef{{9, 9}, {9, 9}}};
    std::vector<model::Validation> rules{wide, single, apart};
    EXPECT_TRUE(subtract_validation_range(rules, RangeRef{{1, 1}, {1, 1}}));
    ASSERT_EQ(rules.size(), 2u);
    // Vectors compare in order, so this also pins the order of the pieces: full-width rows above
    // and below, then the left and right remainders of row 1.
    const std::vector<RangeRef> around{
        {{0, 0}, {0, 2}}, {{2, 0}, {2, 2}}, {{1, 0}, {1, 0}}, {{1, 2}, {1, 2}}};
    EXPECT_EQ(rules[0].ranges, around);
    EXPECT_EQ(rules[1].ranges, apart.ranges);
    EXPECT_FALSE(subtract_validation_range(rules, RangeRef{{5, 5}, {5, 5}}));
}

}  // namespace
}  // namespace calvix::engine
