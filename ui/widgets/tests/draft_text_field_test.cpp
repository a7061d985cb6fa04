// The draft text field hands its draft back once when the focus leaves it,
// never after Escape, and shows the live value otherwise.
#include "ui/widgets/draft_text_field.h"

#include <gtest/gtest.h>

#include "widget_frame.h"

namespace calvix::ui::test {
namespace {

struct DraftFixture {
    WidgetFrame f{false};
    std::string value = "Old";
    std::vector<std::string> committed;
    ImVec2 box;
    DraftFixture() {
        f.draw = [this] {
            if (auto text = draft_text_field(f.context, toolkit::id_of("title"), value, 120.0f))
                committed.push_back(*text);
            box = ImGui::GetItemRectMin();
        };
        f.frame();
    }
    void focus() { f.click(ImVec2(box.x + 10, box.y + 5)); }
    void click_elsewhere() { f.click(ImVec2(700, 600)); }
};

TEST(DraftTextField, EnterHandsTheTypedTextBackOnce) {
    DraftFixture d;
    d.focus();
    d.f.press(Key::End);
    d.f.type("er");
    EXPECT_TRUE(d.committed.empty());
    d.f.press(Key::Enter);
    EXPECT_EQ(d.committed, std::vector<std::string>{"Older"});
    d.value = "New";
    d.f.frames_apart();
    EXPECT_EQ(d.committed.size(), 1u);
}

TEST(DraftTextField, EscapeAbandonsTheDraft) {
    DraftFixture d;
    d.focus();
    d.f.type("x");
    d.f.press(Key::Escape);
    EXPECT_TRUE(d.committed.empty());
    // Clicking in and out again without typing hands back the unchanged value.
    d.f.frames_apart();
    d.focus();
    d.click_elsewhere();
    EXPECT_EQ(d.committed, std::vector<std::string>{"Old"});
}

}  // namespace
}  // namespace calvix::ui::test
