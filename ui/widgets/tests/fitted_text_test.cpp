// ui/widgets/tests/fitted_text_test.cpp — texts shortened to their room at a
// word boundary, and the whole text on hover of a shortened control.
#include "ui/widgets/fitted_text.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "ui/widgets/tests/widget_frame.h"

namespace calvix::ui::test {
namespace {

float width_of(const std::string& text) {
    return ImGui::CalcTextSize(text.c_str()).x;
}

TEST(FittedText, ShortensAfterTheLastWholeWordThatFits) {
    WidgetFrame f;
    struct Case {
        std::string text;
        std::string room_of;  // the room: this text's width
        std::string shown;
    };
    const Case cases[] = {
        {"Light Red Fill with Dark Red Text", "Light Red Fill with Dark Red Text",
         "Light Red Fill with Dark Red Text"},
        {"Light Red Fill with Dark Red Text", "Light Red Fill with Dark",
         "Light Red Fill with\u2026"},
        {"Light Red Fill with Dark Red Text", "Light Red\u2026", "Light Red\u2026"},
        {"Light Red Fill with Dark Red Text", "Lig", "\u2026"},
        // A text without blanks may end before any character.
        {"\u6700\u512a\u5148\u3055\u308c\u308b\u30ad\u30fc", "\u6700\u512a\u5148\u3055\u2026",
         "\u6700\u512a\u5148\u3055\u2026"},
    };
    f.draw = [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text + " in " + c.room_of);
            const std::string shown = fitted_text(c.text, width_of(c.room_of));
            EXPECT_EQ(shown, c.shown);
            EXPECT_LE(width_of(shown), width_of(c.room_of));
        }
    };
    f.frame();
    f.frame();
}

// A shortened radio button names its whole label on hover; one that fits
// shows no hover text.
TEST(FittedText, AShortenedLabelShowsItsWholeTextOnHover) {
    WidgetFrame f;
    struct Case {
        float room;
        bool hover_text;
    };
    for (const Case c : {Case{90, true}, Case{600, false}}) {
        SCOPED_TRACE(c.room);
        ImVec2 centre;
        f.draw = [&] {
            ImGui::BeginChild("room", ImVec2(c.room, 60));
            fitted_radio("Yellow Fill with Dark Yellow Text", "preset", true);
            centre = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) / 2,
                            (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2);
            ImGui::EndChild();
        };
        f.frame();
        f.hover(centre);
        f.frame();
        bool shown = false;
        for (const toolkit::WidgetPlace& w : f.context.widgets().last_frame())
            shown |= w.name == "tooltip:Yellow Fill with Dark Yellow Text";
        EXPECT_EQ(shown, c.hover_text);
    }
}

}  // namespace
}  // namespace calvix::ui::test
