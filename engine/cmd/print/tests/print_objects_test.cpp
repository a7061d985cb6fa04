// engine/cmd/print/tests/print_objects_test.cpp — pictures over and in
// cells and shapes on printed pages: placement, the limits read from
// headers, one decoding a job, and the shapes' outlines and text.
#include <gtest/gtest.h>
#include <png.h>

#include <regex>

#include "core/clock.h"
#include "engine/cmd/print/print_layout.h"
#include "engine/cmd/print/render_pages.h"
#include "engine/cmd/print/sheet_objects.h"
#include "model/cells/cell.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/sheet.h"
#include "model/sheet_objects.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

// A PNG of w × h pixels of one colour.
std::vector<std::uint8_t> png_bytes(std::uint32_t w, std::uint32_t h, std::uint8_t red = 255) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(std::size_t{w} * h * 4, 255);
    // Only green and blue are rewritten, to 255 - red; red and alpha keep the 255 they were filled
    // with. The default therefore gives opaque pure red.
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i + 1] = pixels[i + 2] = 255 - red;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size needed; the second call writes the data and
    // sets the size actually used, to which the result is then cut.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

// Only the signature and the header chunk of a PNG of w × h pixels.
std::vector<std::uint8_t> png_header_only(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                     0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG stores numbers with the most significant byte first, so 10,000 goes out as 0, 0, 0x27,
    // 0x10.
    for (const std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    for (const std::uint8_t b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) out.push_back(b);
    return out;
}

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
    // Places the given rows and columns with their top left corner 50 points from the page's left
    // and top edges. The default layout supplies the scale, so one sheet pixel prints as 0.75
    // point in the expected numbers below.
    PrintPage body(std::uint32_t r0, std::uint32_t r1, std::uint32_t c0 = 0, std::uint32_t c1 = 9) {
        PrintLayout layout;
        return PrintPage::place(wb, 0, wb.sheet(0), r0, r1, c0, c1, 50, 50, layout);
    }
};

TEST(PrintPictures, PlacedOncePerJobAndReducedForPrinting) {
    ObjectsBook b;
    // 600 × 400 pixels anchored 30 × 20 sheet pixels: 22.5 × 15 points, so
    // 47 × 32 pixels at 150 per inch, the picture's aspect keeping 47 × 31.
    b.picture(png_bytes(600, 400), {9, 0}, 30, 30);
    // The map is shared by all pages of a job and keeps the prepared pictures; a new map for each
    // page would decode the same picture again.
    PrintPictureMap pictures;
    pdf::PdfPage first(612, 792), second(612, 792), away(612, 792);
    draw_sheet_objects(first, b.body(0, 9), pictures);
    draw_sheet_objects(second, b.body(10, 20), pictures);
    // Rows 30 to 40 do not touch the picture, so this page must get no image even though the map
    // already holds it.
    draw_sheet_objects(away, b.body(30, 40), pictures);
    ASSERT_EQ(pictures.size(), 1u) << "decoded once for both pages";
    ASSERT_TRUE(pictures.begin()->second);
    EXPECT_EQ(pictures.begin()->second->width, 47u);
    // The width is 30 × 0.75 = 22.5 points, or 46.9 pixels at 150 per inch, rounded to 47. The
    // height follows the source's shape: 47 × 400 / 600 is 31 in whole numbers.
    EXPECT_EQ(pictures.begin()->second->height, 47u * 400 / 600 + 0u);
    EXPECT_EQ(first.images.size(), 1u);
    EXPECT_EQ(second.images.size(), 1u) << "the picture reaches into row 11";
    EXPECT_TRUE(away.images.empty());
    EXPECT_NE(first.content.find("/Im1 Do Q"), std::string::npos);
}

TEST(PrintPictures, UnreadablePicturesPrintNothing) {
    ObjectsBook b;
    b.picture({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, {0, 0}, 50, 50, "image/gif");
    // The header declares 10,000 × 10,000 pixels, 400 MB at four bytes each, so the case needs no
    // real picture of that size.
    b.picture(png_header_only(10'000, 10'000), {0, 2}, 50, 50);
    std::vector<std::uint8_t> truncated = png_bytes(50, 50);
    truncated.resize(truncated.size() / 2);
    b.picture(truncated, {0, 4}, 50, 50);
    b.picture(png_bytes(2, 2), {0, 6}, 0, 50);  // no width
    PrintPictureMap pictures;
    pdf::PdfPage page(612, 792);
    draw_sheet_objects(page, b.body(0, 9), pictures);
    EXPECT_TRUE(page.images.empty());
    // The three pictures with bad data each leave an empty entry. The fourth has valid data but no
    // width, and is passed over before it reaches the map.
    EXPECT_EQ(pictures.size(), 3u) << "each failure is marked once";
    for (const auto& [key, prepared] : pictures) EXPECT_FALSE(prepared) << key.second;
}

TEST(PrintPictures, CellPicturesFitTheirCellCentred) {
    pdf::PdfPage page(612, 792);
    // The inset is 2 points on each side. The 2 × 2 picture grows to 16 × 16, its left edge is at
    // 10 + 2 + (96 - 16) / 2 = 52, and its bottom edge, counted up from the page's foot, is at 792
    // - 28 = 764.
    draw_fitted_picture(page, png_bytes(2, 2), {10, 10, 100, 20}, 1);
    ASSERT_EQ(page.images.size(), 1u);
    // Fitted into 96 × 16 points: a 16-point square centred across.
    EXPECT_NE(page.content.find("q 16 0 0 16 52 764 cm /Im1 Do Q"), std::string::npos)
        << page.content;
    pdf::PdfPage tiny(612, 792);
    // A width of 4 less 2 on each side leaves 0.
    draw_fitted_picture(tiny, png_bytes(2, 2), {10, 10, 4, 20}, 1);
    EXPECT_TRUE(tiny.images.empty()) << "no room inside the inset";
}

TEST(PrintShapes, OutlinesAndText) {
    ObjectsBook b;
    // Every shape gets the same box at A1, 200 × 100 pixels, which prints as 150 × 75 points.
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
    // A Line is nothing but its stroke, so no_line does not hide it; it sets aside the green and
    // leaves the default black at 0.75 point.
    no_line.no_line = true;
    add(model::ShapeKind::Line, "", model::Color(), model::Color::rgb(0x00FF00), no_line);
    PrintPictureMap pictures;
    pdf::PdfPage line(612, 792);
    draw_sheet_objects(line, b.body(0, 9), pictures);
    // PDF counts upward from the bottom: the top is 792 - 50 = 742 and the far end 742 - 75 = 667.
    EXPECT_NE(line.content.find("0 0 0 RG\n0.75 w [] 0 d\n50 742 m 200 667 l S"), std::string::npos)
        << line.content;

    // Without clearing, the line would be drawn again among the boxes.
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
    // These are the widths of m, i and d in thousandths of the font size: 11 × 1.611 = 17.7
    // points. Centred in 150 points, the text starts at about 116.14.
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
    // At 11 points 600 lines run far past a box 75 points high. Lines outside the box are still
    // written, so it is the count that ends the text, not the height.
    for (int i = 0; i < 600; ++i) text += "line\n";
    s.text = model::SharedText(text);
    b.sheet().shapes.write().push_back(s);
    PrintPictureMap pictures;
    pdf::PdfPage page(612, 792);
    draw_sheet_objects(page, b.body(0, 9), pictures);
    std::size_t texts = 0;
    // Each drawn line ends in one text-showing operator, so counting the operators counts the
    // lines.
    for (std::size_t at = page.content.find(" Tj"); at != std::string::npos;
         at = page.content.find(" Tj", at + 1))
        ++texts;
    EXPECT_EQ(texts, 500u);
}

}  // namespace
}  // namespace calvix::engine
