// The shared widgets of the bars: the icon and small buttons sense clicks
// on their own rectangles only, small buttons size themselves from their
// label and arrow, and the frame's navigation keys can be read and removed.
#include <gtest/gtest.h>

#include "bar_fixture.h"
#include "ui/app_state/reference_highlights.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/frame_keys.h"

namespace calvix::ui::test {
namespace {

// Widgets are drawn through BarFixture: a test sets its draw callback, runs one frame so the
// responses hold real rectangles, then sends pointer input at them. The callbacks add each frame's
// response flags to counters, so a click reported twice or in the wrong frame shows up in the
// totals. The key tests need no drawing; they write straight into a toolkit::Context's event list
// and check what the key functions report and what they leave behind. The highlight test sorts
// plain vectors.
TEST(IconButton, ClicksCountOnlyOnItsOwnRectangleAndOnlyWithThePrimaryButton) {
    BarFixture f;
    Response a, b;
    int clicks_a = 0, clicks_b = 0, secondary_a = 0;
    // Runs again for every frame, so a and b hold only the latest responses while the counters
    // keep the sum over all frames.
    f.draw = [&] {
        a = icon_button(f.context, Icon::Close, theme::Color{}, "First", 28, 26);
        // Zero spacing makes the two rectangles touch: b starts 28 px to the right of a's left
        // edge, so a hit area that is too wide would reach into its neighbour.
        ImGui::SameLine(0, 0);
        b = icon_button(f.context, Icon::Plus, theme::Color{}, "Second", 20, 20);
        clicks_a += a.clicked;
        clicks_b += b.clicked;
        secondary_a += a.secondary_clicked;
    };
    // The clicks below aim at the rectangles in a and b, which are filled in only once a frame has
    // been drawn.
    f.frame();
    EXPECT_FLOAT_EQ(a.width(), 28);
    EXPECT_FLOAT_EQ(a.height(), 26);
    EXPECT_FLOAT_EQ(b.min.x, a.max.x);
    f.click(a);
    EXPECT_EQ(clicks_a, 1);
    EXPECT_EQ(clicks_b, 0);
    f.click(b);
    EXPECT_EQ(clicks_b, 1);
    f.click(a, PointerButton::Secondary);
    EXPECT_EQ(clicks_a, 1);
    EXPECT_EQ(secondary_a, 1);
    // A press on the button released elsewhere is no click.
    f.settle({PointerMoved{a.center().x, a.center().y},
              PointerButtonEvent{a.center().x, a.center().y, PointerButton::Primary, true, {}},
              PointerMoved{400, 400},
              PointerButtonEvent{400, 400, PointerButton::Primary, false, {}}});
    EXPECT_EQ(clicks_a, 1);
}

// Two quick clicks must give two clicks and one double click, never a double click in place of the
// second click. The separate counter catches a frame that reports a double click alone, which the
// totals would not reveal.
TEST(Interact, ADoubleClickIsReportedWithTheClickThatEndsIt) {
    BarFixture f;
    Response r;
    int clicks = 0, doubles = 0, doubles_without_click = 0;
    f.draw = [&] {
        r = interact("target", ImVec2(40, 20));
        clicks += r.clicked;
        doubles += r.double_clicked;
        doubles_without_click += r.double_clicked && !r.clicked;
    };
    f.frame();
    f.double_click(r.center());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(doubles, 1);
    // The gaps keep the next two clicks from pairing with an earlier one: clicks go from 2 to 4
    // while doubles stays at 1.
    f.frames_apart();
    f.click(r);
    f.frames_apart();
    f.click(r);
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(doubles_without_click, 0);
}

// One target gets a short and a long drag, and the totals are checked at the end: the short one
// accounts for the single click, the long one for the single start and stop.
TEST(Interact, ADragReportsItsStartAndStopAndNoClick) {
    BarFixture f;
    Response r;
    int clicks = 0, starts = 0, stops = 0;
    f.draw = [&] {
        r = interact("target", ImVec2(40, 20), Sense::ClickAndDrag);
        clicks += r.clicked;
        starts += r.drag_started;
        stops += r.drag_stopped;
    };
    f.frame();
    const ImVec2 c = r.center();
    f.drag(c, ImVec2(c.x + 5, c.y));
    // The centre is 20 px from the right edge of the 40 px target, so this release lands 40 px
    // outside it. The stop is still reported there, and no click is.
    f.drag(c, ImVec2(c.x + 60, c.y));
    EXPECT_EQ(clicks, 1);  // the 5-px move stays under the drag threshold
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
}

// Without a label the widths are fixed: 24 px bare, and 24 + 12 = 36 px with the arrow. A label's
// width depends on the font, so for labelled buttons only a lower bound and the same 12 px
// difference are checked.
TEST(SmallButton, WidthFollowsLabelAndArrow) {
    BarFixture f;
    Response bare, arrow_only, labelled, labelled_arrow;
    f.draw = [&] {
        bare = small_button(f.context, Icon::Share, "", "Tip", false);
        arrow_only = small_button(f.context, Icon::Share, "", "Tip 2", true);
        labelled = small_button(f.context, Icon::Share, "Share", "Tip 3", false);
        labelled_arrow = small_button(f.context, Icon::Share, "Share", "Tip 4", true);
    };
    f.frame();
    EXPECT_FLOAT_EQ(bare.width(), 24);
    EXPECT_FLOAT_EQ(bare.height(), 23);
    EXPECT_FLOAT_EQ(arrow_only.width(), 36);
    EXPECT_GT(labelled.width(), 30);
    EXPECT_FLOAT_EQ(labelled_arrow.width(), labelled.width() + 12);
}

// Builds a key-down event. The third field is what tells it from a release such as enter_release
// below, which has false there.
toolkit::KeyEvent press(Key k, Modifiers mods = {}, bool repeat = false) {
    return toolkit::KeyEvent{k, std::nullopt, true, repeat, mods};
}

// Eleven events go in and eight stay. Shift+Left, the auto-repeated Down and Ctrl+Enter are
// removed, so neither modifiers nor repeats exempt a navigation press.
TEST(FrameKeys, NavigationPressesAreRemovedAndEverythingElseStaysInOrder) {
    toolkit::Context context;
    context.begin_frame({});
    // A reference to the context's own list, so what the consume functions remove is visible here
    // without fetching it again.
    auto& events = context.events();
    const toolkit::KeyEvent enter_release{Key::Enter, std::nullopt, false, false, {}};
    events = {press(Key::ArrowLeft, Modifiers{.shift = true}),
              press(Key::ArrowDown, {}, true),
              enter_release,
              press(Key::Escape),
              toolkit::TextEvent{"a"},
              press(Key::Tab),
              press(Key::Home),
              press(Key::End),
              press(Key::PageUp),
              press(Key::PageDown),
              press(Key::Enter, Modifiers{.ctrl = true})};
    // Enter is reported because of the Ctrl+Enter press at the end of the list; the earlier Enter
    // event is a release and does not count.
    EXPECT_EQ(
        navigation_keys_pressed(context),
        (NavigationKeys{.left = true, .right = false, .up = false, .down = true, .enter = true}));
    consume_navigation_keys(context);
    const std::vector<InputEvent> expected = {
        enter_release,    press(Key::Escape), toolkit::TextEvent{"a"}, press(Key::Tab),
        press(Key::Home), press(Key::End),    press(Key::PageUp),      press(Key::PageDown)};
    EXPECT_EQ(events, expected);
    // Nothing to remove: the list stays as it is.
    consume_navigation_keys(context);
    EXPECT_EQ(events, expected);
    context.end_frame();
}

// Differs from consume_navigation_keys, which also takes Ctrl+Enter: here the Shift and Alt
// presses go, while Ctrl+Enter and A stay, leaving two of the four events.
TEST(FrameKeys, EnterIsConsumedOnlyWithoutCtrlOrCommand) {
    toolkit::Context context;
    context.begin_frame({});
    auto& events = context.events();
    events = {press(Key::Enter, Modifiers{.ctrl = true}),
              press(Key::Enter, Modifiers{.shift = true}),
              press(Key::Enter, Modifiers{.alt = true}), press(Key::A)};
    EXPECT_TRUE(enter_pressed(context));
    // Asking with enter_pressed must leave the list whole, so that a later reader still finds the
    // key.
    EXPECT_EQ(events.size(), 4u);
    EXPECT_TRUE(consume_enter(context));
    // An assertion that ends the test, because the next line indexes the list.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], InputEvent(press(Key::Enter, Modifiers{.ctrl = true})));
    // Ctrl+Enter is still in the list, yet the answer is false: the result tells whether something
    // was removed, not whether Enter was pressed.
    EXPECT_FALSE(consume_enter(context));
    // An auto-repeat gives two presses in one frame: both go.
    events = {press(Key::Enter), toolkit::TextEvent{"x"}, press(Key::Enter, {}, true)};
    EXPECT_TRUE(consume_enter(context));
    EXPECT_EQ(events, (std::vector<InputEvent>{toolkit::TextEvent{"x"}}));
    events.clear();
    EXPECT_FALSE(enter_pressed(context));
    context.end_frame();
}

// The first key seen for an area counts as a change. The last call shows that the keys are kept
// apart: storing 8 for the other area did not disturb the 8 remembered for this one.
TEST(FrameKeys, RevealChangesOncePerNewKeyAndPerArea) {
    toolkit::Context context;
    const toolkit::Id area = toolkit::id_of("sheet_tabs"), other = toolkit::id_of("other");
    EXPECT_TRUE(reveal_changed(context, area, 7));
    EXPECT_FALSE(reveal_changed(context, area, 7));
    EXPECT_TRUE(reveal_changed(context, area, 8));
    EXPECT_TRUE(reveal_changed(context, other, 8));
    EXPECT_FALSE(reveal_changed(context, area, 8));
}

// The end is compared before the colour, so {5, 7, 3} precedes {5, 9, 2} despite its higher
// colour; the colour decides only between the two {0, 4} spans.
TEST(ReferenceHighlights, SortByStartThenEndThenColour) {
    std::vector<ReferenceHighlight> spans = {{5, 9, 2}, {0, 4, 1}, {5, 7, 3}, {0, 4, 0}};
    sort_reference_highlights(spans);
    EXPECT_EQ(spans, (std::vector<ReferenceHighlight>{{0, 4, 0}, {0, 4, 1}, {5, 7, 3}, {5, 9, 2}}));
    // The single span ends before it starts, and must come back unchanged: sorting does not swap
    // or drop such spans.
    std::vector<ReferenceHighlight> none, one = {{3, 1, 9}};
    sort_reference_highlights(none);
    sort_reference_highlights(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, (std::vector<ReferenceHighlight>{{3, 1, 9}}));
}

}  // namespace
}  // namespace calvix::ui::test
