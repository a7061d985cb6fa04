// The floating objects over the grid, read back from the frame's draw data.
#include "ui/grid/object_layer.h"

#include <gtest/gtest.h>

#include "draw_probe.h"
#include "engine/command_families/slicer/slicer_items.h"
#include "grid_fixture.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/slicer.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "object_fixture.h"
#include "ui/app_state/object_selection.h"
#include "ui/grid/shape_paint.h"
#include "ui/toolkit/drawn_texts.h"

namespace calvix::ui::grid::test {
namespace {

struct ObjectFixture : WithObjects<GridFixture> {
    // Reads the last drawn frame, so a change to the sheet is visible here only after another
    // frame().
    unsigned at(ImVec2 p) { return rgb_at(last_draw, p); }
    // The colours seen on a 12 × 12 lattice over the rectangle.
    std::vector<unsigned> lattice(const ScreenRect& r) {
        // Samples sit at the middle of each of the 144 tiles, which keeps them off the rectangle's
        // edges. The order is fixed, column by column, so the lattices of two equally sized
        // objects can be compared element by element.
        std::vector<unsigned> out;
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j)
                out.push_back(at(ImVec2(r.x0 + r.width() * (i + 0.5f) / 12,
                                        r.y0 + r.height() * (j + 0.5f) / 12)));
        return out;
    }
};

ScreenRect range_rect_of(ObjectFixture& f, const char* a1) {
    return f.geometry().range_rect(f.sheet(), *parse_range_ref(a1));
}

TEST(ObjectLayer, ShapesShowTheirFillAndOutline) {
    ObjectFixture f;
    // The fill is set before the ellipse is added, because that call may move this shape and leave
    // the reference dangling.
    model::Shape& rect = f.add_shape(model::ShapeKind::Rectangle, "B3");
    rect.fill = model::Color::rgb(0x3366CC);
    model::Shape& ellipse = f.add_shape(model::ShapeKind::Ellipse, "F3");
    ellipse.fill = model::Color::rgb(0xCC3333);
    f.frame();
    // No line colour was set on the shape, so the left edge sampled below, half a point in, shows
    // the default outline.
    const ScreenRect r = f.rect_of((*f.sheet().shapes)[0].anchor);
    EXPECT_EQ(f.at(ObjectFixture::centre_of(r)), 0x3366CCu);
    // The automatic outline.
    EXPECT_EQ(f.at(ImVec2(r.x0 + 0.5f, ObjectFixture::centre_of(r).y)), 0x606060u);
    // The corner sample is 3 points in from both edges. At a zoom of 0.8 the ellipse has half-axes
    // 48 and 24, and (45/48)² + (21/24)² is about 1.64, well over 1 and so outside the curve.
    const ScreenRect e = f.rect_of((*f.sheet().shapes)[1].anchor);
    EXPECT_EQ(f.at(ObjectFixture::centre_of(e)), 0xCC3333u);
    // The ellipse leaves its rectangle's corners to the cells.
    EXPECT_EQ(f.at(ImVec2(e.x0 + 3, e.y0 + 3)), 0xFFFFFFu);
}

TEST(ObjectLayer, HiddenObjectsDrawNothingAndLoseTheSelection) {
    ObjectFixture f;
    // The strong fill makes the check meaningful: if the shape were drawn, its centre would be
    // blue and not the white of the cells.
    f.add_shape(model::ShapeKind::Rectangle, "B3").fill = model::Color::rgb(0x3366CC);
    auto doc = f.app.engine->active_document();
    (*doc)->workbook_mut().show_objects = model::ShowObjects::None;
    // Set before the frame, because it is drawing the frame with objects hidden that has to clear
    // the selection.
    f.app.selected_chart = 0;
    f.frame();
    const ScreenRect r = f.rect_of((*f.sheet().shapes)[0].anchor);
    EXPECT_EQ(f.at(ObjectFixture::centre_of(r)), 0xFFFFFFu);
    EXPECT_FALSE(f.app.selected_chart.has_value());
}

TEST(ObjectLayer, IconNamesIgnoreCaseAndUnknownNamesDrawNothing) {
    EXPECT_EQ(shape_icon_code("LINE Chart"), shape_icon_code("line chart"));
    EXPECT_EQ(shape_icon_code("line chart"), std::optional<std::uint8_t>(63));
    EXPECT_FALSE(shape_icon_code("no such icon").has_value());
    ObjectFixture f;
    // All three icons have the same size and start in the same row, so equal lattices mean equal
    // drawings. The first two differ only in the case of their names.
    f.add_shape(model::ShapeKind::Icon, "B3", 60, 60).text = model::SharedText("Line Chart");
    f.add_shape(model::ShapeKind::Icon, "F3", 60, 60).text = model::SharedText("line chart");
    f.add_shape(model::ShapeKind::Icon, "J3", 60, 60).text = model::SharedText("no such icon");
    f.frame();
    const auto& shapes = *f.sheet().shapes;
    const std::vector<unsigned> upper = f.lattice(f.rect_of(shapes[0].anchor));
    EXPECT_EQ(upper, f.lattice(f.rect_of(shapes[1].anchor)));
    // Two icons that drew nothing would also have equal lattices. This demands at least one colour
    // that is neither the cells' white nor the gridlines' grey.
    EXPECT_TRUE(std::any_of(upper.begin(), upper.end(),
                            [](unsigned c) { return c != 0xFFFFFFu && c != 0xE1E1E1u; }));
    // Nothing but the cells and their gridlines where the unknown icon is.
    for (const unsigned c : f.lattice(f.rect_of(shapes[2].anchor)))
        EXPECT_TRUE(c == 0xFFFFFFu || c == 0xE1E1E1u) << std::hex << c;
}

TEST(ObjectLayer, WideInkTurnsIntoAHighlighter) {
    // The same stroke is drawn at two zooms. At 100% it still hides what is under it, and at 125%,
    // where it is wider on the screen, it has turned translucent and the probe no longer counts
    // it.
    for (const auto& [zoom, opaque] : {std::pair{100, true}, std::pair{125, false}}) {
        SCOPED_TRACE(zoom);
        ObjectFixture f;
        f.sheet_mut().zoom = static_cast<std::uint16_t>(zoom);
        model::Shape& ink = f.add_shape(model::ShapeKind::Ink, "B3", 200, 100);
        // For ink the fill carries the pen's width in its top byte, 0x0A being 10, while the
        // stroke takes its colour from the line.
        ink.fill = model::Color::rgb(0x0A0000);  // a 10-point pen
        ink.line = model::Color::rgb(0x00AA00);
        // Points are x,y pairs separated by semicolons, in the shape's own units. This stroke runs
        // the full 200 across at half of the 100 height, so it passes through the centre sampled
        // below.
        ink.text = model::SharedText("0,50;200,50");
        f.frame();
        const ScreenRect r = f.rect_of((*f.sheet().shapes)[0].anchor);
        // The probe counts only strokes at least half opaque.
        EXPECT_EQ(f.at(ObjectFixture::centre_of(r)) == 0x00AA00u, opaque);
    }
}

TEST(ObjectLayer, TextBoxTextStartsTopLeftOtherShapesCentreIt) {
    ObjectFixture f;
    model::Shape& box = f.add_shape(model::ShapeKind::TextBox, "B3", 200, 100);
    box.text = model::SharedText("Hi");
    box.fill = model::Color::rgb(0xFFFF99);
    model::Shape& rect = f.add_shape(model::ShapeKind::Rectangle, "F3", 200, 100);
    rect.text = model::SharedText("Hi");
    rect.fill = model::Color::rgb(0x3366CC);
    f.frame();
    const auto& shapes = *f.sheet().shapes;
    const ScreenRect b = f.rect_of(shapes[0].anchor);
    // Black text from 4 points in at the top left; the middle is bare fill.
    bool ink = false;
    // The exact place of a glyph's strokes depends on the font, so a 10-point square is searched
    // in half-point steps and one black sample is enough.
    for (float x = b.x0 + 4; x < b.x0 + 14; x += 0.5f)
        for (float y = b.y0 + 4; y < b.y0 + 14; y += 0.5f) ink = ink || f.at(ImVec2(x, y)) == 0;
    EXPECT_TRUE(ink);
    EXPECT_EQ(f.at(ObjectFixture::centre_of(b)), 0xFFFF99u);
    const ScreenRect r = f.rect_of(shapes[1].anchor);
    // Bare fill near the corner shows that the rectangle's text does not start at the top left as
    // the text box's does.
    EXPECT_EQ(f.at(ImVec2(r.x0 + 6, r.y0 + 6)), 0x3366CCu);
    bool white = false;
    const ImVec2 c = ObjectFixture::centre_of(r);
    // A single sample at the centre could fall between the two letters, so the search runs 8
    // points to each side along the middle line. No text colour was set: this is the white text
    // the rectangle gets by default.
    for (float x = c.x - 8; x < c.x + 8; x += 0.5f)
        white = white || f.at(ImVec2(x, c.y)) == 0xFFFFFFu;
    EXPECT_TRUE(white);
}

TEST(ObjectLayer, ASelectedChartOutlinesItsDataOnThisSheetOnly) {
    // The sheet name matches without regard to case. A reference to another sheet, or one that
    // cannot be parsed, leaves the range without an outline while the chart itself is still drawn.
    for (const auto& [values, outlined] :
         {std::pair{"sheet1!$B$2:$B$5", true}, std::pair{"Other!$B$2:$B$5", false},
          std::pair{"not a reference(", false}}) {
        SCOPED_TRACE(values);
        ObjectFixture f;
        model::Chart chart;
        chart.id = 7;
        chart.anchor = anchor_at("F2", 300, 200);
        model::Series series;
        series.values = values;
        chart.series.push_back(series);
        // The sheet gets a copy, so the local chart stays usable and its anchor gives the
        // rectangle to sample further down.
        f.sheet_mut().charts.write().push_back(chart);
        // Selects by the object's id, the 7 given above, not by its position in the list.
        select_object(f.app, 7);
        f.frame();
        const ScreenRect r = range_rect_of(f, "B2:B5");
        // Down the range's left edge, clear of the gridlines across it.
        EXPECT_EQ(f.at(ImVec2(r.x0 + 0.5f, r.y0 + 8)) == 0x2E6FD8u, outlined);
        // The chart's white face with its handles' frame around it.
        EXPECT_EQ(f.at(ObjectFixture::centre_of(f.rect_of(chart.anchor))), 0xFFFFFFu);
    }
}

TEST(ObjectLayer, AChartDrawsItsDataThroughTheChartView) {
    ObjectFixture f;
    for (const auto& [cell, value] :
         {std::pair{"B2", "4"}, std::pair{"B3", "9"}, std::pair{"B4", "6"}, std::pair{"B5", "2"}})
        f.run("cell.set", Json{{"cell", cell}, {"input", value}});
    model::Chart chart;
    chart.id = 8;
    chart.anchor = anchor_at("D2", 320, 220);
    model::Series series;
    // A reference without a sheet name is read from the sheet the chart is on.
    series.values = "$B$2:$B$5";
    chart.series.push_back(series);
    f.sheet_mut().charts.write().push_back(chart);
    f.frame();
    // Some of the chart's face is painted in a colour of its own: the bars.
    const std::vector<unsigned> seen = f.lattice(f.rect_of(chart.anchor));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](unsigned c) {
        // Splits 0xRRGGBB into its channels and measures how far apart they lie. A grey such as
        // 0xE1E1E1 has a spread of 0, while a green such as 0x107C41 has 124 − 16 = 108 and passes
        // the limit of 40.
        const unsigned r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return std::max({r, g, b}) - std::min({r, g, b}) > 40;  // not a grey
    }));
    // Off-screen charts are skipped before any work; this one is on screen,
    // so its face hides the cells' gridlines.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0xE1E1E1u), 0);
}

TEST(ObjectLayer, APictureThatCannotBeDecodedShowsItsPlaceholder) {
    ObjectFixture f;
    model::Image picture;
    picture.id = 9;
    picture.anchor = anchor_at("C4", 80, 40);
    // The type claims a PNG but these four bytes are not one, so the decoding fails and the grey
    // placeholder is painted in the picture's rectangle.
    picture.data = model::SharedBytes(std::vector<std::uint8_t>{1, 2, 3, 4});
    picture.mime = "image/png";
    f.sheet_mut().images.write().push_back(picture);
    f.frame();
    EXPECT_EQ(f.at(ObjectFixture::centre_of(f.rect_of(picture.anchor))), 0xD6D6D6u);
}

TEST(ObjectLayer, SlicerListsItsColumnAndMarksTheChosenItems) {
    ObjectFixture f;
    f.add_one_column_table("Sales", "Region", {"East", "West", "East", "North"});
    model::Slicer slicer;
    slicer.id = 11;
    // The table name and the chosen item below are both written in a different case from the
    // cells, and both must still match.
    slicer.table = "SALES";
    slicer.column = "Region";
    slicer.anchor = anchor_at("D2", 160, 200);
    slicer.selected = std::vector<std::string>{"west"};
    f.sheet_mut().slicers.write().push_back(slicer);
    const auto doc = f.app.engine->active_document();
    // East occurs twice in the column and is listed once. The order is that of first appearance;
    // sorted, North would come before West.
    EXPECT_EQ(engine::slicer_items((*doc)->workbook(), 0, slicer.table, slicer.column),
              (std::vector<std::string>{"East", "West", "North"}));
    f.frame();
    const ScreenRect r = f.rect_of(slicer.anchor);
    // The slicer's inner measures grow with the zoom, so each offset below is multiplied by it.
    const float z = f.geometry().zoom;
    // The header band, then the items: East not chosen, West chosen.
    EXPECT_EQ(f.at(ImVec2(r.x1 - 40 * z, r.y0 + 4 * z)), 0xDFF1E6u);
    const float item_x = r.x1 - 10 * z;
    // The header takes 26, a gap 6, and 11 more reaches into the first item: 43 down for East.
    // Items repeat every 25, so West is sampled at 68.
    EXPECT_EQ(f.at(ImVec2(item_x, r.y0 + 26 * z + 6 * z + 11 * z)), 0xEBEBEBu);
    EXPECT_EQ(f.at(ImVec2(item_x, r.y0 + 26 * z + 6 * z + 25 * z + 11 * z)), 0x107C41u);
}

// A clustered column chart of the categories at 100% zoom, its texts read back
// from the frame's glyphs.
struct ChartTexts {
    std::vector<toolkit::DrawnText> inside;
    float chart_width = 0;
};
// Fills categories from A2 down with the values 10, 20, 30 and so on beside them, then returns the
// texts drawn within the chart's rectangle. Ten categories bring the largest value to 100, which
// the tick labels checked below rely on.
ChartTexts chart_texts(ObjectFixture& f, const std::vector<std::string>& categories) {
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const std::string row = std::to_string(i + 2);
        f.run("cell.set", Json{{"cell", "A" + row}, {"input", categories[i]}});
        f.run("cell.set", Json{{"cell", "B" + row}, {"input", std::to_string(10 * (i + 1))}});
    }
    f.run("cell.set", Json{{"cell", "B1"}, {"input", "Sales"}});
    // Row 1 is the header, so ten categories end in row 11 and the chart is made from A1:B11.
    const std::string last = std::to_string(categories.size() + 1);
    f.run("insert.chart", Json{{"range", "A1:B" + last}, {"type", "column"}});
    // A selected chart gets handles and an outline around its data; with the selection cleared,
    // the frame holds the chart alone.
    f.app.selected_chart.reset();
    f.frames(3);
    ChartTexts out;
    const ScreenRect r = f.rect_of(f.sheet().charts->back().anchor);
    out.chart_width = r.width();
    toolkit::GlyphIndex glyphs;
    // Texts are kept by their position, with a point of slack at the left and top. This drops the
    // cells' own copies of the categories, which would otherwise be counted as axis labels.
    for (const toolkit::DrawnText& t :
         toolkit::drawn_texts(*f.last_draw, *ImGui::GetIO().Fonts, glyphs))
        if (t.x >= r.x0 - 1 && t.x <= r.x1 && t.y >= r.y0 - 1 && t.y <= r.y1)
            out.inside.push_back(t);
    return out;
}

// The chart's texts are 9 points: at 100% zoom, 9 × 4/3 sheet pixels of 0.8
// screen points each. Ten short categories fit their slots with 6 points to
// spare and are all labelled; ten that need more than a slot with that room
// are thinned to every second one.
TEST(ObjectLayer, ChartAxisTextsDrawAtTheChartsFontSizeAndThinOnlyWhatCannotFit) {
    // Comes to 12 sheet pixels, or 9.6 points on the screen.
    constexpr float kNinePoints = 9.0f * 4.0f / 3.0f * 0.8f;
    struct Case {
        std::vector<std::string> categories;
        std::size_t labelled;
    };
    const Case cases[] = {
        {{"Fig", "Yam", "Pea", "Oat", "Rye", "Soy", "Nut", "Ume", "Cob", "Bean"}, 10},
        {{"Apples", "Pears", "Plums", "Figs", "Limes", "Kiwis", "Dates", "Grape", "Peach", "Prune"},
         5},
        {{"Item 1", "Item 2", "Item 3", "Item 4", "Item 5", "Item 6", "Item 7", "Item 8", "Item 9",
          "Item 10"},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.categories.back());
        ObjectFixture f;
        const ChartTexts drawn = chart_texts(f, c.categories);
        // Counts exact matches only, so a shortened label would be missed and "Item 1" is not
        // found inside "Item 10". Thinned to every second one, ten categories leave five.
        std::size_t labelled = 0;
        for (const std::string& category : c.categories)
            for (const toolkit::DrawnText& t : drawn.inside)
                if (t.text == category) {
                    ++labelled;
                    EXPECT_NEAR(t.size, kNinePoints, 0.05f) << category;
                }
        EXPECT_EQ(labelled, c.labelled);
        std::size_t numbers = 0;
        // The values 10 to 100 give an axis in steps of 20, hence six tick labels from 0 to 100.
        // They must have the same size as the category labels and must not be thinned.
        for (const char* tick : {"0", "20", "40", "60", "80", "100"})
            for (const toolkit::DrawnText& t : drawn.inside)
                if (t.text == tick) {
                    ++numbers;
                    EXPECT_NEAR(t.size, kNinePoints, 0.05f) << tick;
                }
        EXPECT_EQ(numbers, 6u);
    }
}

}  // namespace
}  // namespace calvix::ui::grid::test
