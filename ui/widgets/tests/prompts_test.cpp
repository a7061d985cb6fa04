// The message box body's fixed width and wrapping, the toast's lifetime and
// place, and the notice row's buttons.
#include "ui/widgets/prompts.h"

#include <gtest/gtest.h>

#include "ui/widgets/bar_layout.h"
#include "widget_frame.h"

namespace calvix::ui::test {
namespace {

TEST(MessageBoxBody, IsFixedAt380PointsAndALongTextMakesItTallerNotWider) {
    WidgetFrame f;
    std::string text = "Short.";
    ImVec2 size;
    bool ok = false;
    f.draw = [&] {
        ImGui::BeginGroup();
        message_box_body("Tessary", text,
                         [&](RightToLeft& row) { ok = message_box_ok(row) || ok; });
        ImGui::EndGroup();
        size = ImGui::GetItemRectSize();
    };
    f.frame();
    EXPECT_FLOAT_EQ(size.x, kMessageBoxWidth);
    const float short_height = size.y;
    text.clear();
    for (int i = 0; i < 40; ++i) text += "A long message that wraps inside the box. ";
    f.frame();
    EXPECT_FLOAT_EQ(size.x, kMessageBoxWidth);
    EXPECT_GT(size.y, short_height + 3 * ImGui::GetFontSize());
    // An empty title still leaves its line.
    f.draw = [&] {
        ImGui::BeginGroup();
        macro_question_body("", "Question?", nullptr);
        ImGui::EndGroup();
        size = ImGui::GetItemRectSize();
    };
    f.frame();
    EXPECT_FLOAT_EQ(size.x, kMacroQuestionWidth);
}

TEST(MessageBoxBody, OkSitsAtTheRightEndAndAnswersAClick) {
    WidgetFrame f;
    bool ok = false;
    ImVec2 ok_min, ok_max, origin;
    f.draw = [&] {
        origin = ImGui::GetCursorScreenPos();
        message_box_body("Title", "Text", [&](RightToLeft& row) {
            ok = message_box_ok(row) || ok;
            ok_min = ImGui::GetItemRectMin();
            ok_max = ImGui::GetItemRectMax();
        });
    };
    f.frame();
    EXPECT_FLOAT_EQ(ok_max.x, origin.x + kMessageBoxWidth);
    // 36-point badge row, then 8 points before the buttons.
    EXPECT_GE(ok_min.y, origin.y + 36 + 8);
    f.click(ImVec2((ok_min.x + ok_max.x) / 2, (ok_min.y + ok_max.y) / 2));
    EXPECT_TRUE(ok);
}

TEST(Toast, LivesTwoAndAHalfSecondsAndStandsOverTheGridsBottom) {
    EXPECT_FALSE(toast_expired(1000, 3500));
    EXPECT_TRUE(toast_expired(1000, 3501));
    EXPECT_FALSE(toast_expired(1000, 1000));
    const ImVec2 at = toast_position(0, 100, 800, 600);
    EXPECT_FLOAT_EQ(at.x, 240);
    EXPECT_FLOAT_EQ(at.y, 552);
}

TEST(Toast, TheBodyIs320PointsWide) {
    WidgetFrame f;
    ImVec2 size;
    f.draw = [&] {
        ImGui::BeginGroup();
        toast_body("Paste is not available right now.");
        ImGui::EndGroup();
        size = ImGui::GetItemRectSize();
    };
    f.frame();
    EXPECT_FLOAT_EQ(size.x, kToastWidth);
}

}  // namespace
}  // namespace calvix::ui::test

namespace calvix::ui::test {
namespace {

// The area the painter's triangles cover, counting each once.
float covered_area(const ImDrawList& list) {
    float area = 0;
    for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
        const ImVec2 a = list.VtxBuffer[list.IdxBuffer[i]].pos;
        const ImVec2 b = list.VtxBuffer[list.IdxBuffer[i + 1]].pos;
        const ImVec2 c = list.VtxBuffer[list.IdxBuffer[i + 2]].pos;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

TEST(NoticeFrame, OutlinesTheBarInItsColourWithoutFillThenLaysOutTheContents) {
    WidgetFrame f;
    const theme::Color color{0x3B, 0x55, 0x72, 255};
    const ImVec2 min(10, 20), max(410, 120);
    int laid_out = 0;
    NoticeChoice answer;
    ImDrawList painter(nullptr);
    f.draw = [&] {
        painter._Data = ImGui::GetDrawListSharedData();
        painter._ResetForNewFrame();
        painter.PushClipRectFullScreen();
        answer = notice_frame(painter, min, max, color, [&] {
            ++laid_out;
            return NoticeChoice{.dismissed = true};
        });
    };
    f.frame();
    EXPECT_EQ(laid_out, 1);
    EXPECT_TRUE(answer.dismissed);
    ASSERT_GT(painter.VtxBuffer.Size, 0);
    ImVec2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
    for (const ImDrawVert& v : painter.VtxBuffer) {
        // In the colour; a smoothing fringe, where there is one, see-through.
        EXPECT_EQ(v.col | IM_COL32_A_MASK, color.packed() | IM_COL32_A_MASK);
        lo = ImVec2(std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y));
        hi = ImVec2(std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y));
    }
    // Round the whole bar: the stroke (with its smoothing) stays within a
    // pixel of the bar's edges.
    EXPECT_NEAR(lo.x, min.x, 1.01f);
    EXPECT_NEAR(lo.y, min.y, 1.01f);
    EXPECT_NEAR(hi.x, max.x, 1.01f);
    EXPECT_NEAR(hi.y, max.y, 1.01f);
    const float perimeter = 2 * ((max.x - min.x) + (max.y - min.y));
    // A stroke covers a band along the edges; a fill would cover 40,000.
    EXPECT_LT(covered_area(painter), 4 * perimeter) << "no fill";
    EXPECT_GT(covered_area(painter), 0.5f * perimeter);
}

}  // namespace
}  // namespace calvix::ui::test
