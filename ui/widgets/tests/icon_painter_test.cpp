// The vector icons: every icon stays inside the square centred in its
// rectangle, pens scale between 1× and 2× while outlines stay 1 point, the
// pictures that are meant to be the same give the same shapes, the telling
// rows land where they are drawn, and the icon colours follow the palette.
#include "ui/widgets/icon_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "test_support/test_paths.h"
#include "widget_frame.h"

namespace calvix::ui::test {
namespace {

const theme::Color kMain{0x24, 0x24, 0x24, 255};

// The shapes of one icon, painted without anti-aliasing so that every
// vertex lies on the shape itself.
struct Painted {
    std::vector<ImDrawVert> vertices;
    std::vector<ImDrawIdx> indices;

    float min_x() const {
        return fold([](float a, float b) { return std::min(a, b); }, true, 1e9f);
    }
    float max_x() const {
        return fold([](float a, float b) { return std::max(a, b); }, true, -1e9f);
    }
    float min_y() const {
        return fold([](float a, float b) { return std::min(a, b); }, false, 1e9f);
    }
    float max_y() const {
        return fold([](float a, float b) { return std::max(a, b); }, false, -1e9f);
    }
    // The vertical extent of the vertices within `reach` of the row y.
    float thickness_at_y(float y, float reach = 3) const {
        float lo = 1e9f, hi = -1e9f;
        for (const ImDrawVert& v : vertices)
            if (std::abs(v.pos.y - y) <= reach)
                lo = std::min(lo, v.pos.y), hi = std::max(hi, v.pos.y);
        return hi - lo;
    }
    bool has_colour(theme::Color c) const {
        return std::ranges::any_of(vertices,
                                   [&](const ImDrawVert& v) { return v.col == c.packed(); });
    }

  private:
    template <class F>
    float fold(F f, bool x, float start) const {
        float r = start;
        for (const ImDrawVert& v : vertices) r = f(r, x ? v.pos.x : v.pos.y);
        return r;
    }
};

struct IconFixture {
    WidgetFrame f;
    Painted paint(Icon icon, ImVec2 min, ImVec2 max,
                  const theme::Palette& palette = theme::Palette::light()) {
        Painted out;
        f.draw = [&] {
            ImDrawList list(ImGui::GetDrawListSharedData());
            list._ResetForNewFrame();
            list.PushClipRectFullScreen();
            list.PushTextureID(ImGui::GetIO().Fonts->TexID);
            list.Flags = ImDrawListFlags_None;
            paint_icon(list, min, max, icon, kMain, palette);
            out.vertices.assign(list.VtxBuffer.begin(), list.VtxBuffer.end());
            out.indices.assign(list.IdxBuffer.begin(), list.IdxBuffer.end());
        };
        f.frame();
        return out;
    }
};

TEST(PaintIcon, EveryIconStaysInsideTheSquareCentredInItsRectangle) {
    IconFixture fx;
    struct Rect {
        ImVec2 min, max;
    };
    // Squares of 0, 12, 16 and 48 points, a wide and a tall rectangle.
    const Rect rects[] = {{{100, 100}, {100, 100}}, {{100, 100}, {112, 112}},
                          {{100, 100}, {116, 116}}, {{100, 100}, {148, 148}},
                          {{100, 100}, {196, 116}}, {{100, 100}, {116, 196}}};
    for (const Rect& r : rects) {
        const float side = std::min(r.max.x - r.min.x, r.max.y - r.min.y);
        const float cx = (r.min.x + r.max.x) / 2, cy = (r.min.y + r.max.y) / 2;
        // Half the widest pen (2.2 × the unit clamped to 1..2) past the edge.
        const float pen = 1.1f * std::clamp(side / 16, 1.0f, 2.0f) + 0.01f;
        for (int code = 0; code < kIconCount; ++code) {
            const Painted p = fx.paint(static_cast<Icon>(code), r.min, r.max);
            ASSERT_FALSE(p.vertices.empty() && side > 0) << code;
            if (p.vertices.empty()) continue;
            EXPECT_GE(p.min_x(), cx - side / 2 - pen) << code << " side " << side;
            EXPECT_LE(p.max_x(), cx + side / 2 + pen) << code << " side " << side;
            EXPECT_GE(p.min_y(), cy - side / 2 - pen) << code << " side " << side;
            EXPECT_LE(p.max_y(), cy + side / 2 + pen) << code << " side " << side;
        }
    }
}

TEST(PaintIcon, PensScaleWithTheUnitBetweenOneAndTwoTimesAndOutlinesStayOnePoint) {
    IconFixture fx;
    struct Case {
        Icon icon;
        float side;
        float row;  // design y of the line measured
        float width;
    };
    const Case cases[] = {
        {Icon::AlignMiddle, 12, 8, 1.15f},
        {Icon::AlignMiddle, 16, 8, 1.15f},
        {Icon::AlignMiddle, 48, 8, 2.3f},
        // Explicit pens: 1.6 points for the plus of Insert Cells, 1.3 for Plus.
        {Icon::InsertCells, 48, 8.2f, 3.2f},
        {Icon::Plus, 16, 8, 1.3f},
        {Icon::Plus, 48, 8, 2.6f},
        // The top edges of the floppy's outlines.
        {Icon::Save, 48, 2.5f, 1.0f},
        {Icon::Save, 12, 2.5f, 1.0f},
    };
    for (const Case& c : cases) {
        const Painted p = fx.paint(c.icon, ImVec2(0, 0), ImVec2(c.side, c.side));
        // Lines and outlines sit half a point down the toolkit's pixel grid.
        EXPECT_NEAR(p.thickness_at_y(c.row * c.side / 16 + 0.5f, c.width * 0.6f), c.width, 0.02f)
            << static_cast<int>(c.icon) << " at " << c.side;
    }
}

TEST(PaintIcon, TheSamePicturesGiveTheSameShapes) {
    IconFixture fx;
    const std::vector<std::vector<Icon>> groups = {{Icon::Chart, Icon::ChartType},
                                                   {Icon::LineChart, Icon::Sparkline},
                                                   {Icon::ViewPageLayout, Icon::PaperSize},
                                                   {Icon::ViewNormal, Icon::Grid, Icon::SheetGrid},
                                                   {Icon::Find, Icon::Zoom, Icon::Search}};
    for (const auto& group : groups) {
        const Painted first = fx.paint(group[0], ImVec2(10, 10), ImVec2(40, 40));
        for (std::size_t i = 1; i < group.size(); ++i) {
            const Painted other = fx.paint(group[i], ImVec2(10, 10), ImVec2(40, 40));
            ASSERT_EQ(other.vertices.size(), first.vertices.size()) << static_cast<int>(group[i]);
            for (std::size_t k = 0; k < first.vertices.size(); ++k) {
                EXPECT_EQ(other.vertices[k].pos.x, first.vertices[k].pos.x);
                EXPECT_EQ(other.vertices[k].pos.y, first.vertices[k].pos.y);
                EXPECT_EQ(other.vertices[k].col, first.vertices[k].col);
            }
            EXPECT_EQ(other.indices, first.indices);
        }
    }
    // And different pictures differ.
    const Painted a = fx.paint(Icon::Undo, ImVec2(10, 10), ImVec2(40, 40));
    const Painted b = fx.paint(Icon::Redo, ImVec2(10, 10), ImVec2(40, 40));
    EXPECT_FALSE(
        a.vertices.size() == b.vertices.size() &&
        std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(),
                   [](const ImDrawVert& x, const ImDrawVert& y) { return x.pos.x == y.pos.x; }));
}

theme::Color alpha_times(theme::Color c, float k) {
    c.a = static_cast<std::uint8_t>(std::floor(c.a * k + 0.5f));
    return c;
}

TEST(PaintIcon, TellingRowsLandWhereTheyAreDrawnInTheirColours) {
    IconFixture fx;
    const theme::Palette light = theme::Palette::light();
    const IconColors ic = icon_colors(light);
    const theme::Color faint = alpha_times(kMain, 0.45f);
    struct Case {
        Icon icon;
        float x0, y0, x1, y1;  // the shapes' extent in design units at 16 points
        std::vector<theme::Color> colours;
    };
    const Case cases[] = {
        // Fills and 1-point outlines end on their rectangles; lines sit half a
        // point down and right, the pen's half width around them.
        {Icon::Paste, 3, 1.5f, 14, 15, {ic.gold, ic.slate, ic.paper, kMain, faint}},
        {Icon::Stop, 3, 3, 13, 13, {ic.alert}},
        {Icon::Run, 4.5f, 2.5f, 13, 13.5f, {ic.green}},
        {Icon::Theme, 2, 2, 14, 14, {ic.blue, ic.orange, ic.green, ic.purple}},
        // The axis's 1.15-point pen below the bars.
        {Icon::Chart, 2.5f, 4, 14.5f, 15.075f, {ic.blue, ic.green, ic.orange, kMain}},
        {Icon::FormatAsTable,
         2,
         2.5f,
         14,
         14,
         {ic.paper, ic.blue, alpha_times(ic.blue, 0.3f), faint}},
        {Icon::Eraser, 2, 2, 14.5f, 15.575f, {ic.red, alpha_times(ic.red, 0.55f)}},
        {Icon::Filter, 2, 3, 14, 13.5f, {kMain}},
        // The bubble's 1-point outline around its filled outline.
        {Icon::Note, 1.5f, 2.5f, 14.5f, 14.35f, {alpha_times(ic.gold, 0.3f), kMain}},
    };
    for (const Case& c : cases) {
        const Painted p = fx.paint(c.icon, ImVec2(0, 0), ImVec2(16, 16));
        const int code = static_cast<int>(c.icon);
        EXPECT_NEAR(p.min_x(), c.x0, 0.2f) << code;
        EXPECT_NEAR(p.min_y(), c.y0, 0.2f) << code;
        EXPECT_NEAR(p.max_x(), c.x1, 0.2f) << code;
        EXPECT_NEAR(p.max_y(), c.y1, 0.2f) << code;
        for (const theme::Color& colour : c.colours)
            EXPECT_TRUE(p.has_colour(colour)) << code << " lacks a colour";
    }
}

TEST(PaintIcon, ConcaveFillsCoverTheirAreaOnly) {
    // The funnel's notches between its bowl and its stem stay empty: the
    // triangles' total area is the polygon's (14.25 + 9 + 16.5 units²... the
    // shoelace area of its six points).
    IconFixture fx;
    const Painted p = fx.paint(Icon::Filter, ImVec2(0, 0), ImVec2(16, 16));
    double area = 0;
    for (std::size_t i = 0; i + 2 < p.indices.size(); i += 3) {
        const ImVec2 a = p.vertices[p.indices[i]].pos, b = p.vertices[p.indices[i + 1]].pos,
                     c = p.vertices[p.indices[i + 2]].pos;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    const float pts[][2] = {{2, 3}, {14, 3}, {9.5f, 8}, {9.5f, 13.5f}, {6.5f, 12}, {6.5f, 8}};
    double shoelace = 0;
    for (int i = 0; i < 6; ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % 6];
        shoelace += a[0] * b[1] - b[0] * a[1];
    }
    EXPECT_NEAR(area, std::abs(shoelace) / 2, 0.01);
}

TEST(IconColors, FollowTheLightAndDarkPalettes) {
    struct Case {
        theme::Palette palette;
        std::array<std::uint32_t, 10> rgb;
    };
    const Case cases[] = {
        {theme::Palette::light(),
         {0x2F6FCF, 0x1E8A4C, 0xC8601A, 0xC8372D, 0x8350C8, 0x13808A, 0x9C6C00, 0x5A6B7D, 0xFFFFFF,
          0xC42B1C}},
        {theme::Palette::dark_set(),
         {0x6EA8F7, 0x5CC587, 0xF0965A, 0xF07B6E, 0xB394EE, 0x4CC7CF, 0xF2C14E, 0xA9B6C4, 0x454545,
          0xF1705F}},
    };
    for (const Case& c : cases) {
        const IconColors ic = icon_colors(c.palette);
        const theme::Color got[] = {ic.blue, ic.green, ic.orange, ic.red,   ic.purple,
                                    ic.teal, ic.gold,  ic.slate,  ic.paper, ic.alert};
        for (std::size_t i = 0; i < 10; ++i) {
            const std::uint32_t rgb = std::uint32_t(got[i].r) << 16 | got[i].g << 8 | got[i].b;
            EXPECT_EQ(rgb, c.rgb[i]) << "colour " << i << " dark " << c.palette.dark;
        }
    }
    // In the dark palette the copied sheets are dark grey with light outlines.
    IconFixture fx;
    const Painted dark =
        fx.paint(Icon::Copy, ImVec2(0, 0), ImVec2(16, 16), theme::Palette::dark_set());
    EXPECT_TRUE(dark.has_colour(theme::Color{0x45, 0x45, 0x45, 255}));
}

// Every shape, each icon painted at 16 and 48 points in both palettes with
// the toolkit's own face (the same on every machine). The indices and the
// colours are folded into one FNV-1a hash; the vertices' places, to 1/256
// point, are kept in icon_shapes.bin beside this file and must agree to
// 1/32 point: the toolkit sets its lines' edges along normals from the
// processor's approximate reciprocal square root, whose last bits differ
// from one make of processor to another (and a sharp corner's mitre
// multiplies them). A change to any icon's picture fails the test; moving
// the painting code around must not. With CALVIX_WRITE_ICON_SHAPES set the
// test writes the places it paints.
TEST(PaintIcon, EveryIconPaintsTheShapesItAlwaysHas) {
    WidgetFrame f(false);
    std::uint64_t hash = 0xCBF29CE484222325ull;
    const auto fold = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    };
    std::vector<std::int16_t> places;
    f.draw = [&] {
        for (const theme::Palette& palette : {theme::Palette::light(), theme::Palette::dark_set()})
            for (const float side : {16.0f, 48.0f})
                for (int code = 0; code < kIconCount; ++code) {
                    ImDrawList list(ImGui::GetDrawListSharedData());
                    list._ResetForNewFrame();
                    list.PushClipRectFullScreen();
                    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
                    paint_icon(list, ImVec2(10, 20), ImVec2(10 + side, 20 + side),
                               static_cast<Icon>(code), kMain, palette);
                    const int count = list.VtxBuffer.Size;
                    fold(&count, sizeof count);
                    for (const ImDrawVert& v : list.VtxBuffer) {
                        fold(&v.col, sizeof v.col);
                        for (const float at : {v.pos.x - 10, v.pos.y - 20})
                            places.push_back(static_cast<std::int16_t>(std::lround(at * 256)));
                    }
                    for (const ImDrawIdx i : list.IdxBuffer) fold(&i, sizeof i);
                }
    };
    f.frame();
    EXPECT_EQ(places.size(), 2u * 24064u);
    EXPECT_EQ(hash, 6204584436542291321ull);

    const std::filesystem::path kept = calvix::test_paths::icon_shapes();
    if (std::getenv("CALVIX_WRITE_ICON_SHAPES") != nullptr) {
        std::ofstream(kept, std::ios::binary)
            .write(reinterpret_cast<const char*>(places.data()),
                   static_cast<std::streamsize>(places.size() * sizeof(std::int16_t)));
        return;
    }
    std::vector<std::int16_t> want(places.size());
    std::ifstream in(kept, std::ios::binary);
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(want.data()),
                        static_cast<std::streamsize>(want.size() * sizeof(std::int16_t))))
        << kept;
    ASSERT_EQ(in.peek(), std::char_traits<char>::eof()) << kept << " holds more places";
    std::size_t apart = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (std::abs(places[i] - want[i]) <= 8) continue;
        if (++apart <= 5)
            ADD_FAILURE() << "vertex " << i / 2 << (i % 2 == 0 ? " x " : " y ") << places[i]
                          << "/256 where it was " << want[i] << "/256";
    }
    EXPECT_EQ(apart, 0u);
}

TEST(NamedIcons, ThirtyNamesInThePickersOrder) {
    const auto names = named_icons();
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names.front().name, "check");
    EXPECT_EQ(names.back().name, "validation");
    std::set<std::string_view> distinct;
    for (const NamedIcon& n : names) distinct.insert(n.name);
    EXPECT_EQ(distinct.size(), 30u);
    EXPECT_EQ(icon_by_name("pie chart"), Icon::PieChart);
    EXPECT_EQ(icon_by_name("Pie chart"), std::nullopt);
    EXPECT_EQ(icon_from_code(130), Icon::Stop);
    EXPECT_EQ(icon_from_code(131), std::nullopt);
}

}  // namespace
}  // namespace calvix::ui::test
