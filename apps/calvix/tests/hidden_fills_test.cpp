// Tests of trimming painted-over fills out of a frame's draw data: the
// picture stays pixel for pixel, and only what no later opaque fill paints
// over is still shaded.
#include "apps/calvix/hidden_fills.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace calvix::app {
namespace {
namespace fills {

constexpr int kWidth = 64, kHeight = 48;
// A made-up id: add_rect stamps it on each command and the tests pass it to trim_hidden_fills,
// while paint never looks at it, so no texture has to exist.
const ImTextureID kAtlas = reinterpret_cast<ImTextureID>(std::intptr_t{7});
// Both coordinates are exact in binary, so paint can compare them with == to tell a flat fill from
// a glyph texel.
const ImVec2 kWhite{0.25f, 0.5f};
const ImVec2 kGlyph{0.75f, 0.5f};  // a half-covered texel of the atlas
const ImVec4 kScreen{0, 0, kWidth, kHeight};

// Edges are in points, with x1 and y1 as the far edges. The defaults make a flat fill clipped only
// by the screen, so a case spells out uv or clip only when it tests them.
struct Rect {
    float x0, y0, x1, y1;
    ImU32 colour;
    ImVec2 uv = kWhite;
    ImVec4 clip = kScreen;
};

// Each rectangle as its own command, laid out as the toolkit lays one out.
void add_rect(ImDrawList& list, const Rect& r) {
    ImDrawCmd cmd;
    cmd.ClipRect = r.clip;
    cmd.TextureId = kAtlas;
    // Both offsets are read before anything is pushed. For a list's second rectangle IdxOffset is
    // 6 and first is 4, giving indices 4, 5, 6, 4, 6, 7; VtxOffset stays 0, so indices count from
    // the start of the list.
    cmd.IdxOffset = static_cast<unsigned>(list.IdxBuffer.Size);
    const auto first = static_cast<ImDrawIdx>(list.VtxBuffer.Size);
    for (const ImVec2 at :
         {ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y0), ImVec2(r.x1, r.y1), ImVec2(r.x0, r.y1)})
        list.VtxBuffer.push_back(ImDrawVert{at, r.uv, r.colour});
    for (const int n : {0, 1, 2, 0, 2, 3})
        list.IdxBuffer.push_back(static_cast<ImDrawIdx>(first + n));
    cmd.ElemCount = 6;
    list.CmdBuffer.push_back(cmd);
}

// Owns everything the draw data points to: lists holds the draw lists, pointers their addresses,
// and draw.CmdLists points into pointers, so the scene must outlive each use of draw.
struct Scene {
    std::vector<std::unique_ptr<ImDrawList>> lists;
    std::vector<ImDrawList*> pointers;
    ImDrawData draw;

    explicit Scene(const std::vector<std::vector<Rect>>& layers, ImVec2 scale = {1, 1}) {
        for (const auto& layer : layers) {
            // The null shared data is enough because add_rect fills the buffers directly and calls
            // none of ImGui's own shape functions, which read it.
            lists.push_back(std::make_unique<ImDrawList>(nullptr));
            for (const Rect& r : layer) add_rect(*lists.back(), r);
            pointers.push_back(lists.back().get());
        }
        draw.Valid = true;
        // Taken only after the loop, since a push_back may move the vector's storage. The vertex
        // and index totals are not filled in here, so the totals the first test checks have to
        // come from trim_hidden_fills.
        draw.CmdLists = pointers.data();
        draw.CmdListsCount = static_cast<int>(pointers.size());
        draw.DisplaySize = ImVec2(kWidth, kHeight);
        draw.FramebufferScale = scale;
    }
};

// What a renderer would paint, and how many pixels it would shade: each
// rectangle fills the pixels whose centres lie in it and in its clip,
// blending its colour times the texel (opaque white, or a half-covered grey)
// over what lies beneath.
struct Painting {
    // The starting colour differs from every fill used here, so a hole wrongly cut into the
    // background shows up as a changed pixel.
    std::vector<std::array<int, 4>> pixels =
        std::vector<std::array<int, 4>>(kWidth * kHeight, std::array<int, 4>{8, 8, 8, 180});
    long shaded = 0;
};

// Reads each six indices as one axis-aligned rectangle, taking its bounding box for the shape and
// its first vertex for colour and uv. That holds only while the draw data, trimmed or not,
// consists of such single-coloured quads.
Painting paint(const ImDrawData& draw) {
    Painting out;
    for (int l = 0; l < draw.CmdListsCount; ++l) {
        const ImDrawList& list = *draw.CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            EXPECT_EQ(cmd.ElemCount % 6, 0u);
            for (unsigned i = cmd.IdxOffset; i + 6 <= cmd.IdxOffset + cmd.ElemCount; i += 6) {
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                for (unsigned n = 0; n < 6; ++n) {
                    const ImDrawVert& v = list.VtxBuffer[cmd.VtxOffset + list.IdxBuffer[i + n]];
                    x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
                    x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
                }
                const ImDrawVert& v = list.VtxBuffer[cmd.VtxOffset + list.IdxBuffer[i]];
                const bool white = v.uv.x == kWhite.x && v.uv.y == kWhite.y;
                const int texel = white ? 255 : 128;
                const int src[4] = {static_cast<int>(v.col & 0xFF) * texel / 255,
                                    static_cast<int>((v.col >> 8) & 0xFF) * texel / 255,
                                    static_cast<int>((v.col >> 16) & 0xFF) * texel / 255,
                                    static_cast<int>((v.col >> 24) & 0xFF) * texel / 255};
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) {
                        // With whole-number edges no centre falls on an edge, so rectangles that
                        // touch share no pixel. An edge at 8.5 passes through the centres of
                        // column 8, which the inclusive test counts as covered.
                        const float cx = x + 0.5f, cy = y + 0.5f;
                        if (cx < x0 || cx > x1 || cy < y0 || cy > y1) continue;
                        if (cx < cmd.ClipRect.x || cx > cmd.ClipRect.z || cy < cmd.ClipRect.y ||
                            cy > cmd.ClipRect.w)
                            continue;
                        // Counted per rectangle, not per pixel, so a pixel painted twice adds two;
                        // this is how overdraw becomes visible to the tests.
                        ++out.shaded;
                        auto& p = out.pixels[static_cast<std::size_t>(y * kWidth + x)];
                        const int a = src[3];
                        // Adding 127 rounds to the nearest value: kShade over kGrey gives (0 * 90
                        // + 243 * 165 + 127) / 255 = 157.
                        for (int c = 0; c < 3; ++c)
                            p[c] = (src[c] * a + p[c] * (255 - a) + 127) / 255;
                        p[3] = a + (p[3] * (255 - a) + 127) / 255;
                    }
            }
        }
    }
    return out;
}

constexpr ImU32 kGrey = IM_COL32(243, 243, 243, 255);
constexpr ImU32 kPaper = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kShade = IM_COL32(0, 0, 0, 90);
constexpr long kScreenArea = long{kWidth} * kHeight;
const Rect kBackground{0, 0, kWidth, kHeight, kGrey};

TEST(TrimHiddenFills, ThePictureStaysAndOnlyWhatShowsIsShaded) {
    struct Case {
        const char* what;
        std::vector<std::vector<Rect>> layers;
        // kScreenArea, 3072, means each pixel is shaded once. Whatever is added is overlap that
        // has to remain: a 48 by 32 panel that hides nothing gives 3072 + 1536 = 4608. In the last
        // case the paper cuts the shade's upper 16 rows, leaving 64 * 16 doubly shaded pixels
        // below.
        long shaded_after;
    };
    const Case cases[] = {
        {"a panel over the background: the background is shaded around it",
         {{kBackground}, {{8, 8, 56, 40, kPaper}}},
         kScreenArea},
        {"two panels in the background's list and a later one",
         {{kBackground, {0, 0, 64, 16, kPaper}}, {{0, 16, 64, 48, kGrey}}},
         kScreenArea},
        {"a background painted over whole is not drawn",
         {{{4, 4, 60, 44, kGrey}}, {{0, 0, 64, 48, kPaper}}},
         kScreenArea},
        {"a panel clipped to its window hides only what shows of it",
         {{kBackground}, {{0, 0, 64, 48, kPaper, kWhite, ImVec4(0, 8, 64, 40)}}},
         kScreenArea},
        {"a translucent panel hides nothing",
         {{kBackground}, {{8, 8, 56, 40, kShade}}},
         kScreenArea + 48 * 32},
        {"a panel of a texture's texels hides nothing",
         {{kBackground}, {{8, 8, 56, 40, kPaper, kGlyph}}},
         kScreenArea + 48 * 32},
        {"a panel between pixels hides nothing",
         {{kBackground}, {{8.5f, 8, 56, 40, kPaper}}},
         kScreenArea + 48 * 32},
        {"a panel drawn before the background is hidden by it",
         {{{8, 8, 56, 40, kPaper}, kBackground}},
         kScreenArea},
        {"a translucent fill under an opaque one is cut too",
         {{kBackground, {0, 0, 64, 32, kShade}}, {{0, 0, 64, 16, kPaper}}},
         kScreenArea + 64 * 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene(c.layers);
        // Painted before the call because trimming changes the scene's draw data in place; each
        // case builds its own scene for the same reason.
        const Painting before = paint(scene.draw);
        trim_hidden_fills(scene.draw, FillTarget{kWidth, kHeight, kAtlas, kWhite});
        const Painting after = paint(scene.draw);
        EXPECT_EQ(after.pixels, before.pixels);
        EXPECT_EQ(after.shaded, c.shaded_after);
        int vertices = 0, indices = 0;
        for (const ImDrawList* list : scene.pointers) {
            vertices += list->VtxBuffer.Size;
            indices += list->IdxBuffer.Size;
        }
        EXPECT_EQ(scene.draw.TotalVtxCount, vertices);
        EXPECT_EQ(scene.draw.TotalIdxCount, indices);
    }
}

// Each case breaks the match between points and framebuffer pixels in one way, using a panel that
// the first test shows would otherwise be cut out of the background.
TEST(TrimHiddenFills, DrawDataOffThePixelGridStaysAsItIs) {
    struct Case {
        const char* what;
        ImVec2 scale;
        int framebuffer_width;
    };
    const Case cases[] = {
        {"two pixels per point", {2, 2}, kWidth},
        {"a framebuffer of another size than the frame", {1, 1}, kWidth + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene({{kBackground}, {{8, 8, 56, 40, kPaper}}}, c.scale);
        const long shaded = paint(scene.draw).shaded;
        trim_hidden_fills(scene.draw, FillTarget{c.framebuffer_width, kHeight, kAtlas, kWhite});
        // Stays at 4608; trimming would have brought it down to 3072.
        EXPECT_EQ(paint(scene.draw).shaded, shaded);
        // Six indices are the background's single quad. This also catches a background split into
        // pieces that together shade the same area, which the count above would miss.
        EXPECT_EQ(scene.draw.CmdLists[0]->IdxBuffer.Size, 6);
    }
}

}  // namespace fills
}  // namespace
}  // namespace calvix::app
