// ui/grid_cell/tests/cell_text_layout_test.cpp — where a cell's text goes:
// spilling and where it stops, "#" for numbers, fills, alignment, centre
// across selection, merges, wrapping, rotation, and what gets drawn.
#include "ui/grid_cell/cell_text_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/rules/conditional_format.h"
#include "ui/grid_cell/tests/cell_fixture.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid {
namespace {

using testing::CellFixture;
using testing::cells;

constexpr float kCol = 64;  // every column 64 points wide at zoom 1
constexpr float kRow = 20;

struct LayoutFixture : CellFixture {
    toolkit::Context context;
    engine::CfStatsCache cache;
    std::vector<RangeRef> merges;
    std::uint32_t first_col = 0, last_col = 10;
    bool right_to_left = false;
    float zoom = 1;
    EffectiveStyle style;

    LayoutFixture() { context.make_current(); }

    float col_x(std::uint32_t c) const { return static_cast<float>(c) * kCol * zoom; }

    std::optional<CellTextPlan> plan(std::uint32_t row, std::uint32_t col, bool in_merge = false,
                                     std::optional<ScreenRect> rect = std::nullopt) {
        context.make_current();
        style = effective_cell_style(wb, 0, csheet(), row, col, cache);
        const auto x = [this](std::uint32_t c) { return col_x(c); };
        CellTextFrame frame{wb,        csheet(), 0, zoom,   zoom * 100, right_to_left,
                            first_col, last_col, x, merges, {}};
        CellPainter painter{nullptr, {-1e6f, -1e6f, 1e6f, 1e6f}, &context, nullptr};
        const ScreenRect r = rect.value_or(
            ScreenRect{col_x(col), row * kRow * zoom, col_x(col + 1), (row + 1) * kRow * zoom});
        return plan_cell_text(painter, frame, CellTextCell{row, col, r, &style, false, in_merge});
    }

    std::uint32_t aligned(model::HAlign h, bool wrap = false) {
        model::Style s;
        s.align.h = h;
        s.align.wrap = wrap;
        return this->CellFixture::style(s);
    }
};

const std::string kLong = "a rather long text that needs more room";

TEST(CellTextLayout, LongTextSpillsIntoEmptyNeighboursAndStopsAtAValue) {
    LayoutFixture f;
    f.put(0, 0, Value::text_from_str(kLong));
    auto p = f.plan(0, 0);
    ASSERT_TRUE(p);
    EXPECT_GT(p->width, kCol);
    EXPECT_EQ(p->left, 0);
    EXPECT_GE(p->right, p->width + 5);        // grown far enough for the text and its padding
    EXPECT_EQ(std::fmod(p->right, kCol), 0);  // to a column edge
    ASSERT_TRUE(p->spill_right);              // the grown part hides the gridlines
    EXPECT_EQ(p->spill_right->x0, kCol - 1);
    EXPECT_EQ(p->clip.x1, p->right);

    f.put(0, 1, Value::number(1));  // B1 gets a value: cut at A1's border
    p = f.plan(0, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->right, kCol);
    EXPECT_EQ(p->clip.x1, kCol);
    EXPECT_FALSE(p->spill_right);
}

TEST(CellTextLayout, StyleOnlyNeighbourDoesNotStopTheSpill) {
    LayoutFixture f;
    model::Style filled;
    filled.fill = {model::PatternType::Solid, model::Color::rgb(0xFFFF00), model::Color()};
    f.put(0, 0, Value::text_from_str(kLong));
    f.put(0, 1, Value::empty(), f.CellFixture::style(filled));
    const auto p = f.plan(0, 0);
    ASSERT_TRUE(p);
    EXPECT_GT(p->right, 2 * kCol);
    ASSERT_TRUE(p->spill_right);  // painted over B1's fill too
    EXPECT_GT(p->spill_right->x1, kCol * 2 - 2);
}

TEST(CellTextLayout, RightAndCentredTextSpillLeftAndBothWays) {
    LayoutFixture f;
    f.put(0, 5, Value::text_from_str(kLong), f.aligned(model::HAlign::Right));
    auto p = f.plan(0, 5);
    ASSERT_TRUE(p);
    EXPECT_LT(p->left, f.col_x(5));
    EXPECT_EQ(p->right, f.col_x(6));
    EXPECT_NEAR(p->pos.x + p->width, f.col_x(6) - 2.5f, 1e-3);  // ends at the padding
    ASSERT_TRUE(p->spill_left);

    f.put(1, 5, Value::text_from_str(kLong), f.aligned(model::HAlign::Center));
    p = f.plan(1, 5);
    ASSERT_TRUE(p);
    EXPECT_LT(p->left, f.col_x(5));
    EXPECT_GT(p->right, f.col_x(6));
    EXPECT_NEAR(p->pos.x + p->width / 2, (f.col_x(5) + f.col_x(6)) / 2, 1e-3);  // on its own cell
}

TEST(CellTextLayout, SpillStopsTwentyColumnsPastTheQuadrant) {
    LayoutFixture f;
    f.last_col = 0;
    f.put(0, 0, Value::text_from_str(std::string(400, 'w')));
    const auto p = f.plan(0, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->right, f.col_x(kSpillMarginColumns + 1));
}

TEST(CellTextLayout, NumbersTooWideShowHashesTextsNever) {
    LayoutFixture f;
    f.put(0, 0, Value::number(123456789.125),
          f.CellFixture::style(CellFixture::with_format("0.000")));
    auto p = f.plan(0, 0);
    ASSERT_TRUE(p);
    ASSERT_FALSE(p->text.empty());
    EXPECT_EQ(p->text.find_first_not_of('#'), std::string::npos) << p->text;
    EXPECT_LE(p->width, kCol - 5);
    EXPECT_EQ(p->right, kCol);  // numbers never spill

    p = f.plan(0, 0, false, ScreenRect{0, 0, 4, kRow});  // a sliver still shows one "#"
    ASSERT_TRUE(p);
    EXPECT_EQ(p->text, "#");

    f.put(1, 0, Value::text_from_str("12345678901234567890"));
    p = f.plan(1, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->text, "12345678901234567890");
}

TEST(CellTextLayout, GeneralNumbersAreShortenedBeforeTheHashRule) {
    LayoutFixture f;
    f.put(0, 0, Value::number(3.14159265358979));
    const auto p = f.plan(0, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->text.find('#'), std::string::npos);
    EXPECT_LE(p->width, kCol - 5);
    EXPECT_EQ(p->align, model::HAlign::Right);
}

TEST(CellTextLayout, ShrinkKeepsTheDigitsAndAFillCharacterFills) {
    LayoutFixture f;
    model::Style shrink = CellFixture::with_format("0.000");
    shrink.align.shrink = true;
    f.put(0, 0, Value::number(123456789.125), f.CellFixture::style(shrink));
    auto p = f.plan(0, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->text, "123456789.125");
    EXPECT_LT(p->font.size, 11 * 96.0f / 72);

    model::Style fill = CellFixture::with_format("0*-");
    fill.align.shrink = true;  // a fill character never shrinks
    f.put(1, 0, Value::number(5), f.CellFixture::style(fill));
    p = f.plan(1, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->font.size, 11 * 96.0f / 72);
    ASSERT_GT(p->text.size(), 3u);
    EXPECT_EQ(p->text.front(), '5');
    EXPECT_EQ(p->text.find_first_not_of('-', 1), std::string::npos);
    EXPECT_LE(p->width, kCol - 5);
}

TEST(CellTextLayout, EffectiveAlignment) {
    LayoutFixture f;
    f.put(0, 0, Value::boolean(true));
    f.put(1, 0, Value::error(ErrorKind::Div0));
    f.put(2, 0, Value::text_from_str("x"));
    f.put(3, 0, Value::text_from_str("x"), f.aligned(model::HAlign::Left));
    f.put(4, 0, Value::text_from_str("x"), f.aligned(model::HAlign::Right));
    const struct {
        std::uint32_t row;
        bool rtl;
        model::HAlign expected;
    } cases[] = {
        {0, false, model::HAlign::Center}, {1, false, model::HAlign::Center},
        {2, false, model::HAlign::Left},   {2, true, model::HAlign::Left},
        {3, true, model::HAlign::Right},   {4, true, model::HAlign::Left},
        {3, false, model::HAlign::Left},
    };
    for (const auto& c : cases) {
        f.right_to_left = c.rtl;
        const auto p = f.plan(c.row, 0);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->align, c.expected) << c.row << (c.rtl ? " rtl" : "");
    }
}

TEST(CellTextLayout, CentreAcrossSelectionCentresOverTheRun) {
    LayoutFixture f;
    const std::uint32_t across = f.aligned(model::HAlign::CenterAcross);
    f.put(0, 1, Value::text_from_str("title"), across);
    for (std::uint32_t c = 2; c <= 4; ++c) f.put(0, c, Value::empty(), across);
    EXPECT_EQ(center_across_end(f.wb, f.csheet(), f.merges, 0, 1, 30), 4u);
    EXPECT_EQ(center_across_end(f.wb, f.csheet(), f.merges, 0, 1, 3), 3u);
    const auto p = f.plan(0, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->right, f.col_x(5));
    EXPECT_NEAR(p->pos.x + p->width / 2, (f.col_x(1) + f.col_x(5)) / 2, 1e-3);

    f.put(0, 3, Value::number(1), across);  // a value ends the run
    EXPECT_EQ(center_across_end(f.wb, f.csheet(), f.merges, 0, 1, 30), 2u);
    f.merges = {cells(0, 2, 1, 2)};  // so does a merge
    EXPECT_EQ(center_across_end(f.wb, f.csheet(), f.merges, 0, 1, 30), 1u);
}

TEST(CellTextLayout, MergedCellsNeverSpill) {
    LayoutFixture f;
    f.merges = {cells(0, 0, 0, 1)};
    f.put(0, 0, Value::text_from_str(kLong));
    const auto p = f.plan(0, 0, true, ScreenRect{0, 0, 2 * kCol, kRow});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->left, 0);
    EXPECT_EQ(p->right, 2 * kCol);
    EXPECT_FALSE(p->spill_right);
}

TEST(CellTextLayout, FilterButtonKeepsItsPlaceAndStopsSpilling) {
    LayoutFixture f;
    model::AutoFilter filter;
    filter.range = cells(0, 0, 5, 2);
    f.sheet().autofilter.write() = filter;
    f.put(0, 0, Value::text_from_str(kLong));
    const auto p = f.plan(0, 0);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->right, kCol - 16.666666f, 1e-3);
    EXPECT_FALSE(p->spill_right);
}

TEST(CellTextLayout, NothingForEmptyCheckboxOrHiddenValues) {
    LayoutFixture f;
    EXPECT_FALSE(f.plan(0, 0));
    f.put(1, 0, Value::boolean(true), f.CellFixture::style(CellFixture::with_format("checkbox")));
    EXPECT_FALSE(f.plan(1, 0));
    model::CfRule::DataBar bar;
    bar.min = {model::CfValueKind::Min{}};
    bar.max = {model::CfValueKind::Max{}};
    bar.color = model::Color::rgb(0x638EC6);
    bar.show_value = false;
    f.add_rule(cells(2, 0, 3, 0), model::CfRule{bar});
    f.put(2, 0, Value::number(1));
    f.put(3, 0, Value::number(2));
    EXPECT_FALSE(f.plan(2, 0));
}

TEST(CellTextLayout, FormulaViewShowsTheFormula) {
    LayoutFixture f;
    f.put_formula(0, 0, "=1+2", Value::number(3));
    f.put(1, 0, Value::number(7));
    f.put_formula(2, 0, "=1+2+3+4+5+6+7+8+9+10+11+12+13+14+15", Value::number(120));
    f.sheet().show_formulas = true;
    auto p = f.plan(0, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->text, "=1+2");
    p = f.plan(1, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->text, "7");
    p = f.plan(2, 0);  // a formula wider than its column stays a formula
    ASSERT_TRUE(p);
    EXPECT_EQ(p->text, "=1+2+3+4+5+6+7+8+9+10+11+12+13+14+15");
}

// Shown as formulas, cells holding numbers, truth values and errors read as
// text: at the left of the cell, running on over empty neighbours.
TEST(CellTextLayout, FormulaViewSetsFormulasAsText) {
    struct Case {
        const char* formula;
        Value value;
    };
    const Case cases[]{{"=SUM(A1:A3)*2", Value::number(12)},
                       {"=1+2+3+4+5+6+7+8+9+10+11+12+13+14+15", Value::number(120)},
                       {"=ISNUMBER(A1)", Value::boolean(true)},
                       {"=1/0", Value::error(ErrorKind::Div0)}};
    for (const Case& c : cases) {
        LayoutFixture f;
        f.put_formula(0, 0, c.formula, c.value);
        f.put(1, 0, Value::number(7));
        f.sheet().show_formulas = true;
        const auto p = f.plan(0, 0);
        ASSERT_TRUE(p) << c.formula;
        EXPECT_EQ(p->text, c.formula);
        EXPECT_EQ(p->align, model::HAlign::Left) << c.formula;
        EXPECT_FLOAT_EQ(p->pos.x, 2.5f) << c.formula;
        EXPECT_EQ(p->left, 0) << c.formula;
        EXPECT_GE(p->right, p->width + 5) << c.formula << ": the whole formula is in view";
        EXPECT_EQ(p->clip.x1, p->right) << c.formula;
        // A value beside it cuts it at its own border, still from the left.
        f.put(0, 1, Value::number(1));
        const auto cut = f.plan(0, 0);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->right, kCol) << c.formula;
        EXPECT_FLOAT_EQ(cut->pos.x, 2.5f) << c.formula;
        // A plain number keeps to the right.
        const auto number = f.plan(1, 0);
        ASSERT_TRUE(number);
        EXPECT_EQ(number->align, model::HAlign::Right);
    }
}

TEST(CellTextLayout, WrappedTextBreaksAtWordsAndIsNeverCutShort) {
    LayoutFixture f;
    model::Style wrap;
    wrap.align.wrap = true;
    wrap.align.v = model::VAlign::Center;
    f.put(0, 0, Value::text_from_str("one two three four five six seven\neight"),
          f.CellFixture::style(wrap));
    const auto p = f.plan(0, 0);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->wrapped);
    ASSERT_GE(p->rows.rows.size(), 4u);
    std::string joined;
    for (const WrappedRow& r : p->rows.rows) {
        const std::string_view row = std::string_view(p->text).substr(r.begin, r.end - r.begin);
        EXPECT_LE(r.width, kCol - 5 + 1e-3) << row;
        EXPECT_EQ(row.find("…"), std::string_view::npos);
        EXPECT_NE(row.front(), ' ');
        joined += std::string(row) + ' ';
    }
    EXPECT_EQ(joined, "one two three four five six seven eight ");  // no word lost
    EXPECT_EQ(std::string_view(p->text).substr(p->rows.rows.back().begin), "eight");
    // Centred between the 1.5-point insets, even when taller than the cell.
    const float top = 1.5f, bottom = kRow - p->rows.height - 1.5f;
    EXPECT_NEAR(p->pos.y, (top + bottom) / 2, 1e-3);
    EXPECT_EQ(p->right, kCol);
    EXPECT_EQ(p->clip.y1, kRow);
}

TEST(CellTextLayout, UprightWrappedTextWrapsAtTheCellHeight) {
    LayoutFixture f;
    model::Style upright;
    upright.align.rotation = 90;
    upright.align.wrap = true;
    f.put(0, 0, Value::text_from_str("alpha beta gamma delta"), f.CellFixture::style(upright));
    const auto p = f.plan(0, 0, false, ScreenRect{0, 0, kCol, 60});
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->rotated);
    EXPECT_NEAR(p->angle, -1.5707963f, 1e-5);
    ASSERT_GE(p->rows.rows.size(), 2u);
    for (const WrappedRow& r : p->rows.rows) EXPECT_LE(r.width, 60 - 5 + 1e-3);
}

// Bounds of the vertices a paint added.
ScreenRect painted_bounds(const ImDrawList& list, int from) {
    ScreenRect b{1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = from; i < list.VtxBuffer.Size; ++i) {
        const ImVec2 v = list.VtxBuffer[i].pos;
        b = {std::min(b.x0, v.x), std::min(b.y0, v.y), std::max(b.x1, v.x), std::max(b.y1, v.y)};
    }
    return b;
}

TEST(CellTextLayout, PaintDrawsTurnedTextAndLines) {
    LayoutFixture f;
    model::Style turned;
    turned.align.rotation = 90;
    f.put(0, 0, Value::text_from_str("vertical"), f.CellFixture::style(turned));
    model::Style lined;
    lined.font.underline = model::Underline::Double;
    lined.font.strike = true;
    f.put(1, 0, Value::text_from_str("ab"), f.CellFixture::style(lined));

    f.context.begin_frame({});
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const auto x = [&](std::uint32_t c) { return f.col_x(c); };
    CellTextFrame frame{f.wb, f.csheet(), 0, 1, 100, false, 0, 10, x, f.merges, {}};
    CellPainter painter{list, {0, 0, 1000, 1000}, &f.context, nullptr};

    EffectiveStyle s0 = effective_cell_style(f.wb, 0, f.csheet(), 0, 0, f.cache);
    int from = list->VtxBuffer.Size;
    paint_cell_text(painter, frame, CellTextCell{0, 0, {0, 0, kCol, 120}, &s0});
    const ScreenRect up = painted_bounds(*list, from);
    EXPECT_GT(up.height(), up.width());   // the word stands upright
    EXPECT_LE(up.y1, 120 - 2.5f + 0.5f);  // rising text sits on the bottom inset

    EffectiveStyle s1 = effective_cell_style(f.wb, 0, f.csheet(), 1, 0, f.cache);
    const int cmds = list->CmdBuffer.Size;
    from = list->VtxBuffer.Size;
    paint_cell_text(painter, frame, CellTextCell{1, 0, {0, 20, kCol, 40}, &s1});
    const auto plan = f.plan(1, 0);
    ASSERT_TRUE(plan);
    // Text, two underlines and a strike line: three 4-vertex lines after the glyphs.
    EXPECT_EQ(list->VtxBuffer.Size - from, 2 * 4 + 3 * 4);
    EXPECT_GE(list->CmdBuffer.Size, cmds);
    f.context.end_frame();
}

// A cell holding tens or hundreds of megabytes of text (typed or pasted in;
// files are cut when read): only what can be seen is laid out and drawn, on
// one line, wrapped, turned or filled, so the vertices stay within one draw
// command's reach and a frame costs what a short text costs.
TEST(CellTextLayout, AHugeTextIsLaidOutOnlyAsFarAsItCanBeSeen) {
    LayoutFixture f;
    model::Style wrapped;
    wrapped.align.wrap = true;
    model::Style turned;
    turned.align.rotation = 45;
    model::Style upright;
    upright.align.rotation = 90;
    upright.align.wrap = true;
    model::Style centred;
    centred.align.h = model::HAlign::Center;
    centred.num_fmt = model::SharedText(std::string_view("@* "));  // a fill after the text
    const std::uint32_t styles[] = {0, f.CellFixture::style(wrapped), f.CellFixture::style(turned),
                                    f.CellFixture::style(upright), f.CellFixture::style(centred)};
    for (const std::size_t bytes : {std::size_t{64'000'000}, std::size_t{600'000'000}}) {
        SCOPED_TRACE(bytes);
        std::string text = "wwwwwww ";  // words to wrap at
        text.reserve(bytes);
        while (text.size() < bytes)
            text.append(text, 0, std::min(text.size(), bytes - text.size()));
        f.put(0, 0, Value::text_from_string(std::move(text)));
        for (std::size_t k = 0; k < std::size(styles); ++k) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(f.sheet().set_cell_style(0, 0, styles[k]));
            const auto plan = f.plan(0, 0);
            ASSERT_TRUE(plan);
            EXPECT_LE(plan->text.size(), k == 1 || k == 3 ? kMaxWrappedChars : kMaxLineChars);

            f.context.begin_frame({});
            ImDrawList* list = ImGui::GetForegroundDrawList();
            const auto x = [&](std::uint32_t c) { return f.col_x(c); };
            CellTextFrame frame{f.wb, f.csheet(), 0, 1, 100, false, 0, 10, x, f.merges, {}};
            CellPainter painter{list, {0, 0, 1440, 900}, &f.context, nullptr};
            EffectiveStyle style = effective_cell_style(f.wb, 0, f.csheet(), 0, 0, f.cache);
            const int from = list->VtxBuffer.Size;
            paint_cell_text(painter, frame, CellTextCell{0, 0, {0, 0, kCol, 400}, &style});
            const int added = list->VtxBuffer.Size - from;
            EXPECT_GT(added, 0);
            EXPECT_LT(added, 1 << 16);  // what one draw command's indices reach
            f.context.end_frame();
        }
    }
}

}  // namespace
}  // namespace calvix::ui::grid
