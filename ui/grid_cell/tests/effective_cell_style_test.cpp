// ui/grid_cell/tests/effective_cell_style_test.cpp — the style a cell is
// painted with: base style choice, conditional overlay, screen colours.
#include "ui/grid_cell/effective_cell_style.h"

#include <gtest/gtest.h>

#include "model/objects/table.h"
#include "model/rules/conditional_format.h"
#include "ui/grid_cell/tests/cell_fixture.h"

namespace calvix::ui::grid {
namespace {

using testing::CellFixture;
using testing::cells;

bool same(const model::Fill& a, const model::Fill& b) {
    return a.pattern == b.pattern && a.fg == b.fg && a.bg == b.bg;
}
bool same(const model::BorderLine& a, const model::BorderLine& b) {
    return a.style == b.style && a.color == b.color;
}

model::Style font_sized(float size) {
    model::Style s;
    s.font.size = size;
    return s;
}

TEST(EffectiveCellStyle, BaseStyleIsOwnThenRowThenColumn) {
    CellFixture f;
    const std::uint32_t row_style = f.style(font_sized(20));
    const std::uint32_t col_style = f.style(font_sized(30));
    auto& s = f.sheet();
    s.rows.write()[2].style = row_style;
    s.cols.write()[3].style = col_style;
    f.put(2, 4, Value::number(1));  // stored with style 0 in the styled row
    engine::CfStatsCache cache;
    const struct {
        std::uint32_t row, col;
        float size;
    } cases[] = {
        {2, 3, 20},  // not stored: the row's style wins over the column's
        {5, 3, 30},  // the column's
        {2, 4, 11},  // stored: its own style 0, not the row's
        {5, 5, 11},  // nothing: style 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(effective_cell_style(f.wb, 0, f.csheet(), c.row, c.col, cache).style.font.size,
                  c.size)
            << c.row << "," << c.col;
}

TEST(EffectiveCellStyle, StyleIdOutsideTheTableIsStyleZero) {
    CellFixture f;
    f.put(0, 0, Value::number(1), 999);
    engine::CfStatsCache cache;
    const EffectiveStyle e = effective_cell_style(f.wb, 0, f.csheet(), 0, 0, cache);
    EXPECT_EQ(e.style, model::Style());
    EXPECT_FALSE(e.has_fill);
    EXPECT_EQ(e.font_color, opaque_hex(0x000000));
}

TEST(EffectiveCellStyle, FillColours) {
    CellFixture f;
    using P = model::PatternType;
    using C = model::Color;
    const struct {
        model::Fill fill;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        {{P::None, C::rgb(0xFF0000), C::rgb(0x00FF00)}, std::nullopt},
        {{P::Solid, C::rgb(0x123456), C()}, 0x123456},
        {{P::Solid, C(), C::rgb(0x123456)}, std::nullopt},  // Auto foreground: no fill
        {{P::Gray50, C(), C()}, 0xBFBFBF},                  // (0 + 3·255) / 4 = 191
        {{P::DarkGrid, C::rgb(0xFF0000), C::rgb(0x0000FF)}, 0x3F00BF},
        {{P::Solid, C::theme(200), C()}, 0x000000},  // no such theme slot: black
    };
    for (const auto& c : cases) {
        const std::optional<ScreenColor> got = fill_color(c.fill, f.wb);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) EXPECT_EQ(*got, opaque_hex(*c.expected));
    }
}

TEST(EffectiveCellStyle, ThemeColoursAreTinted) {
    CellFixture f;
    const model::Color accent = model::Color::theme(4, 400);
    const model::Rgb expected = model::apply_tint(model::rgb_from_u32(f.wb.theme->colors[4]), 0.4);
    EXPECT_EQ(screen_color(accent, f.wb, 0), opaque_rgb(expected.r, expected.g, expected.b));
    EXPECT_EQ(screen_color(model::Color(), f.wb, 0x12345678u), 0x12345678u);
}

TEST(EffectiveCellStyle, DifferentialStyleMergesFieldByField) {
    model::Style cell;
    cell.font.italic = true;
    cell.font.bold = true;
    cell.font.name = "Arial";
    cell.borders.left = {model::BorderStyle::Thin, model::Color::rgb(1)};
    cell.borders.top = {model::BorderStyle::Thin, model::Color::rgb(2)};
    cell.borders.diag_up = {model::BorderStyle::Thin, model::Color::rgb(3)};
    cell.num_fmt = model::SharedText("0.00");
    cell.fill = {model::PatternType::Gray125, model::Color::rgb(5), model::Color::rgb(6)};

    model::Style dxf;  // states no bold: never removes the cell's bold
    dxf.font.name = "Courier";
    dxf.font.strike = true;
    dxf.font.underline = model::Underline::Double;
    dxf.borders.bottom = {model::BorderStyle::Thick, model::Color::rgb(7)};
    dxf.borders.diag_down = {model::BorderStyle::Thick, model::Color::rgb(8)};

    model::Style merged = cell;
    merge_differential_style(merged, dxf);
    EXPECT_TRUE(merged.font.bold);
    EXPECT_TRUE(merged.font.italic);
    EXPECT_TRUE(merged.font.strike);
    EXPECT_EQ(merged.font.underline, model::Underline::Double);
    EXPECT_EQ(merged.font.name, "Arial");       // names are not merged
    EXPECT_EQ(merged.num_fmt.view(), "0.00");   // a "General" dxf keeps the code
    EXPECT_TRUE(same(merged.fill, cell.fill));  // a dxf without a pattern keeps the fill
    EXPECT_TRUE(same(merged.borders.left, cell.borders.left));
    EXPECT_TRUE(same(merged.borders.top, cell.borders.top));
    EXPECT_TRUE(same(merged.borders.right, cell.borders.right));
    EXPECT_TRUE(same(merged.borders.bottom, dxf.borders.bottom));
    EXPECT_TRUE(same(merged.borders.diag_up, cell.borders.diag_up));
    EXPECT_TRUE(same(merged.borders.diag_down, cell.borders.diag_down));  // never merged

    model::Style bold_fill;
    bold_fill.font.bold = true;
    bold_fill.font.color = model::Color::rgb(0xFF0000);
    bold_fill.fill = {model::PatternType::Solid, model::Color::rgb(0x00FF00), model::Color()};
    bold_fill.num_fmt = model::SharedText("0%");
    model::Style italic;
    italic.font.italic = true;
    merge_differential_style(italic, bold_fill);
    EXPECT_TRUE(italic.font.bold && italic.font.italic);
    EXPECT_EQ(italic.font.color, model::Color::rgb(0xFF0000));
    EXPECT_TRUE(same(italic.fill, bold_fill.fill));
    EXPECT_EQ(italic.num_fmt.view(), "0%");
}

TEST(EffectiveCellStyle, ConditionalFormatAppliesThroughTheEngine) {
    CellFixture f;
    model::Style dxf;
    dxf.fill = {model::PatternType::Solid, model::Color::rgb(0xFFC7CE), model::Color()};
    dxf.font.color = model::Color::rgb(0x9C0006);
    f.add_rule(cells(0, 0, 9, 0), model::CfRule{model::CfRule::NoBlanks{dxf}});
    f.put(0, 0, Value::number(5));
    engine::CfStatsCache cache;
    const EffectiveStyle hit = effective_cell_style(f.wb, 0, f.csheet(), 0, 0, cache);
    ASSERT_TRUE(hit.cond.has_value());
    EXPECT_TRUE(hit.has_fill);
    EXPECT_EQ(hit.fill, opaque_hex(0xFFC7CE));
    EXPECT_EQ(hit.font_color, opaque_hex(0x9C0006));
    const EffectiveStyle blank = effective_cell_style(f.wb, 0, f.csheet(), 1, 0, cache);
    EXPECT_FALSE(blank.has_fill);
    EXPECT_EQ(blank.font_color, opaque_hex(0));
}

TEST(EffectiveCellStyle, ColourScaleFillsEvenASolidAutoFill) {
    CellFixture f;
    model::Style solid_auto;
    solid_auto.fill = {model::PatternType::Solid, model::Color(), model::Color()};
    const std::uint32_t id = f.style(solid_auto);
    model::CfRule::ColorScale scale;
    scale.stops = {{{model::CfValueKind::Min{}}, model::Color::rgb(0xFF0000)},
                   {{model::CfValueKind::Max{}}, model::Color::rgb(0x0000FF)}};
    f.add_rule(cells(0, 0, 1, 0), model::CfRule{scale});
    f.put(0, 0, Value::number(1), id);
    f.put(1, 0, Value::number(2), id);
    engine::CfStatsCache cache;
    const EffectiveStyle low = effective_cell_style(f.wb, 0, f.csheet(), 0, 0, cache);
    EXPECT_TRUE(low.has_fill);
    EXPECT_EQ(low.fill, opaque_hex(0xFF0000));
    const EffectiveStyle high = effective_cell_style(f.wb, 0, f.csheet(), 1, 0, cache);
    EXPECT_EQ(high.fill, opaque_hex(0x0000FF));
}

TEST(EffectiveCellStyle, TableCellsShowTheirTableStyleUnderTheRules) {
    CellFixture f;
    model::Table table;
    table.name = "T";
    table.range = {{0, 0}, {3, 1}};
    table.header_row = true;
    table.banded_rows = true;
    table.style = "TableStyleMedium2";
    table.columns.resize(2);
    f.sheet().tables.write().push_back(table);
    engine::CfStatsCache cache;
    const ScreenColor accent = screen_color(model::Color::theme(4), f.wb, 0);
    const ScreenColor band = screen_color(model::Color::theme(4, 800), f.wb, 0);
    const EffectiveStyle head = effective_cell_style(f.wb, 0, f.csheet(), 0, 1, cache);
    EXPECT_TRUE(head.has_fill);
    EXPECT_EQ(head.fill, accent);
    EXPECT_TRUE(head.style.font.bold);
    EXPECT_EQ(effective_cell_style(f.wb, 0, f.csheet(), 1, 0, cache).fill, band);
    EXPECT_FALSE(effective_cell_style(f.wb, 0, f.csheet(), 2, 0, cache).has_fill);
    EXPECT_FALSE(effective_cell_style(f.wb, 0, f.csheet(), 1, 2, cache).has_fill);
    // A rule that matches still paints over the table's band.
    model::Style dxf;
    dxf.fill = {model::PatternType::Solid, model::Color::rgb(0xFFC7CE), model::Color()};
    f.add_rule(cells(1, 0, 1, 0), model::CfRule{model::CfRule::NoBlanks{dxf}});
    f.put(1, 0, Value::number(5));
    engine::CfStatsCache fresh;
    EXPECT_EQ(effective_cell_style(f.wb, 0, f.csheet(), 1, 0, fresh).fill, opaque_hex(0xFFC7CE));
}

}  // namespace
}  // namespace calvix::ui::grid
