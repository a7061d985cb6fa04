// engine/command_families/print/tests/print_objects_test.cpp — pictures over and in
// cells and shapes on printed pages: placement, the limits read from
// headers, one decoding a job, and the shapes' outlines and text.
#include <gtest/gtest.h>
#include <png.h>

#include <numbers>
#include <regex>

#include "core/clock.h"
#include "engine/command_families/print/chart_primitives.h"
#include "engine/command_families/print/print_layout.h"
#include "engine/command_families/print/render_pages.h"
#include "engine/command_families/print/sheet_objects.h"
#include "engine/command_families/print/text/print_text_layout.h"
#include "model/cells/cell.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/objects/sparkline.h"
#include "model/sheet.h"
#include "model/sheet_objects.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

// A PNG of w × h pixels of one colour.
std::vector<std::uint8_t> png_bytes(std::uint32_t w, std::uint32_t h, std::uint8_t red = 255) {
    // Builds an opaque image whose red channel stays at 255, while `red` only lowers green and
    // blue: 255 gives pure red, 0 gives white.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(std::size_t{w} * h * 4, 255);
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i + 1] = pixels[i + 2] = 255 - red;
    png_alloc_size_t size = 0;
    // With no buffer the call only reports the size needed. The second call writes into `out` and
    // sets `size` to the bytes actually used, which the resize then trims to.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

// Only the signature and the header chunk of a PNG of w × h pixels.
std::vector<std::uint8_t> png_header_only(std::uint32_t w, std::uint32_t h) {
    // The signature is followed by the chunk length 13 and its type. The 13 bytes are width and
    // height, four bytes each with the highest first, then five bytes of format.
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                     0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (const std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    // Depth 8 and colour type 6 (RGBA), three zero method bytes, then four zero bytes where the
    // chunk's checksum goes. The whole file is 33 bytes and holds no pixel data.
    for (const std::uint8_t b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) out.push_back(b);
    return out;
}

// A workbook whose sheet 0 the tests fill, then place on pages as row and column ranges. Its
// default rows are 20 sheet pixels high, and a sheet pixel is 0.75 points.
struct ObjectsBook {
    model::Workbook wb;
    model::Sheet& sheet() { return wb.sheet_mut(0); }
    void picture(std::vector<std::uint8_t> bytes, CellRef at, float w, float h,
                 std::string mime = "image/png") {
        model::Image image;
        image.anchor.cell = at;
        image.anchor.width = w;
        image.anchor.height = h;
        image.data = model::SharedBytes(bytes);
        image.mime = std::move(mime);
        sheet().images.write().push_back(std::move(image));
    }
    // Both ranges are zero-based and include their last index. The body starts 50 points from the
    // left and top, so on a 792-point page its top edge lies at y = 742 in PDF coordinates, which
    // run upwards.
    PrintPage body(std::uint32_t r0, std::uint32_t r1, std::uint32_t c0 = 0, std::uint32_t c1 = 9) {
        PrintLayout layout;
        return PrintPage::place(wb, 0, wb.sheet(0), r0, r1, c0, c1, 50, 50, layout);
    }
};

// The three pages share one picture map, as the pages of a job do, so the second draw has to find
// the entry made by the first. Row index 9 spans sheet pixels 180 to 200 and the 30-pixel anchor
// ends at 210, which puts the picture on the page starting at row index 10 as well.
TEST(PrintPictures, PlacedOncePerJobAndReducedForPrinting) {
    ObjectsBook b;
    // 600 × 400 pixels anchored 30 × 20 sheet pixels: 22.5 × 15 points, so
    // 47 × 32 pixels at 150 per inch, the picture's aspect keeping 47 × 31.
    b.picture(png_bytes(600, 400), {9, 0}, 30, 30);
    PrintPictureMap pictures;
    pdf::PdfPage first(612, 792), second(612, 792), away(612, 792);
    draw_sheet_objects(first, b.body(0, 9), pictures);
    draw_sheet_objects(second, b.body(10, 20), pictures);
    draw_sheet_objects(away, b.body(30, 40), pictures);
    ASSERT_EQ(pictures.size(), 1u) << "decoded once for both pages";
    ASSERT_TRUE(pictures.begin()->second);
    // 22.5 points at 150 per inch are 46.875 pixels, rounded to 47. The height follows from the
    // picture's own shape: 47 × 400 / 600 is 31 in whole numbers.
    EXPECT_EQ(pictures.begin()->second->width, 47u);
    EXPECT_EQ(pictures.begin()->second->height, 47u * 400 / 600 + 0u);
    EXPECT_EQ(first.images.size(), 1u);
    EXPECT_EQ(second.images.size(), 1u) << "the picture reaches into row 11";
    EXPECT_TRUE(away.images.empty());
    EXPECT_NE(first.content.find("/Im1 Do Q"), std::string::npos);
}

TEST(PrintPictures, UnreadablePicturesPrintNothing) {
    ObjectsBook b;
    b.picture({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, {0, 0}, 50, 50, "image/gif");
    // The header claims 100 million pixels in a file of 33 bytes.
    b.picture(png_header_only(10'000, 10'000), {0, 2}, 50, 50);
    std::vector<std::uint8_t> truncated = png_bytes(50, 50);
    truncated.resize(truncated.size() / 2);
    // Half a file keeps a readable header, so this one fails later than the others, while its
    // pixels are being read.
    b.picture(truncated, {0, 4}, 50, 50);
    b.picture(png_bytes(2, 2), {0, 6}, 0, 50);  // no width
    PrintPictureMap pictures;
    pdf::PdfPage page(612, 792);
    draw_sheet_objects(page, b.body(0, 9), pictures);
    EXPECT_TRUE(page.images.empty());
    // Four pictures were added but only three get an entry: the one without width is passed over
    // before the map is touched. A failed picture stays in the map as an empty entry.
    EXPECT_EQ(pictures.size(), 3u) << "each failure is marked once";
    for (const auto& [key, prepared] : pictures) EXPECT_FALSE(prepared) << key.second;
}

TEST(PrintPictures, CellPicturesFitTheirCellCentred) {
    pdf::PdfPage page(612, 792);
    // The inset is 2 points a side, leaving 96 × 16. The 16-point square starts at 12 + (96 - 16)
    // / 2 = 52 across and ends 28 points down, at y = 792 - 28 = 764.
    draw_fitted_picture(page, png_bytes(2, 2), {10, 10, 100, 20}, 1);
    ASSERT_EQ(page.images.size(), 1u);
    // Fitted into 96 × 16 points: a 16-point square centred across.
    EXPECT_NE(page.content.find("q 16 0 0 16 52 764 cm /Im1 Do Q"), std::string::npos)
        << page.content;
    pdf::PdfPage tiny(612, 792);
    // A width of 4 less 2 points on each side leaves nothing to fit into.
    draw_fitted_picture(tiny, png_bytes(2, 2), {10, 10, 4, 20}, 1);
    EXPECT_TRUE(tiny.images.empty()) << "no room inside the inset";
}

TEST(PrintShapes, OutlinesAndText) {
    ObjectsBook b;
    // Every shape gets the same anchor at A1: 200 × 100 sheet pixels are 150 × 75 points, so the
    // box runs from x 50 to 200 and from y 742 down to 667.
    auto add = [&](model::ShapeKind kind, std::string text, model::Color fill, model::Color line,
                   std::optional<model::ShapeFormat> format = std::nullopt) {
        model::Shape s;
        s.kind = kind;
        s.anchor.cell = {0, 0};
        s.anchor.width = 200;
        s.anchor.height = 100;
        s.fill = fill;
        s.line = line;
        s.text = model::SharedText(text);
        s.format = std::move(format);
        b.sheet().shapes.write().push_back(std::move(s));
    };
    model::ShapeFormat no_line;
    no_line.no_line = true;
    add(model::ShapeKind::Line, "", model::Color(), model::Color::rgb(0x00FF00), no_line);
    PrintPictureMap pictures;
    pdf::PdfPage line(612, 792);
    draw_sheet_objects(line, b.body(0, 9), pictures);
    // A Line shape is still stroked when its format says no line, but in black instead of the
    // green given. It runs from the top left corner to the bottom right one.
    EXPECT_NE(line.content.find("0 0 0 RG\n0.75 w [] 0 d\n50 742 m 200 667 l S"), std::string::npos)
        << line.content;

    // Without this the diagonal line would be drawn again on the next page.
    b.sheet().shapes.write().clear();
    add(model::ShapeKind::RoundedRectangle, "mid", model::Color::rgb(0xFF0000), model::Color());
    add(model::ShapeKind::TextBox, "top left", model::Color(), model::Color());
    pdf::PdfPage boxes(612, 792);
    draw_sheet_objects(boxes, b.body(0, 9), pictures);
    EXPECT_NE(boxes.content.find("1 0 0 rg\n50 742 m 200 742 l 200 667 l 50 667 l h f"),
              std::string::npos)
        << "square corners, fill only";
    // The TextBox's first baseline: top + 2 × ppp + 0.8 × 11.
    EXPECT_NE(boxes.content.find("1 0 0 1 51.5 731.7 Tm\n/F1 11 Tf\n(top left) Tj"),
              std::string::npos)
        << boxes.content;
    // Helvetica's widths of m, i and d in thousandths of the font size, so "mid" is 17.721 points
    // wide at size 11. The rectangle centres its text across its 150 points, and only x is
    // checked.
    const float mid_w = 11 * (833 + 222 + 556) / 1000.0f;
    EXPECT_NE(boxes.content.find("1 0 0 1 " + pdf::pdf_number(50 + (150 - mid_w) / 2) + " "),
              std::string::npos);
}

TEST(PrintShapes, TextStopsAtFiveHundredLines) {
    ObjectsBook b;
    model::Shape s;
    s.kind = model::ShapeKind::Rectangle;
    s.anchor.width = 200;
    s.anchor.height = 100;
    std::string text;
    for (int i = 0; i < 600; ++i) text += "line\n";
    s.text = model::SharedText(text);
    b.sheet().shapes.write().push_back(s);
    PrintPictureMap pictures;
    pdf::PdfPage page(612, 792);
    draw_sheet_objects(page, b.body(0, 9), pictures);
    std::size_t texts = 0;
    for (std::size_t at = page.content.find(" Tj"); at != std::string::npos;
         at = page.content.find(" Tj", at + 1))
        ++texts;
    // Each line drawn writes one Tj, so the count is the number of lines. The limit is on lines,
    // not on height: 500 of them run far past the 75 points of the shape.
    EXPECT_EQ(texts, 500u);
}

// The points of the one path a polygon operation wrote.
std::size_t path_points(const std::string& content) {
    // Counts the move and line operators across the whole content, so the result is right only
    // when that content holds a single path. Both need a space on each side to match.
    std::size_t n = 0;
    for (const char* op : {" m ", " l "})
        for (std::size_t at = content.find(op); at != std::string::npos;
             at = content.find(op, at + 1))
            ++n;
    return n;
}

TEST(ChartPrimitives, ColoursStrokesWedgesAndText) {
    using namespace chart;
    auto draw = [](ChartPrimitive p) {
        pdf::PdfPage page(612, 792);
        draw_chart_primitives(page, std::vector<ChartPrimitive>{std::move(p)}, 0, 0, 1);
        return page.content;
    };
    // PDF fill colours here carry no alpha, so the colour is mixed with white: green and blue
    // become (255 - 128) / 255 = 0.498. The bottom edge is at 792 - 10 = 782.
    EXPECT_EQ(draw(RectPrim{0, 0, 10, 10, 0, Rgba::from_channels(255, 0, 0, 128), std::nullopt}),
              "1 0.498 0.498 rg\n0 782 10 10 re f\n");
    EXPECT_NE(
        draw(PolylinePrim{{{0, 0}, {5, 5}}, Rgba::from_rgb(0), 0.05f, false}).find("0.1 w [] 0 d"),
        std::string::npos);
    EXPECT_NE(draw(PolylinePrim{{{0, 0}, {5, 5}}, Rgba::from_rgb(0), 1, true}).find("[3 2] 0 d"),
              std::string::npos);
    const float pi = std::numbers::pi_v<float>;
    // The counts fit arcs cut into steps of 5 degrees. A quarter has 18 steps, so 19 points, and
    // the centre makes 20.
    EXPECT_EQ(
        path_points(draw(WedgePrim{50, 50, 20, 0, 0, pi / 2, Rgba::from_rgb(0xFF), std::nullopt})),
        20u);
    // With an inner radius of 10 there is no centre point but a second arc: 72 steps give 73
    // points on each, 146 in all.
    EXPECT_EQ(
        path_points(draw(WedgePrim{50, 50, 20, 10, 0, 2 * pi, Rgba::from_rgb(0xFF), std::nullopt})),
        146u);
    // Even a sliver far below one step keeps two steps: three arc points and the centre.
    EXPECT_EQ(
        path_points(draw(WedgePrim{50, 50, 20, 0, 0, 0.01f, Rgba::from_rgb(0xFF), std::nullopt})),
        4u);
    // A centred label starts half its width left of its anchor; turned a
    // quarter the offset runs downwards.
    const float w = print_text_width("abc", pdf::PdfStandardFont::Helvetica, 10);
    // The Top baseline lies 0.78 of the size below the anchor, so 7.8 at size 10, and y is turned
    // over against the page height of 792.
    const std::string flat = draw(TextPrim{"abc", 100, 100, 10, Rgba::from_rgb(0), 0, false,
                                           TextAnchor::Middle, TextBaseline::Top});
    EXPECT_NE(flat.find("1 0 0 1 " + pdf::pdf_number(100 - w / 2) + " " +
                        pdf::pdf_number(792 - 107.8f) + " Tm"),
              std::string::npos)
        << flat;
    // The flat offset (-w / 2, 7.8) turned by a quarter becomes (-7.8, -w / 2), measured with y
    // running down, hence x = 92.2 and y = 100 - w / 2 before turning over.
    const std::string turned = draw(TextPrim{"abc", 100, 100, 10, Rgba::from_rgb(0), pi / 2, false,
                                             TextAnchor::Middle, TextBaseline::Top});
    EXPECT_NE(turned.find(" " + pdf::pdf_number(100 - 7.8f) + " " +
                          pdf::pdf_number(792 - (100 - w / 2)) + " Tm"),
              std::string::npos)
        << turned;
    pdf::PdfPage empty(612, 792);
    draw_chart_primitives(empty, {}, 0, 0, 1);
    EXPECT_EQ(empty.content, "");
}

TEST(PrintCharts, ChartsAcrossTwoPagesDrawOnBoth) {
    ObjectsBook b;
    // A1:A4 hold 1 to 4, the values that both the chart and the sparkline read.
    for (std::uint32_t r = 0; r < 4; ++r) {
        model::Cell c;
        c.value = Value::number(r + 1);
        ASSERT_TRUE(b.sheet().set_cell(r, 0, c));
    }
    model::Chart chart;
    chart.kind = model::ChartKind::ColumnClustered;
    chart.anchor.cell = {5, 1};
    chart.anchor.width = 300;
    chart.anchor.height = 200;  // rows 5 to 15
    chart.series.push_back({});
    chart.series.back().values = "Sheet1!A1:A4";
    b.sheet().charts.write().push_back(chart);
    model::Sparkline line;
    line.cell = {0, 2};
    line.source = "A1:A4";
    b.sheet().sparklines.write().push_back(line);
    PrintPictureMap pictures;
    pdf::PdfPage first(612, 792), second(612, 792), touching(612, 792);
    draw_sheet_objects(first, b.body(0, 9), pictures);
    draw_sheet_objects(second, b.body(10, 20), pictures);
    draw_sheet_objects(touching, b.body(15, 20, 0, 0),
                       pictures);  // only column A: the chart starts at B
    // The clip frame of a body with nothing in it is only 24 characters, so more than 200 means
    // the chart was drawn.
    EXPECT_GT(first.content.size(), 200u);
    EXPECT_GT(second.content.size(), 200u);
    // The frame's own rectangle ends in "re W n", so it can't satisfy this search.
    EXPECT_NE(first.content.find(" re f"), std::string::npos) << "the chart's columns";
    // The chart covers sheet pixels 100 to 300 down, and row index 15 starts at 300, so they share
    // only an edge. The clip itself is column A's 48 points by six rows of 15.
    EXPECT_EQ(touching.content, "q\n50 652 48 90 re W n\nQ\n") << "touching the edge draws nothing";
    // The sparkline prints only where its cell lies.
    const std::string sparkline_colour = pdf::pdf_color_op(0x826015, true);  // (21, 96, 130)
    EXPECT_NE(first.content.find(sparkline_colour), std::string::npos) << "its line";
    // The chart is on this page too, so the check relies on the chart not writing this same colour
    // operator.
    EXPECT_EQ(second.content.find(sparkline_colour), std::string::npos);
}

}  // namespace
}  // namespace calvix::engine
