// The rows of the command search.
#include "ui/app_state/command_search_rows.h"

#include <gtest/gtest.h>

#include "ui/app/tests/bar_fixture.h"

namespace calvix::ui::test {
namespace {

// Draws 40 results in a 300 by 200 child window to check how the rows scroll and take clicks. The
// draw callback records that window and resets the navigation after each frame, so a test sets the
// current row and a direction, runs frames and compares the scroll with row positions computed
// from the pitch.
struct SearchList : BarFixture {
    std::vector<CommandSearchResult> results;
    std::size_t current = 0;
    bool accept = false;
    SearchNavigation navigation = SearchNavigation::None;
    ImGuiWindow* list = nullptr;
    SearchList() {
        for (int i = 0; i < 40; ++i)
            results.push_back(
                {"cmd." + std::to_string(i), "Command " + std::to_string(i), "Home › Group"});
        draw = [this] {
            ImGui::BeginChild("results", ImVec2(300, 200), false);
            list = ImGui::GetCurrentWindow();
            command_search_rows(results, current, accept, navigation);
            ImGui::EndChild();
            navigation = SearchNavigation::None;
        };
        frames(2);
    }
    // The distance between row tops: with a text line of 13 and a spacing of 4 it is 20 + 4 = 24,
    // so row 20 starts at 480.
    float pitch() const {
        return std::max(20.0f, ImGui::GetTextLineHeight()) + ImGui::GetStyle().ItemSpacing.y;
    }
    // The row's top and bottom inside the list's content.
    float top(std::size_t i) const { return static_cast<float>(i) * pitch(); }
    float bottom(std::size_t i) const { return top(i) + pitch() - ImGui::GetStyle().ItemSpacing.y; }
    float visible_top() const { return list->Scroll.y; }
    float visible_bottom() const {
        return list->Scroll.y + list->InnerClipRect.GetHeight() - list->WindowPadding.y * 2;
    }
};

TEST(CommandSearchRows, TheCurrentRowIsScrolledJustIntoView) {
    SearchList f;
    EXPECT_EQ(f.list->Scroll.y, 0);
    f.current = 20;
    f.navigation = SearchNavigation::Down;
    f.frames(2);
    // Down leaves the row at the bottom edge: shown whole, the row before it
    // still shown.
    EXPECT_LE(f.bottom(20), f.visible_bottom() + 1);
    // Scrolling too far fails here: the row's bottom must lie within one pitch of the visible
    // edge.
    EXPECT_GT(f.bottom(20), f.visible_bottom() - f.pitch());
    f.current = 3;
    f.navigation = SearchNavigation::Up;
    f.frames(2);
    EXPECT_NEAR(f.visible_top(), f.top(3), f.pitch() / 2);
    // A row already in view does not scroll the list.
    const float scroll = f.list->Scroll.y;
    f.current = 4;
    f.navigation = SearchNavigation::Down;
    f.frames(2);
    EXPECT_EQ(f.list->Scroll.y, scroll);
}

TEST(CommandSearchRows, AClickMakesTheRowCurrentAndAcceptsIt) {
    SearchList f;
    const ImVec2 origin = f.list->Pos;
    // Aims 5 below the top of row 2; the list has not scrolled yet, so no scroll offset is
    // subtracted.
    f.click(ImVec2(origin.x + 50, origin.y + f.list->WindowPadding.y + f.top(2) + 5));
    EXPECT_EQ(f.current, 2u);
    EXPECT_TRUE(f.accept);
}

}  // namespace
}  // namespace calvix::ui::test
