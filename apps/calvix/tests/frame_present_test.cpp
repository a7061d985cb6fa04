// The frame signature a window is presented by: the same picture gives the
// same value, and any change to what would be drawn (a shape moved by a
// pixel, a colour, a clip rectangle, the framebuffer's size) another one,
// so no window keeps a stale picture.
#include "apps/calvix/frame_present.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>

#include "ui/toolkit/context.h"

namespace calvix::app {
namespace {

struct Picture {
    ImDrawList list{ImGui::GetDrawListSharedData()};
    ImDrawList* lists[1] = {&list};
    ImDrawData data;
    explicit Picture(const std::function<void(ImDrawList&)>& paint) {
        list._ResetForNewFrame();
        list.PushClipRect(ImVec2(0, 0), ImVec2(800, 600));
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        paint(list);
        data.Valid = true;
        data.CmdLists = lists;
        data.CmdListsCount = 1;
        data.TotalVtxCount = list.VtxBuffer.Size;
        data.TotalIdxCount = list.IdxBuffer.Size;
        data.DisplaySize = ImVec2(800, 600);
        data.FramebufferScale = ImVec2(1, 1);
    }
    std::uint64_t signature(int width = 800, int height = 600) const {
        return draw_signature(data, width, height);
    }
};

TEST(FramePresent, TheSignatureFollowsEveryChangeToThePicture) {
    ui::toolkit::Context context;
    context.make_current();
    const auto cell = [](ImVec2 at, ImU32 colour) {
        return [=](ImDrawList& l) { l.AddRectFilled(at, ImVec2(at.x + 64, at.y + 20), colour); };
    };
    const Picture base(cell(ImVec2(10, 10), IM_COL32(255, 255, 255, 255)));
    EXPECT_EQ(base.signature(),
              Picture(cell(ImVec2(10, 10), IM_COL32(255, 255, 255, 255))).signature());
    EXPECT_NE(base.signature(), base.signature(801, 600)) << "a resized framebuffer";
    struct Case {
        const char* what;
        std::function<void(ImDrawList&)> paint;
    };
    const Case changed[] = {
        {"moved a pixel", cell(ImVec2(11, 10), IM_COL32(255, 255, 255, 255))},
        {"another colour", cell(ImVec2(10, 10), IM_COL32(255, 255, 254, 255))},
        {"one more shape",
         [&](ImDrawList& l) {
             cell(ImVec2(10, 10), IM_COL32(255, 255, 255, 255))(l);
             l.AddLine(ImVec2(0, 0), ImVec2(5, 5), IM_COL32(0, 0, 0, 255));
         }},
        {"another clip",
         [&](ImDrawList& l) {
             l.PushClipRect(ImVec2(0, 0), ImVec2(400, 300));
             cell(ImVec2(10, 10), IM_COL32(255, 255, 255, 255))(l);
         }},
        {"nothing drawn", [](ImDrawList&) {}},
    };
    for (const Case& c : changed)
        EXPECT_NE(base.signature(), Picture(c.paint).signature()) << c.what;
}

}  // namespace
}  // namespace calvix::app
