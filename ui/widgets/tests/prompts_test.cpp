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
