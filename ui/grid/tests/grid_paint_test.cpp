// What the grid frame paints, read back from its draw data at known cells:
// fills, text, headings, sparklines, data bars, check boxes and the corner
// markers of notes, comments and numbers stored as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "draw_probe.h"
#include "grid_fixture.h"
#include "model/objects/sparkline.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::ui::grid::test {
namespace {

struct PaintFixture : GridFixture {
    const ScreenRect cell(const char* a1) {
        const auto ref = parse_cell_ref(a1);
        EXPECT_TRUE(ref.has_value()) << a1;
        return cell_screen_rect(geometry(), sheet(), ref->row, ref->col);
    }
    static ImVec2 centre(const ScreenRect& r) {
        return ImVec2((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
    }
    unsigned at(ImVec2 p) { return rgb_at(last_draw, p); }
    // Whether any probe across the cell's inside (left to right, middle
    // height) sees a colour other than `background` or the gridlines' (whose
    // anti-aliased fringe the probe counts as solid).
    bool has_ink(const ScreenRect& r, unsigned background = 0xFFFFFF) {
        for (float x = r.x0 + 2; x < r.x1 - 2; x += 0.5f)
            for (float y = r.y0 + 3; y < r.y1 - 3; y += 1.0f)
                if (const unsigned c = at(ImVec2(x, y)); c != background && c != 0xE1E1E1u)
                    return true;
        return false;
    }
    void set(const char* a1, const char* input) {
        run("cell.set", Json{{"cell", a1}, {"input", input}});
        frame();
    }
    std::uint32_t add_style(model::Style style) {
        auto doc = app.engine->active_document();
        return (*doc)->workbook_mut().styles.write().intern(std::move(style));
    }
};

TEST(GridPaint, EmptyCellsAreWhiteWithLightGridlines) {
    PaintFixture f;
    f.select("H20");  // the selection frame stays clear of the probes
    f.frame();
    const ScreenRect a1 = f.cell("A1");
    const ScreenRect b1 = f.cell("B1");
    EXPECT_EQ(f.at(PaintFixture::centre(a1)), 0xFFFFFFu);
    const float x = std::round(b1.x0) - 0.5f;
    EXPECT_EQ(f.at(ImVec2(x, (a1.y0 + a1.y1) / 2)), 0xE1E1E1u);
    const float y = std::round(a1.y1) - 0.5f;
    EXPECT_EQ(f.at(ImVec2((a1.x0 + a1.x1) / 2, y)), 0xE1E1E1u);
}

TEST(GridPaint, FilledCellAndFrozenSplit) {
    PaintFixture f;
    model::Style fill;
    fill.fill.pattern = model::PatternType::Solid;
    fill.fill.fg = model::Color::rgb(0xFFC000);
    const std::uint32_t style = f.add_style(fill);
    ASSERT_TRUE(f.sheet_mut().set_cell_style(1, 1, style));
    f.freeze(3, 2);
    f.frame();
    EXPECT_EQ(f.at(PaintFixture::centre(f.cell("B2"))), 0xFFC000u);
    EXPECT_EQ(f.at(PaintFixture::centre(f.cell("A2"))), 0xFFFFFFu);
    const GridGeometry& g = f.geometry();
    const float split_y = std::round(g.cells.y0 + g.frozen_height) - 0.5f;
    const float split_x = std::round(g.cells.x0 + g.frozen_width) - 0.5f;
    EXPECT_EQ(f.at(ImVec2(g.cells.x0 + 300, split_y)), 0x969696u);
    EXPECT_EQ(f.at(ImVec2(split_x, g.cells.y0 + 200)), 0x969696u);
}

TEST(GridPaint, NumbersShowInkAndEmptyNeighboursNone) {
    PaintFixture f;
    f.select("H20");  // the selection frame stays clear of the probes
    f.set("B2", "1234.5");
    EXPECT_TRUE(f.has_ink(f.cell("B2")));
    EXPECT_FALSE(f.has_ink(f.cell("C2")));
    EXPECT_FALSE(f.has_ink(f.cell("A2")));
}

TEST(GridPaint, LongTextSpillsUntilTheNeighbourHoldsAValue) {
    PaintFixture f;
    f.set("A1", "A rather long text that runs on");
    EXPECT_TRUE(f.has_ink(f.cell("B1")));
    f.set("B1", "x");
    // B1 now shows only its own short text at its left; A1's text is cut at
    // A1's right border, so B1's right part stays clean.
    const ScreenRect b1 = f.cell("B1");
    EXPECT_FALSE(f.has_ink(ScreenRect{(b1.x0 + b1.x1) / 2, b1.y0, b1.x1, b1.y1}));
}

TEST(GridPaint, NumberTooWideFillsWithHashes) {
    PaintFixture f;
    f.sheet_mut().cols.write()[2].size = 14.0f;
    f.set("C3", "123456789");
    // The hashes fill the narrow cell; the number never spills into D3.
    EXPECT_TRUE(f.has_ink(f.cell("C3")));
    EXPECT_FALSE(f.has_ink(f.cell("D3")));
}

TEST(GridPaint, DarkThemeDarkensTheHeadingsNotTheCells) {
    PaintFixture f;
    f.app.dispatch("view.theme", Json{{"mode", "dark"}});
    f.frames(2);
    const GridGeometry& g = f.geometry();
    EXPECT_EQ(f.at(PaintFixture::centre(f.cell("D4"))), 0xFFFFFFu);
    const float x = std::round(f.cell("D4").x0) - 0.5f;
    EXPECT_EQ(f.at(ImVec2(x, PaintFixture::centre(f.cell("D4")).y)), 0xE1E1E1u);
    // The column band, away from labels and separators.
    const ScreenRect d4 = f.cell("D4");
    EXPECT_EQ(f.at(ImVec2(d4.x0 + 3, g.cells.y0 - g.col_header_height + 2)), 0x303030u);
}

TEST(GridPaint, HeadingsMarkTheSelection) {
    struct Case {
        const char* range;
        unsigned fill;
    };
    for (const Case& c : {Case{"C:C", 0xC8E6D3u}, Case{"C1:C5", 0xE1E1E1u}}) {
        PaintFixture f;
        f.run("selection.set", Json{{"range", c.range}});
        f.frame();
        const GridGeometry& g = f.geometry();
        const ScreenRect c1 = f.cell("C1");
        const float band_top = g.cells.y0 - g.col_header_height;
        EXPECT_EQ(f.at(ImVec2(c1.x0 + 3, band_top + 2)), c.fill) << c.range;
        // The accent edge along the band's inner edge.
        EXPECT_EQ(f.at(ImVec2(c1.x0 + 3, g.cells.y0 - 2.5f)), 0x107C41u) << c.range;
        // Column E is not selected.
        EXPECT_EQ(f.at(ImVec2(f.cell("E1").x0 + 3, band_top + 2)), 0xF8F8F8u) << c.range;
    }
}

TEST(GridPaint, HiddenColumnMarksBothNeighbours) {
    PaintFixture f;
    f.sheet_mut().cols.write()[3].hidden = true;
    f.frame();
    const GridGeometry& g = f.geometry();
    const float y = g.cells.y0 - g.col_header_height / 2;
    const float edge = f.cell("E1").x0;  // C's right edge is D's (zero-width) and E's left
    // 60 % of the label colour over the band background.
    const unsigned left = f.at(ImVec2(edge - 1.5f, y));
    const unsigned right = f.at(ImVec2(edge + 1.5f, y));
    EXPECT_EQ(left, 0x424242u);
    EXPECT_EQ(right, 0x424242u);
}

TEST(GridPaint, HeadingsOffDrawNoBands) {
    PaintFixture f;
    f.sheet_mut().show_headings = false;
    f.frame();
    const GridGeometry& g = f.geometry();
    EXPECT_FLOAT_EQ(g.col_header_height, 0);
    EXPECT_FLOAT_EQ(g.row_header_width, 0);
    EXPECT_EQ(f.at(ImVec2(g.cells.x0 + 3, g.cells.y0 + 3)), 0xFFFFFFu);
}

TEST(GridPaint, SparklinesAreDrawnInTheirCellsInTheirColour) {
    // A column sparkline of 2 and -2: the first bar rises from the middle of
    // the cell to its top in the sparkline's colour, the second falls to
    // its bottom in the colour of negative columns.
    const struct {
        model::Color color;
        unsigned expected;
    } cases[] = {{model::Color::theme(4), 0x156082u},
                 {model::Color::automatic(), 0x2B7CD3u},
                 {model::Color::rgb(0x00AA00), 0x00AA00u}};
    for (const auto& c : cases) {
        PaintFixture f;
        f.select("H20");  // the selection frame stays clear of the probes
        f.run("range.setValues",
              Json{{"range", "B2:C2"}, {"values", Json::array({Json::array({2, -2})})}});
        f.run("insert.sparkline", Json{{"range", "B2:C2"}, {"location", "E2"}, {"type", "column"}});
        f.sheet_mut().sparklines.write()[0].color = c.color;
        f.frame();
        // The sparkline's box: the cell less 3 points on each side, less
        // its own margin.
        const ScreenRect e2 = f.cell("E2");
        const float height = e2.height() - 6;
        const float margin = std::clamp(0.1f * height, 0.5f, 2.0f);
        const float x0 = e2.x0 + 3 + margin, y0 = e2.y0 + 3 + margin;
        const float slot = (e2.width() - 6 - 2 * margin) / 2;
        const float inner = height - 2 * margin;
        EXPECT_EQ(f.at(ImVec2(x0 + slot * 0.5f, y0 + inner * 0.25f)), c.expected);
        EXPECT_EQ(f.at(ImVec2(x0 + slot * 1.5f, y0 + inner * 0.75f)), 0xD64F45u);
        EXPECT_EQ(f.at(ImVec2(x0 + slot * 0.5f, y0 + inner * 0.75f)), 0xFFFFFFu);
        EXPECT_EQ(f.at(ImVec2(x0 + slot * 1.5f, y0 + inner * 0.25f)), 0xFFFFFFu);
        EXPECT_FALSE(f.has_ink(f.cell("F2")));
    }
}

// A data bar over 1, 5 and 10: the bar of the largest value runs across
// its cell in the rule's colour; that of the smallest stops short, leaving
// the cell's right part white.
TEST(GridPaint, DataBarsFillTheirCellsInTheRulesColour) {
    PaintFixture f;
    f.select("H20");  // the selection frame stays clear of the probes
    f.run("range.setValues", Json{{"range", "B2:B4"}, {"values", Json::array({{1}, {5}, {10}})}});
    const Json rule =
        f.run("home.conditionalFormat",
              Json{{"range", "B2:B4"}, {"rule", {{"type", "dataBar"}, {"color", "#638EC6"}}}});
    ASSERT_FALSE(rule.contains("error")) << rule.dump();
    f.frame();
    const ScreenRect low = f.cell("B2"), high = f.cell("B4");
    // Near the top and clear of the digits at the right, which the probe
    // would take for solid boxes.
    const float top = 3.5f;
    const auto across = [](const ScreenRect& r, float t) { return r.x0 + t * r.width(); };
    EXPECT_EQ(f.at(ImVec2(high.x0 + 4, high.y0 + top)), 0x638EC6u);
    EXPECT_EQ(f.at(ImVec2(low.x0 + 4, low.y0 + top)), 0x638EC6u);
    EXPECT_EQ(f.at(ImVec2(across(low, 0.6f), low.y0 + top)), 0xFFFFFFu);
    EXPECT_NE(f.at(ImVec2(across(high, 0.6f), high.y0 + top)), 0xFFFFFFu);
    EXPECT_FALSE(f.has_ink(f.cell("C4")));
}

// A cell's check box: a white box in a grey frame, filled green once
// checked; the cells around it stay blank.
TEST(GridPaint, CheckBoxesShowTheirFrameAndTheirCheck) {
    PaintFixture f;
    f.select("H20");  // the selection frame stays clear of the probes
    const Json inserted = f.run("insert.checkbox", Json{{"range", "C3"}});
    ASSERT_FALSE(inserted.contains("error")) << inserted.dump();
    f.frame();
    const ScreenRect c3 = f.cell("C3");
    const ImVec2 mid = PaintFixture::centre(c3);
    const float half = std::clamp(f.geometry().zoom * 11.0f * 1.2f, 8.0f, 24.0f) / 2;
    EXPECT_EQ(f.at(ImVec2(mid.x - half + 0.5f, mid.y)), 0x6E6E6Eu) << "the frame's left side";
    EXPECT_EQ(f.at(ImVec2(mid.x + half - 0.5f, mid.y)), 0x6E6E6Eu) << "the frame's right side";
    EXPECT_EQ(f.at(ImVec2(mid.x, mid.y - half + 0.5f)), 0x6E6E6Eu) << "the frame's top";
    EXPECT_EQ(f.at(mid), 0xFFFFFFu);
    EXPECT_EQ(f.at(ImVec2(mid.x - half - 2, mid.y)), 0xFFFFFFu) << "outside the frame";
    const Json toggled = f.run("cell.toggleCheckbox", Json{{"cell", "C3"}});
    ASSERT_FALSE(toggled.contains("error")) << toggled.dump();
    f.frame();
    EXPECT_EQ(f.at(ImVec2(mid.x - half + 0.5f, mid.y)), 0x107C41u);
    EXPECT_EQ(f.at(ImVec2(mid.x - half + 2, mid.y - half + 2)), 0x107C41u) << "the fill";
    EXPECT_FALSE(f.has_ink(f.cell("D3")));
}

// A note marks its cell with a red triangle in the top-right corner, a
// threaded comment with a purple one; only the corner is marked.
TEST(GridPaint, NotesAndCommentsMarkTheTopRightCorner) {
    const struct {
        const char* command;
        unsigned colour;
    } cases[] = {{"review.newNote", 0xD02E2Eu}, {"review.newComment", 0x8855C8u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        PaintFixture f;
        f.select("H20");  // the selection frame stays clear of the probes
        const Json added = f.run(c.command, Json{{"cell", "C3"}, {"text", "Check the total"}});
        ASSERT_FALSE(added.contains("error")) << added.dump();
        f.frame();
        const ScreenRect c3 = f.cell("C3");
        EXPECT_EQ(f.at(ImVec2(c3.x1 - 1.5f, c3.y0 + 1.5f)), c.colour);
        EXPECT_EQ(f.at(ImVec2(c3.x1 - 3.0f, c3.y0 + 0.8f)), c.colour);
        EXPECT_NE(f.at(ImVec2(c3.x1 - 6.0f, c3.y0 + 5.0f)), c.colour) << "below the marker";
        EXPECT_NE(f.at(ImVec2(c3.x0 + 1.5f, c3.y0 + 1.5f)), c.colour) << "the other corner";
        EXPECT_NE(f.at(ImVec2(f.cell("C4").x1 - 1.5f, f.cell("C4").y0 + 1.5f)), c.colour);
    }
}

// A number stored as text is marked with a green triangle in its top-left
// corner; a number, a word and a formula's text are not.
TEST(GridPaint, NumbersStoredAsTextAreMarkedInTheTopLeftCorner) {
    PaintFixture f;
    f.select("H20");  // the selection frame stays clear of the probes
    const struct {
        const char* cell;
        const char* input;
        bool marked;
    } cases[] = {{"B2", "'123", true},
                 {"B3", "123", false},
                 {"B4", "words", false},
                 {"B5", "=\"123\"", false}};
    for (const auto& c : cases) f.set(c.cell, c.input);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const ScreenRect r = f.cell(c.cell);
        EXPECT_EQ(f.at(ImVec2(r.x0 + 1.5f, r.y0 + 1.5f)) == 0x1E8E3Eu, c.marked);
        EXPECT_NE(f.at(ImVec2(r.x1 - 1.5f, r.y0 + 1.5f)), 0x1E8E3Eu);
    }
}

}  // namespace
}  // namespace calvix::ui::grid::test
