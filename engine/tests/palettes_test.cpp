// The colours of built-in table and PivotTable styles and the style of a
// pivot report cell.
#include "engine/tables/palettes.h"

#include <gtest/gtest.h>

namespace calvix::engine {
namespace {

using model::Color;
using C = std::optional<Color>;

// Checks how the name of a built-in style becomes a set of colours, and how such a set becomes the
// look of one pivot report cell. Tables of names drive the lookups, and the cell test takes its
// palette from the same pivot lookup, so a wrong palette can show up there too. Plain colours are
// compared with eq. Optional ones go through same, which holds two empty colours equal and an
// empty one different from a set one.
bool same(const C& a, const C& b) {
    return a.has_value() == b.has_value() && (!a || a->eq(*b));
}

// The prefix may be left out, and matching is case-sensitive. A name of no known family reads as
// Medium 2. A known family with no usable number keeps the family and takes 2, as with "Light-3"
// or a number too large for 32 bits. Zero is readable and is raised to 1.
TEST(TableStyleNames, ReadFamilyAndNumber) {
    const struct {
        const char* name;
        TableStyleKind kind;
        std::uint32_t number;
    } cases[] = {
        {"TableStyleMedium9", TableStyleKind::Medium, 9},
        {"TableStyleLight0", TableStyleKind::Light, 1},
        {"Dark+3", TableStyleKind::Dark, 3},
        {"Light", TableStyleKind::Light, 2},
        {"Light-3", TableStyleKind::Light, 2},
        {"Light99999999999", TableStyleKind::Light, 2},
        {"Fancy1", TableStyleKind::Medium, 2},
        {"TableStyle", TableStyleKind::Medium, 2},
        {"tableStyleLight1", TableStyleKind::Medium, 2},
    };
    for (const auto& c : cases) {
        const TableStyleName n = parse_table_style_name(c.name);
        EXPECT_EQ(n.kind, c.kind) << c.name;
        EXPECT_EQ(n.number, c.number) << c.name;
    }
}

// The accent cases fit (number - 1) % 7, where remainder 0 gives theme colour 1 and remainder k
// gives 3 + k. Medium9 has 8 % 7 = 1 and so theme 4, like Medium2; Light10 has 9 % 7 = 2 and so
// theme 5.
TEST(TableStylePalettes, ByFamilyAndAccent) {
    const auto t = [](std::uint8_t i, std::int16_t tint) { return Color::theme(i, tint); };
    const struct {
        const char* name;
        Color header_font;
        // An empty colour here means the palette must leave that part unset, which is not the same
        // as a default Color.
        C header_fill, band1, band2, row_line, total;
    } cases[] = {
        {"TableStyleMedium2", t(0, 0), t(4, 0), t(4, 800), {}, {}, t(4, 0)},
        {"TableStyleMedium9", t(0, 0), t(4, 0), t(4, 800), {}, t(4, 400), t(4, 0)},
        {"TableStyleMedium1", t(0, 0), t(1, 0), t(0, -33), {}, {}, t(1, 0)},
        {"TableStyleLight1", t(1, -250), {}, t(0, -33), {}, t(1, 0), t(1, 0)},
        {"TableStyleLight10", Color(), {}, t(5, 800), {}, t(5, 0), t(5, 0)},
        {"TableStyleDark4", t(0, 0), t(1, 0), t(6, -250), t(6, 0), {}, t(0, 0)},
        {"nonsense", t(0, 0), t(4, 0), t(4, 800), {}, {}, t(4, 0)},
    };
    for (const auto& c : cases) {
        const TableStylePalette p = table_style_palette(c.name);
        EXPECT_TRUE(p.header_font.eq(c.header_font)) << c.name;
        EXPECT_TRUE(same(p.header_fill, c.header_fill)) << c.name;
        EXPECT_TRUE(same(p.band1_fill, c.band1)) << c.name;
        EXPECT_TRUE(same(p.band2_fill, c.band2)) << c.name;
        EXPECT_TRUE(same(p.row_line, c.row_line)) << c.name;
        EXPECT_TRUE(same(p.total_line, c.total)) << c.name;
        EXPECT_TRUE(p.header_bold);
    }
}

// The theme index fits the table rule: Light16 has 15 % 7 = 1 and gives theme 4, Medium8 has 7 % 7
// = 0 and gives theme 1. A Medium name without a number still lands on theme 4, and an unknown
// name gets the same colours as PivotStyleLight16.
TEST(PivotStylePalettes, ThemeIndexFromTheNumber) {
    const struct {
        const char* name;
        Color header_fill, header_font, line, filter_fill;
    } cases[] = {
        {"PivotStyleLight16", Color::theme(4, 800), Color(), Color::theme(4, 400),
         Color::theme(4, 800)},
        {"PivotStyleMedium8", Color::theme(1, 0), Color::theme(0, 0), Color::theme(1, 0),
         Color::theme(1, 800)},
        {"PivotStyleDark3", Color::theme(1, 0), Color::theme(0, 0), Color::theme(5, 0),
         Color::theme(5, 600)},
        {"PivotStyleMedium", Color::theme(4, 0), Color::theme(0, 0), Color::theme(4, 0),
         Color::theme(4, 800)},
        {"Odd7", Color::theme(4, 800), Color(), Color::theme(4, 400), Color::theme(4, 800)},
    };
    for (const auto& c : cases) {
        const PivotStylePalette p = pivot_style_palette(c.name);
        EXPECT_TRUE(p.header_fill.eq(c.header_fill)) << c.name;
        EXPECT_TRUE(p.header_font.eq(c.header_font)) << c.name;
        EXPECT_TRUE(p.line.eq(c.line)) << c.name;
        EXPECT_TRUE(p.filter_fill.eq(c.filter_fill)) << c.name;
    }
}

// Holds what pivot_cell_style is given for one cell. The tests fill it by position, so the order
// of the members matters: number format, value, style, indent.
struct Cell {
    std::optional<std::string> number_format;
    Value value;
    std::uint8_t style = 0;
    std::uint8_t indent = 0;
};

TEST(PivotCellStyle, ByRowKindAndCell) {
    const PivotStylePalette p = pivot_style_palette("PivotStyleMedium2");
    const model::Style header = pivot_cell_style(p, 4, Cell{{}, Value(), 1, 0}, true);
    EXPECT_TRUE(header.font.bold);
    EXPECT_EQ(header.fill.pattern, model::PatternType::Solid);
    EXPECT_TRUE(header.fill.fg.eq(p.header_fill));
    EXPECT_TRUE(header.font.color.eq(p.header_font));
    EXPECT_EQ(header.borders.bottom.style, model::BorderStyle::Thin);
    // Same row kind, but a default cell and a false last argument. Both inputs differ from the
    // header above, so this pair shows the line can be absent, not which of the two draws it.
    EXPECT_EQ(pivot_cell_style(p, 4, Cell{}, false).borders.bottom.style, model::BorderStyle::None);
    const model::Style total = pivot_cell_style(p, 7, Cell{"0.0", Value::number(3), 6, 40}, false);
    EXPECT_TRUE(total.font.bold);
    EXPECT_EQ(total.borders.top.style, model::BorderStyle::Thin);
    EXPECT_EQ(total.align.h, model::HAlign::General) << "a number in a total row stays";
    // An indent of 40 was asked for; the result is held at 15.
    EXPECT_EQ(total.align.indent, 15);
    EXPECT_EQ(total.num_fmt.view(), "0.0");
    // Text is set to the left, where the number in the total row above kept General.
    EXPECT_EQ(pivot_cell_style(p, 6, Cell{{}, Value::text_from_str("x"), 5, 0}, false).align.h,
              model::HAlign::Left);
    EXPECT_TRUE(pivot_cell_style(p, 8, Cell{}, false).font.italic);
    EXPECT_FALSE(pivot_cell_style(p, 2, Cell{}, false).font.bold);
    // The row kind and the cell match the line before. Only the last argument differs, and with
    // true the cell takes the filter fill.
    EXPECT_TRUE(pivot_cell_style(p, 2, Cell{}, true).fill.fg.eq(p.filter_fill));
    EXPECT_EQ(pivot_cell_style(p, 0, Cell{{}, Value(), 2, 3}, false).align.h, model::HAlign::Left);
}

}  // namespace
}  // namespace calvix::engine
