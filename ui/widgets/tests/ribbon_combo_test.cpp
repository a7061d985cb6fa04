// The ribbon's combo control: the filter's match, the highlight's clamp and
// wrap, and the popup driven frame by frame (opening on the current item, the
// keys, picks, a click into the filter field).
#include "ui/widgets/ribbon_combo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/widgets/tests/widget_frame.h"

namespace calvix::ui {
namespace {

using test::WidgetFrame;

std::vector<RibbonComboItem> items_of(const std::vector<std::string>& labels) {
    std::vector<RibbonComboItem> items;
    for (const std::string& l : labels) items.push_back(RibbonComboItem{l, 0, l});
    return items;
}

TEST(RibbonComboMatches, CaseInsensitiveAnywhereInTheLabel) {
    const std::vector<std::string> labels{"Alpha", "Beta", "Data 2024", "Gamma", "Über alles"};
    const auto items = items_of(labels);
    struct Case {
        std::string filter;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {"", {0, 1, 2, 3, 4}}, {"dat", {2}},
        {"DAT", {2}},          {"a 2", {2}},  // inside the label, not only at its start
        {"ma", {3}},           {"a", {0, 1, 2, 3, 4}},
        {"üb", {4}},           {"zzz", {}},
    };
    std::vector<std::int32_t> out;
    for (const Case& c : cases) {
        ribbon_combo_matches(items, c.filter, out);
        EXPECT_EQ(out, c.expected) << c.filter;
    }
}

TEST(RibbonComboMove, ClampsIntoTheShownRowsAndWraps) {
    struct Case {
        std::int32_t position, n;
        int downs, ups;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0, 4, 0, 1, 3},                    // Up on the first row: the last
        {3, 4, 1, 0, 0},                    // Down on the last row: the first
        {1, 4, 1, 0, 2},  {9, 3, 0, 0, 2},  // a list that shrank: clamped to its last row
        {-2, 3, 0, 0, 0}, {9, 3, 1, 0, 0},  // clamped first, then moved
        {2, 0, 1, 1, 2},                    // nothing shown: unchanged
        {0, 4, 0, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ribbon_combo_move(c.position, c.n, c.downs, c.ups), c.expected)
            << c.position << " of " << c.n;
}

// A field with the navigator's sheets under it; the field sits high on the
// screen so the popup opens below it.
struct Navigator {
    WidgetFrame f;
    std::vector<std::string> values{"0", "1", "2", "3", "1"};
    std::vector<std::string> labels{"Alpha", "Beta", "Data 2024", "Gamma", "Beta again"};
    std::string current = "1";
    std::optional<ostrel::ui::PopupRect> anchor;
    bool with_filter = true;
    std::vector<std::string> picks;
    Response field;

    Navigator() {
        f.draw = [this] {
            ImGui::SetCursorScreenPos(ImVec2(40, 40));
            field = interact("nav_field", ImVec2(120, 24));
            std::vector<RibbonComboItem> items;
            for (std::size_t i = 0; i < values.size(); ++i)
                items.push_back(RibbonComboItem{values[i], 0, labels[i]});
            RibbonComboOptions options;
            options.anchor = anchor;
            options.with_filter = with_filter;
            if (auto picked =
                    ribbon_combo(f.context, field, "sheet_navigator", current, items, options))
                picks.push_back(*picked);
        };
        f.frame();
    }
    RibbonComboState state() const {
        return f.context.memory()
            .get<RibbonComboState>(ribbon_combo_state_id(field.id, "sheet_navigator"))
            .value_or(RibbonComboState{});
    }
    bool open() const { return ostrel::ui::combo_popup_open(ostrel::ui::combo_popup_id(field.id)); }
    void open_it() {
        f.click(field.center());
        f.frame();
    }
};

TEST(RibbonCombo, OpensOnTheFirstCurrentItemAndPicksWithEnter) {
    Navigator n;
    n.open_it();
    ASSERT_TRUE(n.open());
    EXPECT_EQ(n.state().highlighted, 1);  // the first of the two values "1"
    n.f.press(test::Key::ArrowDown);
    n.f.press(test::Key::Enter);
    EXPECT_EQ(n.picks, std::vector<std::string>{"2"});
    EXPECT_FALSE(n.open());
}

TEST(RibbonCombo, TypedFilterNarrowsTheListAndTheKeysWrapInsideIt) {
    Navigator n;
    n.open_it();
    n.f.type("dat");
    EXPECT_EQ(n.state().filter, "dat");
    n.f.press(test::Key::Enter);
    EXPECT_EQ(n.picks, std::vector<std::string>{"2"});

    // Reopened: the filter is cleared; Up from Beta is Alpha, again wraps.
    n.open_it();
    EXPECT_EQ(n.state().filter, "");
    n.f.press(test::Key::ArrowUp);
    n.f.press(test::Key::ArrowUp);
    n.f.press(test::Key::Enter);
    EXPECT_EQ(n.picks.back(), "1");  // the last row, "Beta again"
}

TEST(RibbonCombo, AFilterMatchingNothingPicksNothingOnEnter) {
    Navigator n;
    n.open_it();
    n.f.type("zzz");
    n.f.frame();
    // The empty list's scroll area shrinks to nothing.
    ImGuiWindow* list = nullptr;
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if ((w->Flags & ImGuiWindowFlags_ChildWindow) && w->ParentWindow &&
            (w->ParentWindow->Flags & ImGuiWindowFlags_Popup) && w->Active)
            list = w;
    ASSERT_NE(list, nullptr);
    EXPECT_LE(list->Size.y, 1.0f);
    n.f.press(test::Key::ArrowDown);
    n.f.press(test::Key::Enter);
    EXPECT_TRUE(n.picks.empty());
    EXPECT_TRUE(n.open());
    // Shrinking the list keeps the highlight inside it.
    n.f.press(test::Key::Escape);
    EXPECT_FALSE(n.open());
    n.current = "3";
    n.open_it();
    EXPECT_EQ(n.state().highlighted, 3);
    n.f.type("beta");
    n.f.press(test::Key::Enter);
    EXPECT_EQ(n.picks, std::vector<std::string>{"1"});
}

TEST(RibbonCombo, AClickIntoTheFilterFieldClosesItAndARowClickPicks) {
    Navigator n;
    n.open_it();
    ImGuiWindow* popup = nullptr;
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if ((w->Flags & ImGuiWindowFlags_Popup) && w->Active) popup = w;
    ASSERT_NE(popup, nullptr);
    const ImVec2 filter_field(popup->Pos.x + 30,
                              popup->Pos.y + ImGui::GetStyle().WindowPadding.y + 6);
    n.f.click(filter_field);
    n.f.frame();
    EXPECT_FALSE(n.open()) << "a click inside closes it like any other";
    EXPECT_TRUE(n.picks.empty());
    // Opened again, the field has the keyboard without a click.
    n.open_it();
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if ((w->Flags & ImGuiWindowFlags_Popup) && w->Active) popup = w;
    n.f.type("gam");
    EXPECT_EQ(n.state().filter, "gam");
    // The one row left is the list's first.
    ImGuiWindow* list = nullptr;
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->ParentWindow == popup && (w->Flags & ImGuiWindowFlags_ChildWindow) && w->Active)
            list = w;
    ASSERT_NE(list, nullptr);
    n.f.click(ImVec2(list->Pos.x + 20, list->Pos.y + 10));
    EXPECT_EQ(n.picks, std::vector<std::string>{"3"});
    EXPECT_FALSE(n.open());
}

TEST(RibbonCombo, RowsAre220WideOr12NarrowerThanTheAnchor) {
    WidgetFrame f;
    f.frame();
    f.context.make_current();
    EXPECT_FLOAT_EQ(ribbon_combo_sizes(std::nullopt, true).row_width, 220);
    const ostrel::ui::PopupRect anchor{ImVec2(10, 10), ImVec2(110, 30)};
    EXPECT_FLOAT_EQ(ribbon_combo_sizes(anchor, false).row_width, 88);
    // The filter field adds its own height to the popup's greatest height.
    EXPECT_GT(ribbon_combo_sizes(std::nullopt, true).max_height,
              ribbon_combo_sizes(std::nullopt, false).max_height + ImGui::GetFrameHeight());
}

TEST(RibbonCombo, WithoutAFilterTheKeysStillMoveAndPick) {
    Navigator n;
    n.with_filter = false;
    n.current = "0";
    n.open_it();
    n.f.press(test::Key::ArrowUp);
    n.f.press(test::Key::Enter);
    EXPECT_EQ(n.picks, std::vector<std::string>{"1"});  // wrapped to the last row
}

}  // namespace
}  // namespace calvix::ui
