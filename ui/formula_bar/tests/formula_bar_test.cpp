// The formula bar's height rule.
#include "ui/formula_bar/formula_bar.h"

#include <gtest/gtest.h>

namespace calvix::ui {
namespace {

TEST(FormulaBarHeight, OneLineGrowingToFiveOrFiveWhenExpanded) {
    struct Case {
        std::size_t rows;
        bool expanded;
        float row_h, height;
    };
    // With rows 13 high, each row past the first adds 13 to 30: two give 43, and seven, held to
    // five, give 30 + 4 * 13 = 82. Zero rows count as one.
    for (const Case& c : {Case{1, false, 13, 30}, Case{0, false, 13, 30}, Case{1, false, 20, 34},
                          Case{2, false, 13, 43}, Case{7, false, 13, 82}, Case{1, true, 13, 82}}) {
        EXPECT_FLOAT_EQ(formula_bar_target_height(c.rows, c.expanded, c.row_h), c.height)
            << c.rows << " " << c.expanded;
    }
}

}  // namespace
}  // namespace calvix::ui
