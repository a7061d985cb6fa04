// ui/widgets/tests/strong_label_test.cpp — the strong label drawn headless: in
// the bold face, at the size of the text around it, laid out as one item.
#include "ui/widgets/strong_label.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "ui/toolkit/atlas_font.h"
#include "ui/toolkit/tests/drawn_font.h"
#include "ui/widgets/tests/widget_frame.h"

namespace calvix::ui {
namespace {

using toolkit::test::drawn_line;

TEST(StrongLabel, BoldAtTheSizeAroundItAndOneItemHigh) {
    test::WidgetFrame f;
    // The second scale shows that the label follows the window's current text size; at 1.0 alone a
    // fixed size could pass too.
    for (const float window_scale : {1.0f, 1.5f}) {
        SCOPED_TRACE(window_scale);
        float plain_height = 0, strong_height = 0, size = 0;
        // The lambda holds references to this iteration's locals, so the frame that calls it has
        // to run before the iteration ends.
        f.draw = [&] {
            ImGui::SetWindowFontScale(window_scale);
            // Read after the scale is set, so this is the size the labels are expected to have.
            size = ImGui::GetFontSize();
            ImGui::TextUnformatted("Plain");
            plain_height = ImGui::GetItemRectSize().y;
            strong_label("Gridlines");
            strong_label("Headings");
            // The item rectangle is that of the last item, "Headings", so its height is one
            // label's and not the sum of both.
            strong_height = ImGui::GetItemRectSize().y;
            ImGui::SetWindowFontScale(1.0f);
        };
        const ImFont* bold = toolkit::atlas_font("ui-bold");
        // If both names gave the same face, the font checks below could not tell strong text from
        // plain.
        ASSERT_NE(bold, toolkit::atlas_font("ui")) << "the machine has no bold face for this test";
        f.frame();
        ASSERT_TRUE(f.last_draw);
        const auto plain = drawn_line(f.last_draw, "Plain");
        ASSERT_TRUE(plain);
        for (const char* text : {"Gridlines", "Headings"}) {
            const auto strong = drawn_line(f.last_draw, text);
            ASSERT_TRUE(strong) << text;
            EXPECT_EQ(strong->font, bold) << text;
            EXPECT_NEAR(strong->size, size, 0.01f) << text;
            EXPECT_NEAR(strong->size, plain->size, 0.01f) << text;
        }
        EXPECT_NE(plain->font, bold);
        // Equal heights mean that switching a line to the strong label does not move what stands
        // below it; half a pixel is allowed for differences between the faces.
        EXPECT_NEAR(strong_height, plain_height, 0.5f);
    }
}

}  // namespace
}  // namespace calvix::ui
