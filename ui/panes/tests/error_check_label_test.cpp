// Error-check labels: A1 text and a quoted sheet reference, none for a
// sheet that is gone.
#include "ui/panes/error_check_label.h"

#include <gtest/gtest.h>

#include "model/workbook.h"

namespace calvix::ui {
namespace {

TEST(ErrorCheckLabel, NamesTheCellAndItsSheet) {
    model::Workbook wb = model::Workbook::without_sheets();
    ASSERT_TRUE(wb.add_sheet("It's"));
    ASSERT_TRUE(wb.add_sheet("Plain"));

    const auto corner = error_check_label(wb, {0, 0, 27});
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->a1, "AB1");
    EXPECT_EQ(corner->reference, "'It''s'!AB1");
    EXPECT_EQ(corner->sheet, 0u);
    const auto plain = error_check_label(wb, {1, 6, 1});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->reference, "Plain!B7");
    EXPECT_FALSE(error_check_label(wb, {2, 0, 0}));
}

}  // namespace
}  // namespace calvix::ui
