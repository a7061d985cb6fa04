// The style a table cell shows: header, bands, total row, first and last
// column, the Light and Dark rules, and the cell's own fill and font colour.
#include "engine/tables/table_cell_style.h"

#include <gtest/gtest.h>

#include "model/sheet.h"
#include "model/styles/style_table.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using model::BorderStyle;
using model::Color;
using model::PatternType;

Color t(std::uint8_t index, std::int16_t tint = 0) {
    return Color::theme(index, tint);
}

// A table over B2:D7 (header row 2, data rows 3 to 7) on sheet 0.
model::Table table(std::string style = "TableStyleMedium2") {
    model::Table tb;
    tb.name = "T";
    tb.range = {{1, 1}, {6, 3}};
    tb.header_row = true;
    tb.banded_rows = true;
    tb.style = std::move(style);
    tb.columns.resize(3);
    return tb;
}

bool filled_with(const model::Style& s, const Color& c) {
    return s.fill.pattern == PatternType::Solid && s.fill.fg == c;
}

TEST(TableCellStyle, HeaderAndBandedRowsOfAMediumStyle) {
    const model::Workbook wb;
    const model::Table tb = table();
    const model::Style head = table_cell_style(wb, 0, tb, 1, 2);
    EXPECT_TRUE(filled_with(head, t(4)));
    EXPECT_EQ(head.font.color, t(0));
    EXPECT_TRUE(head.font.bold);
    const model::Style band1 = table_cell_style(wb, 0, tb, 2, 2);
    EXPECT_TRUE(filled_with(band1, t(4, 800)));
    EXPECT_FALSE(band1.font.bold);
    // Medium styles have no second band colour: the cell keeps no fill.
    EXPECT_EQ(table_cell_style(wb, 0, tb, 3, 2).fill.pattern, PatternType::None);
    EXPECT_TRUE(filled_with(table_cell_style(wb, 0, tb, 4, 2), t(4, 800)));
}

TEST(TableCellStyle, RowsWinOverColumnsAndColumnsBandByParity) {
    const model::Workbook wb;
    model::Table tb = table("TableStyleDark4");
    tb.banded_cols = true;
    // Even data row: band 1 whatever the column.
    EXPECT_TRUE(filled_with(table_cell_style(wb, 0, tb, 2, 2), t(6, -250)));
    // Odd data row: by column parity.
    EXPECT_TRUE(filled_with(table_cell_style(wb, 0, tb, 3, 1), t(6, -250)));
    EXPECT_TRUE(filled_with(table_cell_style(wb, 0, tb, 3, 2), t(6)));
    tb.banded_rows = false;
    EXPECT_TRUE(filled_with(table_cell_style(wb, 0, tb, 2, 2), t(6)));
}

TEST(TableCellStyle, TotalRowIsBoldWithADoubleLineAndNoBand) {
    const model::Workbook wb;
    model::Table tb = table();
    tb.totals_row = true;
    const model::Style total = table_cell_style(wb, 0, tb, 6, 1);
    EXPECT_TRUE(total.font.bold);
    EXPECT_EQ(total.borders.top.style, BorderStyle::Double);
    EXPECT_EQ(total.borders.top.color, t(4));
    EXPECT_EQ(total.fill.pattern, PatternType::None);
    // A one-row table with header and total row: the row is the header.
    tb.range = {{1, 1}, {1, 3}};
    EXPECT_TRUE(filled_with(table_cell_style(wb, 0, tb, 1, 1), t(4)));
}

TEST(TableCellStyle, LightStylesUnderlineTheLastRowOnlyWithoutTotalRow) {
    const model::Workbook wb;
    model::Table tb = table("TableStyleLight1");
    const model::Style last = table_cell_style(wb, 0, tb, 6, 2);
    EXPECT_EQ(last.borders.bottom.style, BorderStyle::Thin);
    EXPECT_EQ(last.borders.bottom.color, t(1));
    EXPECT_EQ(table_cell_style(wb, 0, tb, 5, 2).borders.bottom.style, BorderStyle::None);
    tb.totals_row = true;
    const model::Style total = table_cell_style(wb, 0, tb, 6, 2);
    EXPECT_EQ(total.borders.bottom.style, BorderStyle::None);
    EXPECT_EQ(total.borders.top.style, BorderStyle::Double);
}

TEST(TableCellStyle, DarkPrefixTurnsAutomaticDataTextWhite) {
    const model::Workbook wb;
    EXPECT_EQ(table_cell_style(wb, 0, table("TableStyleDark4"), 3, 2).font.color, t(0));
    // The palette reads the kind alone too, but the white text needs the prefix.
    EXPECT_TRUE(table_cell_style(wb, 0, table("Dark4"), 3, 2).font.color.is_auto());
}

TEST(TableCellStyle, OwnFillAndFontColourStay) {
    model::Workbook wb;
    model::Style own;
    own.fill = {PatternType::Solid, Color::rgb(0x00FF00), Color()};
    own.font.color = Color::rgb(0xFF0000);
    const std::uint32_t index = wb.styles.write().intern(own);
    model::Sheet& sheet = wb.sheet_mut(0);
    ASSERT_TRUE(sheet.set_cell_style(1, 1, index));
    ASSERT_TRUE(sheet.set_cell_style(2, 1, index));
    const model::Table tb = table();
    const model::Style head = table_cell_style(wb, 0, tb, 1, 1);
    EXPECT_TRUE(filled_with(head, Color::rgb(0x00FF00)));
    EXPECT_EQ(head.font.color, Color::rgb(0xFF0000));
    EXPECT_TRUE(filled_with(table_cell_style(wb, 0, tb, 2, 1), Color::rgb(0x00FF00)));
}

TEST(TableCellStyle, FirstAndLastColumnsAreBoldAndHeaderlessTablesBandFromTheTop) {
    const model::Workbook wb;
    model::Table tb = table();
    tb.first_col = true;
    tb.last_col = true;
    tb.header_row = false;
    EXPECT_TRUE(table_cell_style(wb, 0, tb, 3, 1).font.bold);
    EXPECT_TRUE(table_cell_style(wb, 0, tb, 3, 3).font.bold);
    EXPECT_FALSE(table_cell_style(wb, 0, tb, 3, 2).font.bold);
    // Without a header row the first range row is data row 0: band 1.
    EXPECT_TRUE(filled_with(table_cell_style(wb, 0, tb, 1, 2), t(4, 800)));
    // A sheet past the list starts from the default style and still overlays.
    EXPECT_TRUE(filled_with(table_cell_style(wb, 9, tb, 1, 2), t(4, 800)));
}

}  // namespace
}  // namespace calvix::engine
