// apps/calvix/tests/journey_print_preview_test.cpp — the File view's print
// preview as a person reaches it (File, then Print) against the printed
// page: the preview picture cut from a screenshot and the exported PDF's
// first page rendered by pdftoppm at the picture's size must agree pixel by
// pixel, but for anti-aliasing and a pixel of slack (the two draw text in
// different font engines).
#if CALVIX_TEST_X11
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "apps/calvix/tests/journey.h"
#include "core/base64.h"
#include "pdf/tests/pdf_readers.h"

namespace calvix::app {
namespace {

using namespace testing;

struct PagePixel {
    int r = 255, g = 255, b = 255;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<PagePixel> pixels;
    PagePixel at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};

int difference(PagePixel a, PagePixel b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The pixels of `a` that differ by more than `tolerance` from every pixel
// of `b` within one pixel of the same place.
int pixels_apart(const Picture& a, const Picture& b, int tolerance) {
    int apart = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            int best = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    best = std::min(best, difference(a.at(x, y), b.at(x + dx, y + dy)));
            apart += best > tolerance;
        }
    return apart;
}

Picture crop(const Image& shot, int x0, int y0, int width, int height) {
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = ((std::size_t(y0 + y)) * shot.width + std::size_t(x0 + x)) * 4;
            p.pixels.push_back({shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]});
        }
    return p;
}

// Keeps `p` as a PNG file in the folder JOURNEY_SHOTS names, when it does.
void keep_picture(const Picture& p, const std::string& name) {
    const char* folder = std::getenv("JOURNEY_SHOTS");
    if (!folder || !*folder) return;
    std::vector<unsigned char> rgb;
    for (const PagePixel& c : p.pixels)
        rgb.insert(rgb.end(), {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                               static_cast<unsigned char>(c.b)});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(p.width);
    image.height = static_cast<png_uint_32>(p.height);
    image.format = PNG_FORMAT_RGB;
    const std::string path = (fs::path(folder) / (name + ".png")).string();
    png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
}

// The first page of `pdf` scaled to exactly `width` × `height` pixels.
Picture printed_page(const std::string& pdf, int width, int height) {
    const pdf::test::PdfFile file(pdf);
    const std::string ppm =
        pdf::test::run_tool("pdftoppm -f 1 -l 1 -scale-to-x " + std::to_string(width) +
                            " -scale-to-y " + std::to_string(height) + " " + file.path())
            .output;
    Picture p;
    std::istringstream in(ppm);
    std::string magic;
    int max = 0;
    in >> magic >> p.width >> p.height >> max;
    in.get();
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        p.pixels.push_back({static_cast<unsigned char>(bytes[i]),
                            static_cast<unsigned char>(bytes[i + 1]),
                            static_cast<unsigned char>(bytes[i + 2])});
    return p;
}

class PrintPreviewJourney : public Journey {
  protected:
    // A small table, set up through the channel: centred on the page,
    // boxed in a thick border, a filled heading row, a header and a footer.
    void set_up_report() {
        const auto run = [&](const char* id, Json params) {
            EXPECT_EQ(command(id, std::move(params)).value("ok", false), true) << id;
        };
        run("cell.set", {{"cell", "A1"}, {"value", "Region"}});
        run("cell.set", {{"cell", "B1"}, {"value", "Sales"}});
        for (int r = 2; r <= 8; ++r) {
            run("cell.set",
                {{"cell", "A" + std::to_string(r)}, {"value", "North " + std::to_string(r)}});
            run("cell.set", {{"cell", "B" + std::to_string(r)}, {"value", r * 125}});
        }
        run("home.fillColor", {{"range", "A1:B1"}, {"color", "#4472C4"}});
        run("home.borders", {{"range", "A1:B8"}, {"preset", "all"}, {"style", "thin"}});
        run("home.borders", {{"range", "A1:B8"}, {"preset", "thickOutside"}, {"style", "thick"}});
        run("pageLayout.pageSetup", {{"centerH", true}, {"centerV", true}});
        run("pageLayout.headerFooter",
            {{"header", "&CQuarterly report"}, {"footer", "&RPage &P of &N"}});
    }
};

TEST_F(PrintPreviewJourney, ThePreviewShowsThePrintedPage) {
    TESSARY_NEED_TOOL("pdftoppm");
    ASSERT_TRUE(begin());
    set_up_report();
    ASSERT_TRUE(click("tab:File"));
    ASSERT_TRUE(click("nav:Print"));
    const auto rect = wait_widget("picture:printPreview");
    ASSERT_TRUE(rect) << "no preview picture on the Print page";
    next_frame();
    keep_screenshot("print_page");
    const Image shot = screenshot();
    const int x = static_cast<int>(std::lround(rect->x));
    const int y = static_cast<int>(std::lround(rect->y));
    const int width = static_cast<int>(std::lround(rect->width));
    const int height = static_cast<int>(std::lround(rect->height));
    ASSERT_GT(width, 100);
    ASSERT_LE(static_cast<std::size_t>(x + width), shot.width);
    ASSERT_LE(static_cast<std::size_t>(y + height), shot.height);
    const Picture preview = crop(shot, x, y, width, height);

    const Json exported = command("file.exportPdf")["result"];
    const auto bytes = base64_decode_bytes(exported.value("base64", ""));
    ASSERT_TRUE(bytes);
    const Picture printed = printed_page(std::string(bytes->begin(), bytes->end()), width, height);
    ASSERT_EQ(printed.width, width);
    ASSERT_EQ(printed.height, height);

    keep_picture(preview, "print_preview");
    keep_picture(printed, "printed_page");
    // Each picture against the other: a border, a fill or a line of text
    // missing from either one, or put elsewhere, leaves hundreds of pixels
    // apart; the two renderers' anti-aliasing and glyph shapes leave few.
    const int area = width * height;
    const int missing_in_preview = pixels_apart(printed, preview, 96);
    const int missing_in_print = pixels_apart(preview, printed, 96);
    EXPECT_LT(missing_in_preview, area / 400) << "of " << area;
    EXPECT_LT(missing_in_print, area / 400) << "of " << area;
}

}  // namespace
}  // namespace calvix::app
#endif  // CALVIX_TEST_X11
