// apps/calvix/tests/grid_screenshot_test.cpp — what the grid puts on the
// screen, read from the real program's screenshots at known cells: white
// cells and light gridlines, a JSON workbook's fill and frozen split, numbers
// with ink and empty neighbours without, text spilling until its neighbour
// holds a value, "#" for a number too wide, a cell a million rows down, a
// table's header and band fills, and a sparkline's bars in its cell.
//
// Cells are found with the same geometry the grid draws with, from the grid
// rectangle and scroll offset the program reports; no reference images.
#include <gtest/gtest.h>

#include <cmath>

#include "apps/calvix/tests/grid_screenshots.h"
#include "apps/calvix/tests/screen_pixels.h"
#include "core/cell_ref.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/objects/picture.h"
#include "model/sheet.h"
#include "model/styles/theme.h"
#include "model/workbook.h"
#include "ui/grid/geometry.h"

namespace calvix::app {
namespace {

using namespace testing;
using ui::grid::GridGeometry;
using ui::grid::ScreenRect;

// Whether any pixel inside the cell, 2 points in from its edges, is dark;
// `from`/`to` narrow the probe to a share of the width.
bool has_ink(const Image& image, const ScreenRect& r, float from = 0, float to = 1) {
    const float x0 = r.x0 + 2 + (r.width() - 4) * from;
    const float x1 = r.x0 + 2 + (r.width() - 4) * to;
    return ink_in(image, x0, r.y0 + 2, x1, r.y1 - 2);
}

// The cell's inside as pixels, to compare two cells of the same size.
std::vector<std::uint8_t> inside(const Image& image, const ScreenRect& r) {
    std::vector<std::uint8_t> out;
    for (float y = r.y0 + 2; y < r.y1 - 2; y += 1)
        for (float x = r.x0 + 2; x < r.x1 - 2; x += 1) {
            const Rgb c = pixel(image, x, y);
            out.insert(out.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
        }
    return out;
}

ImVec2 centre(const ScreenRect& r) {
    return ImVec2((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
}

// The workbook the program opens: B2 filled, rows 1 to 4 and columns A to C
// frozen, and E14 and E16 formatted "0" (a number too wide for them cannot
// change to a shorter form).
constexpr std::uint32_t kFrozenRows = 4;
constexpr std::uint32_t kFrozenCols = 3;
constexpr unsigned kFill = 0xFFC000;

void write_fixture(const fs::path& path) {
    engine::Engine engine;
    engine::new_blank_workbook(engine);
    engine::Document& doc = **engine.active_document();
    model::Workbook& book = doc.workbook_mut();
    model::Style fill;
    fill.fill.pattern = model::PatternType::Solid;
    fill.fill.fg = model::Color::rgb(kFill);
    model::Style whole;
    whole.num_fmt = model::SharedText("0");
    const std::uint32_t fill_style = book.styles.write().intern(std::move(fill));
    const std::uint32_t whole_style = book.styles.write().intern(std::move(whole));
    model::Sheet& sheet = book.sheet_mut(0);
    ASSERT_TRUE(sheet.set_cell_style(1, 1, fill_style));
    ASSERT_TRUE(sheet.set_cell_style(13, 4, whole_style));
    ASSERT_TRUE(sheet.set_cell_style(15, 4, whole_style));
    sheet.freeze = std::pair{kFrozenRows, kFrozenCols};
    const auto saved =
        engine::run_command_text(engine, "file.saveAs", Json{{"path", path.string()}});
    ASSERT_TRUE(saved.has_value()) << saved.error();
}

class GridScreenshots : public GridScreenshotProgram {
  protected:
    void SetUp() override {
        make_home();
        const fs::path fixture = home_ / "frozen_fill.json";
        write_fixture(fixture);
        if (HasFatalFailure()) return;
        start_with(fixture);
        sheet_.freeze = std::pair{kFrozenRows, kFrozenCols};
    }

    // A screenshot and the geometry the grid was drawn with in it.
    void shoot() {
        GridScreenshotProgram::shoot();
        geometry_ = GridGeometry::for_sheet(sheet_, grid_, scroll_.x, scroll_.y);
    }

    ScreenRect cell(const char* a1) {
        const auto ref = parse_cell_ref(a1);
        EXPECT_TRUE(ref.has_value()) << a1;
        return ui::grid::cell_screen_rect(geometry_, sheet_, ref->row, ref->col);
    }
    unsigned at(ImVec2 p) { return pixel(shot_, p.x, p.y).hex(); }

    model::Sheet sheet_{"Sheet1"};
    GridGeometry geometry_;
};

TEST_F(GridScreenshots, CellsFillsSplitsAndText) {
    // The active cell's frame is drawn over its neighbours' edges: keep it
    // away from the cells probed here.
    run("selection.set", {{"cell", "H20"}});
    shoot();
    // An empty cell and the gridline between two empty cells.
    const ScreenRect f8 = cell("F8");
    EXPECT_EQ(at(centre(f8)), 0xFFFFFFu);
    const ScreenRect g8 = cell("G8");
    EXPECT_EQ(at(ImVec2(std::round(g8.x0) - 0.5f, centre(f8).y)), 0xE1E1E1u);
    EXPECT_EQ(at(ImVec2(centre(f8).x, std::round(f8.y1) - 0.5f)), 0xE1E1E1u);
    // The workbook's fill and its frozen panes' split lines.
    EXPECT_EQ(at(centre(cell("B2"))), kFill);
    const float split_y = std::round(geometry_.cells.y0 + geometry_.frozen_height) - 0.5f;
    const float split_x = std::round(geometry_.cells.x0 + geometry_.frozen_width) - 0.5f;
    EXPECT_EQ(at(ImVec2(centre(f8).x, split_y)), 0x969696u);
    EXPECT_EQ(at(ImVec2(split_x, centre(f8).y)), 0x969696u);

    // A number has ink; its empty neighbour none.
    run("cell.set", {{"cell", "F10"}, {"value", 1234.5}});
    // A long text spills into an empty B1 ...
    run("cell.set", {{"cell", "A1"}, {"value", "a text much longer than its column"}});
    // Two numbers too wide for their column: both shown as the same "#".
    run("cell.set", {{"cell", "E14"}, {"value", 1234567890123.0}});
    run("cell.set", {{"cell", "E16"}, {"value", 9876543210987.0}});
    shoot();
    EXPECT_TRUE(has_ink(shot_, cell("F10")));
    EXPECT_FALSE(has_ink(shot_, cell("G10")));
    EXPECT_FALSE(has_ink(shot_, cell("E10")));
    EXPECT_TRUE(has_ink(shot_, cell("B1")));
    const ScreenRect e14 = cell("E14"), e16 = cell("E16");
    EXPECT_TRUE(has_ink(shot_, e14, 0, 0.25f));
    EXPECT_TRUE(has_ink(shot_, e14, 0.75f, 1));
    EXPECT_EQ(inside(shot_, e14), inside(shot_, e16));
    EXPECT_FALSE(has_ink(shot_, cell("D14")));
    EXPECT_FALSE(has_ink(shot_, cell("F14")));

    // ... and is cut at A1's border once B1 holds a value (a short number,
    // drawn at B1's right edge).
    run("cell.set", {{"cell", "B1"}, {"value", 7}});
    shoot();
    EXPECT_TRUE(has_ink(shot_, cell("A1")));
    EXPECT_FALSE(has_ink(shot_, cell("B1"), 0, 0.5f));
    EXPECT_TRUE(has_ink(shot_, cell("B1"), 0.5f, 1));
}

TEST_F(GridScreenshots, SelectingARowAMillionDownScrollsThere) {
    EXPECT_EQ(agent_->request("command", {{"command", "selection.set"},
                                          {"params", {{"cell", "A1000000"}}}})["ok"],
              true);
    run("cell.set", {{"cell", "A1000000"}, {"value", 4321}});
    shoot();
    const ScreenRect target = cell("A1000000");
    ASSERT_GE(target.y0, geometry_.cells.y0 + geometry_.frozen_height);
    ASSERT_LE(target.y1, geometry_.cells.y1);
    EXPECT_TRUE(has_ink(shot_, target));
    EXPECT_FALSE(has_ink(shot_, cell("A999998")));
}

TEST_F(GridScreenshots, ATableShowsItsStyleHeaderFillAndBand) {
    run("selection.set", {{"cell", "H20"}});
    run("range.setValues", {{"range", "E6:F8"},
                            {"values", Json::array({Json::array({"h", "k"}), Json::array({1, 2}),
                                                    Json::array({3, 4})})}});
    run("insert.table", {{"range", "E6:F8"}, {"style", "TableStyleMedium2"}});
    shoot();
    const model::Theme theme = model::Theme::default_theme();
    const auto hex = [&](model::Color c) {
        const auto rgb = c.to_rgb(theme);
        return rgb ? unsigned(rgb->r) << 16 | unsigned(rgb->g) << 8 | rgb->b : 0u;
    };
    EXPECT_EQ(at(centre(cell("F6"))), hex(model::Color::theme(4)));
    EXPECT_EQ(at(centre(cell("E7"))), hex(model::Color::theme(4, 800)));
    // Medium styles leave the second band unfilled.
    EXPECT_EQ(at(centre(cell("E8"))), 0xFFFFFFu);
}

TEST_F(GridScreenshots, AColumnSparklineIsDrawnInItsCell) {
    run("selection.set", {{"cell", "H20"}});
    run("range.setValues", {{"range", "E6:F6"}, {"values", Json::array({Json::array({2, -2})})}});
    run("insert.sparkline", {{"range", "E6:F6"}, {"location", "G6"}, {"type", "column"}});
    shoot();
    // The bar of 2 rises from the middle of the cell in the theme's first
    // accent; the bar of -2 falls from it in the red of negative columns.
    const ScreenRect g6 = cell("G6");
    const float quarter = g6.width() / 4, mid = (g6.y0 + g6.y1) / 2;
    const float rise = (g6.y0 + 4 + mid) / 2, fall = (mid + g6.y1 - 4) / 2;
    EXPECT_EQ(at(ImVec2(g6.x0 + quarter, rise)), 0x156082u);
    EXPECT_EQ(at(ImVec2(g6.x1 - quarter, fall)), 0xD64F45u);
    EXPECT_EQ(at(ImVec2(g6.x0 + quarter, fall)), 0xFFFFFFu);
    EXPECT_EQ(at(ImVec2(g6.x1 - quarter, rise)), 0xFFFFFFu);
}

}  // namespace
}  // namespace calvix::app
