// The right-to-left mirroring pass: shapes mirrored point by point, a text
// run and an object moved whole so they stay as drawn, clips mirrored with
// their shapes, and what came before the pass's start left alone.
#include "ui/grid/right_to_left.h"

#include <gtest/gtest.h>

#include "ui/app/tests/app_fixture.h"

namespace calvix::ui::test {
namespace {

using grid::begin_mirrored_part;
using grid::mirror_right_to_left;

struct MirrorFixture : AppFixture {
    ImDrawList list{ImGui::GetDrawListSharedData()};
    MirrorFixture() {
        list._ResetForNewFrame();
        list.PushClipRect(ImVec2(0, 0), ImVec2(1000, 1000));
    }
    ImVec4 bounds(int first, int end) const {
        ImVec4 b(1e9f, 1e9f, -1e9f, -1e9f);
        for (int i = first; i < end; ++i) {
            const ImVec2 p = list.VtxBuffer[i].pos;
            b = ImVec4(std::min(b.x, p.x), std::min(b.y, p.y), std::max(b.z, p.x),
                       std::max(b.w, p.y));
        }
        return b;
    }
};

TEST(RightToLeft, ShapesMirrorTextAndObjectsMoveWhole) {
    MirrorFixture f;
    f.list.AddRectFilled(ImVec2(0, 0), ImVec2(1000, 1000), 0xFFFFFFFF);  // before the start
    const int background_end = f.list.VtxBuffer.Size;
    const grid::MirrorStart start = begin_mirrored_part(f.list);
    const int rect_first = f.list.VtxBuffer.Size;
    f.list.AddRectFilled(ImVec2(10, 10), ImVec2(30, 20), 0xFF0000FF);
    const int rect_end = f.list.VtxBuffer.Size;
    f.list.PushClipRect(ImVec2(100, 0), ImVec2(300, 100), true);
    ImFont* font = ImGui::GetFont();
    f.list.AddText(font, 20, ImVec2(110, 40), 0xFF000000, "Hi");
    const int text_end = f.list.VtxBuffer.Size;
    f.list.PopClipRect();
    // The glyphs' order: H's quad first, left of i's.
    const ImVec4 h_before = f.bounds(rect_end, rect_end + 4);
    const ImVec4 text_before = f.bounds(rect_end, text_end);
    const int object_first = f.list.VtxBuffer.Size;
    f.list.AddRectFilled(ImVec2(400, 10), ImVec2(420, 60), 0xFF00FF00);
    f.list.AddRectFilled(ImVec2(400, 10), ImVec2(405, 20), 0xFFFF0000);  // a mark at its left
    const grid::ObjectPaintRange object{object_first, f.list.VtxBuffer.Size,
                                        grid::ScreenRect{400, 10, 420, 60}};
    mirror_right_to_left(f.list, start, 1000, std::span(&object, 1));

    const ImVec4 background = f.bounds(0, background_end);
    EXPECT_FLOAT_EQ(background.x, 0) << "before the start: left alone";
    const ImVec4 rect = f.bounds(rect_first, rect_end);
    EXPECT_FLOAT_EQ(rect.x, 970);
    EXPECT_FLOAT_EQ(rect.z, 990);
    const ImVec4 text = f.bounds(rect_end, text_end);
    EXPECT_NEAR(text.x, 1000 - text_before.z, 0.01);
    EXPECT_NEAR(text.z, 1000 - text_before.x, 0.01);
    const ImVec4 h = f.bounds(rect_end, rect_end + 4);
    EXPECT_NEAR(h.x - text.x, h_before.x - text_before.x, 0.01) << "the H still comes first";
    const ImVec4 mark = f.bounds(object.end_vertex - 4, object.end_vertex);
    EXPECT_NEAR(mark.x, 580, 0.01) << "the object moved whole: its mark still at its left";
    // The text's clip is mirrored with it; a new command follows.
    bool mirrored_clip = false;
    for (const ImDrawCmd& cmd : f.list.CmdBuffer)
        mirrored_clip = mirrored_clip || (cmd.ClipRect.x == 700 && cmd.ClipRect.z == 900);
    EXPECT_TRUE(mirrored_clip);
    EXPECT_EQ(f.list.CmdBuffer.back().ElemCount, 0u);
}

}  // namespace
}  // namespace calvix::ui::test
