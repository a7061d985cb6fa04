// engine/tests/chart_render_check_test.cpp — charts made by "insert.chart",
// one of each kind, exported in a web page and drawn by an outside SVG
// renderer (rsvg-convert): each chart's picture must show something besides
// its background.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/image_decode/image_decode.h"
#include "engine/files/tests/temp_folder.h"
#include "engine/tests/format_fixture.h"
#include "model/sheet_objects.h"

namespace calvix::engine::test {
namespace {

// Draws one chart of each listed kind on a single sheet, exports the sheet to a web page, cuts the
// svg elements back out and has rsvg-convert turn each into a PNG whose pixels are counted. An svg
// is matched to its kind by position alone, so charts must appear in the page in the order they
// were inserted. The renderer is looked up through the shell, where exit status 0 means it was
// found.
bool have_rsvg() {
    return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0;
}

// The svg elements of a page, in order.
std::vector<std::string> svg_elements(const std::string& html) {
    std::vector<std::string> out;
    for (std::size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at)) {
        const std::size_t end = html.find("</svg>", at);
        // An element that is never closed ends the scan; those already collected are still
        // returned.
        if (end == std::string::npos) break;
        // 6 is the length of "</svg>", so the closing tag is kept and the piece can stand as a
        // file of its own.
        out.push_back(html.substr(at, end + 6 - at));
        at = end;
    }
    return out;
}

TEST_F(FormatTest, EveryChartKindDrawsInAnOutsideRenderer) {
    // scripts/deps.sh installs the renderer: without it the check would pass
    // unchecked, so its absence is a failure.
    ASSERT_TRUE(have_rsvg()) << "rsvg-convert is not installed (scripts/deps.sh installs it)";
    const char* rows[][4] = {{"", "S1", "S2", "S3"},
                             {"a", "1", "4", "7"},
                             {"b", "2", "5", "8"},
                             {"c", "3", "6", "9"},
                             {"d", "4", "7", "10"}};
    // The empty corner string is skipped, so A1 stays unset while the rest of A1:D5 is filled.
    for (std::uint32_t r = 0; r < 5; ++r)
        for (std::uint32_t c = 0; c < 4; ++c)
            if (*rows[r][c]) set(CellRef{r, c}.to_a1(), rows[r][c]);
    const char* kinds[][2] = {
        {"column", ""}, {"column", "stacked"}, {"bar", ""},       {"bar", "stacked100"},
        {"line", ""},   {"line", "markers"},   {"pie", ""},       {"doughnut", ""},
        {"area", ""},   {"area", "stacked"},   {"scatter", ""},   {"scatter", "lines"},
        {"bubble", ""}, {"radar", ""},         {"histogram", ""}, {"waterfall", ""},
        {"funnel", ""}, {"treemap", ""},       {"sunburst", ""},  {"boxWhisker", ""},
        {"stock", ""},  {"combo", ""},
    };
    // Rows and columns count from zero: the first chart sits at G7, below the data, the next at
    // G17.
    std::uint32_t row = 6;
    for (const auto& k : kinds) {
        ok("insert.chart", Json{{"range", "A1:D5"},
                                {"type", k[0]},
                                {"subtype", k[1]},
                                {"at", CellRef{row, 6}.to_a1()},
                                {"width", 240},
                                {"height", 160}});
        row += 10;
    }
    TempFolder dir;
    ok("file.exportHtml", Json{{"path", dir.file("charts.html")}});
    const std::vector<std::string> svgs = svg_elements(read_whole(dir.file("charts.html")));
    // This has to stop the test, because the loop below uses the svg's index to read the kinds
    // table.
    ASSERT_EQ(svgs.size(), std::size(kinds));
    for (std::size_t i = 0; i < svgs.size(); ++i) {
        SCOPED_TRACE(std::string(kinds[i][0]) + " " + kinds[i][1]);
        const std::string svg = dir.file("c" + std::to_string(i) + ".svg");
        const std::string png = dir.file("c" + std::to_string(i) + ".png");
        write_whole(svg, svgs[i]);
        ASSERT_EQ(std::system(("rsvg-convert -b white -o '" + png + "' '" + svg + "'").c_str()), 0);
        // The span below points into this string, so it must outlive the decoding.
        const std::string bytes = read_whole(png);
        const auto image = decode_image(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
            DecodeLimits{4096, 16'000'000, 64ull << 20});
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 240u);
        std::size_t drawn = 0;
        // Four bytes make a pixel, and one channel under 200 is enough to count it: pure red (255,
        // 0, 0) counts through its green, white and very pale greys do not.
        for (std::size_t p = 0; p + 3 < image->rgba.size(); p += 4)
            if (image->rgba[p] < 200 || image->rgba[p + 1] < 200 || image->rgba[p + 2] < 200)
                ++drawn;
        EXPECT_GT(drawn, 200u) << "pixels other than the white background";
    }
}

}  // namespace
}  // namespace calvix::engine::test
