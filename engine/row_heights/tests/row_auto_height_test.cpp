// Automatic row heights: fonts, wrapping, merges, hidden columns, custom rows.
#include "engine/row_heights/row_auto_height.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "model/workbook.h"

namespace calvix::engine {
namespace {

struct Book {
    model::Workbook wb;
    std::uint32_t style(float size, bool wrap = false, bool bold = false) {
        model::Style s;
        s.font.size = size;
        s.font.bold = bold;
        s.align.wrap = wrap;
        return wb.styles.write().intern(s);
    }
    void put(std::uint32_t r, std::uint32_t c, Value v, std::uint32_t style) {
        ASSERT_TRUE(wb.sheet_mut(0).set_cell(r, c, model::Cell{std::move(v), {}, style}));
    }
    void text(std::uint32_t r, std::uint32_t c, std::string_view t, std::uint32_t style) {
        put(r, c, Value::text_from_str(t), style);
    }
    std::optional<model::LineInfo> info(std::uint32_t r) const {
        const auto& rows = *wb.sheet(0).rows;
        const auto it = rows.find(r);
        if (it == rows.end()) return std::nullopt;
        return it->second;
    }
    std::optional<float> height(std::uint32_t r) const {
        const auto i = info(r);
        return i ? i->size : std::nullopt;
    }
    void measure(std::uint32_t r) { update_row_auto_height(wb, 0, r); }
};

TEST(OneLineHeight, WorkedValues) {
    const std::pair<float, float> cases[] = {
        {11, 20.0f}, {10, 18.1818f}, {12, 22.0f}, {14, 25.4545f}, {20, 36.3636f}};
    for (const auto& [size, px] : cases) EXPECT_NEAR(one_line_height(size), px, 1e-3) << size;
}

TEST(RowAutoHeight, LargeFontRaisesAndRemovingItClearsTheEntry) {
    Book b;
    b.text(0, 0, "short", 0);
    b.measure(0);
    EXPECT_FALSE(b.info(0));
    b.text(0, 1, "big", b.style(20));
    b.measure(0);
    ASSERT_TRUE(b.height(0));
    EXPECT_NEAR(*b.height(0), 36.3636f, 1e-3);
    b.text(0, 1, "big", 0);
    b.measure(0);
    EXPECT_FALSE(b.info(0));
}

TEST(RowAutoHeight, BlankStyledCells) {
    Book b;
    b.put(0, 0, Value(), b.style(16));
    b.measure(0);
    EXPECT_NEAR(b.height(0).value_or(0), one_line_height(16), 1e-4);
    b.put(1, 0, Value(), b.style(10, true));  // wrap makes the row measured, 10 pt stays default
    b.measure(1);
    EXPECT_FALSE(b.info(1));
}

TEST(RowAutoHeight, WrappedLines) {
    Book b;
    const std::uint32_t wrap = b.style(11, true);
    b.text(0, 0, "a\nb", wrap);
    b.measure(0);
    EXPECT_EQ(b.height(0), 41.0f);
    b.text(1, 0, "a\r\nb\nc\n", wrap);
    b.measure(1);
    EXPECT_EQ(b.height(1), 59.0f);
    // Words wrap at the column's width less the margin.
    b.wb.sheet_mut(0).cols.write()[1].size = 60.0f;
    b.text(2, 1, "alpha beta gamma", wrap);  // each word fits alone, not two together
    b.measure(2);
    EXPECT_EQ(b.height(2), 59.0f);
    // One line of wrapped text keeps the one-line height.
    b.text(3, 0, "x", wrap);
    b.measure(3);
    EXPECT_FALSE(b.info(3));
}

TEST(RowAutoHeight, HiddenColumnReachesTheCap) {
    Book b;
    b.wb.sheet_mut(0).cols.write()[0].hidden = true;
    b.text(0, 0, "a few words of wrapped text", b.style(11, true));
    b.measure(0);
    EXPECT_EQ(b.height(0), kMaxAutoRowHeight);
}

TEST(RowAutoHeight, CellsInsideMergesAreIgnored) {
    Book b;
    b.wb.sheet_mut(0).merges.write().push_back(RangeRef{{0, 0}, {1, 0}});
    b.wb.sheet_mut(0).merges.write().push_back(RangeRef{{0, 1}, {0, 1}});  // one cell: no merge
    b.text(0, 0, "a\nb\nc", b.style(11, true));
    b.measure(0);
    EXPECT_FALSE(b.info(0));
    b.text(0, 1, "a\nb", b.style(11, true));
    b.measure(0);
    EXPECT_EQ(b.height(0), 41.0f);
}

TEST(RowAutoHeight, CustomRowsKeepTheirHeightAndHiddenRowsKeepTheirEntry) {
    Book b;
    model::LineInfo custom;
    custom.size = 50.0f;
    custom.custom = true;
    b.wb.sheet_mut(0).rows.write()[0] = custom;
    b.text(0, 0, "x", b.style(30));
    b.measure(0);
    EXPECT_EQ(b.height(0), 50.0f);

    model::LineInfo hidden;
    hidden.size = 40.0f;
    hidden.hidden = true;
    b.wb.sheet_mut(0).rows.write()[1] = hidden;
    b.text(1, 0, "x", 0);
    b.measure(1);
    ASSERT_TRUE(b.info(1));
    EXPECT_TRUE(b.info(1)->hidden);
    EXPECT_FALSE(b.info(1)->size);
}

TEST(RowAutoHeight, NearTheDefaultStoresNoHeight) {
    Book b;
    b.wb.sheet_mut(0).default_row_height = 21.9f;
    b.text(0, 0, "x", b.style(12));  // 22 px: within half a pixel
    b.measure(0);
    EXPECT_FALSE(b.info(0));
}

TEST(RowAutoHeight, UnchangedRowLeavesTheSheetShared) {
    Book b;
    b.text(0, 0, "x", b.style(20));
    b.measure(0);
    const model::Workbook before = b.wb;
    b.measure(0);
    b.measure(5);
    update_row_auto_height(b.wb, 7, 0);  // no such sheet
    EXPECT_TRUE(b.wb.shares_sheet(0, before));
}

TEST(RowAutoHeight, NotANumberFontSizeIsCapped) {
    Book b;
    b.text(0, 0, "x", b.style(std::numeric_limits<float>::quiet_NaN()));
    b.measure(0);
    EXPECT_EQ(b.height(0), kMaxAutoRowHeight);
}

}  // namespace
}  // namespace calvix::engine
