// formats/xlsx/tests/legacy_formats_test.cpp — legacy number-format styles and the
// text of chart category cells.
#include "formats/xlsx/legacy_formats.h"

#include <gtest/gtest.h>

namespace calvix::xlsx {
namespace {

// Turns number-format ids into style indexes, and a chart category cell, given as an anchor plus
// row and column offsets, into display text. The styles test reads the returned indexes back
// through the same StyleTable that interned them. The cell test fills three cells and probes
// offsets on and off the grid.
TEST(LegacyFormatStyles, GeneralIsStyleZeroOthersAreInterned) {
    model::StyleTable styles = model::StyleTable::default_table();
    const std::map<std::uint32_t, std::string> custom = {{164, "GENERAL"}, {165, "0.000"}};
    const std::vector<std::uint32_t> ids = {0, 164, 165, 14, 165, 999};
    const std::vector<std::uint32_t> got = legacy_format_styles(ids, custom, styles);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0], 0u);
    EXPECT_EQ(got[1], 0u);  // "GENERAL" in any case
    EXPECT_NE(got[2], 0u);
    EXPECT_EQ(got[4], got[2]);
    EXPECT_EQ(styles.get(got[2]).num_fmt.view(), "0.000");
    EXPECT_EQ(styles.get(got[3]).num_fmt.view(), "m/d/yyyy");
    EXPECT_EQ(styles.get(got[2]).font.name, "Calibri");
    EXPECT_EQ(got[5], 0u);  // unknown id: General
}

TEST(ChartCellText, OffGridEmptyErrorsAndValues) {
    model::Sheet sheet("S");
    ASSERT_TRUE(sheet.set_value(0, 16383, Value::number(2.5)));
    ASSERT_TRUE(sheet.set_value(1, 0, Value::error(ErrorKind::NA)));
    ASSERT_TRUE(sheet.set_value(2, 0, Value::boolean(true)));
    EXPECT_EQ(chart_cell_text({0, 16382}, 0, 1, sheet), "2.5");
    EXPECT_EQ(chart_cell_text({0, 16382}, 0, 2, sheet), "");  // one column beyond XFD
    EXPECT_EQ(chart_cell_text({0, 0}, 1, 0, sheet), "#N/A");
    EXPECT_EQ(chart_cell_text({0, 0}, 2, 0, sheet), "TRUE");
    EXPECT_EQ(chart_cell_text({0, 0}, 3, 0, sheet), "");
    // Row index 1048575 is the last of 1048576 rows, so one more leaves the grid.
    EXPECT_EQ(chart_cell_text({1048575, 0}, 1, 0, sheet), "");
    // Added plainly to row 5, this offset would overflow a signed 64-bit integer.
    EXPECT_EQ(chart_cell_text({5, 5}, std::numeric_limits<std::int64_t>::max(), 0, sheet), "");
    // Row 5 - 6 = -1 lies above the grid.
    EXPECT_EQ(chart_cell_text({5, 5}, -6, 0, sheet), "");
}

}  // namespace
}  // namespace calvix::xlsx
