// Where a new window opens, titles of window settings, and the list's order.
#include "ostrel-libs/window/list.h"

#include <gtest/gtest.h>

namespace ostrel::window {
namespace {

// A list whose only other window stands at (x, y) with a 1000 × 700 outer
// size (inner 990 × 670) on a monitor of the given size.
WindowList with_reference(float x, float y, std::optional<Size> monitor) {
    WindowList list;
    WindowListEntry& ref = list.add(11);
    ref.outer_known = true;
    ref.x = x;
    ref.y = y;
    ref.width = 1000;
    ref.height = 700;
    ViewportRecord& record = list.records[ref.key];
    record.inner = WindowRect{x + 5, y + 25, 990, 670};
    record.outer = WindowRect{x, y, 1000, 700};
    record.monitor_size = monitor;
    return list;
}

TEST(FirstPosition, CascadesWithinTheReferenceWindowsMonitorCell) {
    struct Case {
        const char* what;
        float x, y;
        std::optional<Size> monitor;
        std::optional<Size> inner;  // the new window's builder
        std::optional<Point> expected;
    };
    const std::vector<Case> cases = {
        {"fits: 28 right and below", 100, 50, Size{1920, 1080}, std::nullopt, Point{128, 78}},
        {"too wide: the monitor's left edge", 900, 50, Size{1920, 1080}, std::nullopt,
         Point{0, 78}},
        {"too tall: the monitor's top edge", 100, 360, Size{1920, 1080}, std::nullopt,
         Point{128, 0}},
        {"second monitor to the right", 2000, 100, Size{1920, 1080}, std::nullopt,
         Point{2028, 128}},
        {"builder's inner size plus the frame decides the fit", 100, 50, Size{1920, 1080},
         Size{1800, 600}, Point{0, 78}},
        {"no monitor size: the OS places it", 100, 50, std::nullopt, std::nullopt, std::nullopt},
        {"zero-width monitor: origin 0 on that axis", 100, 50, Size{0, 1080}, std::nullopt,
         Point{0, 78}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowList list = with_reference(c.x, c.y, c.monitor);
        WindowListEntry& fresh = list.add(12);
        ViewportBuilder builder;
        builder.inner_size = c.inner;
        EXPECT_EQ(first_position(list, fresh.key, builder), c.expected);
    }
}

TEST(FirstPosition, TakesTheMostRecentlyActiveWindowWithAKnownPosition) {
    WindowList list = with_reference(100, 50, Size{1920, 1080});
    WindowListEntry& unplaced = list.add(12);  // most recent, but no position yet
    (void)unplaced;
    WindowListEntry& fresh = list.add(13);
    EXPECT_EQ(first_position(list, fresh.key, {}), (Point{128, 78}));

    // A screen area replaces the monitor cell.
    list.screen_area = WindowRect{0, 0, 1100, 2000};
    EXPECT_EQ(first_position(list, fresh.key, {}), (Point{0, 78}));

    WindowList alone;
    EXPECT_EQ(first_position(alone, alone.add(1).key, {}), std::nullopt);
}

TEST(WindowSettings, TakeTheWindowsTitleOrTheEmptyOne) {
    ViewportBuilder base;
    base.title = "Tessary";
    base.app_id = "tessary";
    base.icon = std::make_shared<WindowIcon>();
    const std::unordered_map<std::uint64_t, std::string> titles = {{4, "Book1 \u2014 Edited"}};
    const ViewportBuilder titled = window_settings_for(base, titles, 4);
    EXPECT_EQ(titled.title, "Book1 \u2014 Edited");
    EXPECT_EQ(titled.app_id, "tessary");
    EXPECT_EQ(titled.icon.get(), base.icon.get());
    EXPECT_EQ(window_settings_for(base, titles, 5).title, "");
}

TEST(WindowListOrder, NewEntriesComeFirstAndKeysAreNeverReused) {
    WindowList list;
    const std::uint64_t a = list.add(1).key;
    const std::uint64_t b = list.add(2).key;
    EXPECT_NE(a, b);
    EXPECT_EQ(list.order, (std::vector<std::uint64_t>{b, a}));
    EXPECT_TRUE(list.bring_to_front(a));
    EXPECT_FALSE(list.bring_to_front(a));
    EXPECT_EQ(list.order, (std::vector<std::uint64_t>{a, b}));
    EXPECT_EQ(list.entry_for_window(2)->key, b);
    EXPECT_NE(viewport_id(a), viewport_id(b));
    WindowList other;
    EXPECT_GT(other.add(1).key, b);
}

// Two entries, b in front of a.
class WindowListFocus : public ::testing::Test {
  protected:
    WindowList list;
    const std::uint64_t a = list.add(1).key;
    const std::uint64_t b = list.add(2).key;
};

// The program activates window a, then window b, faster than the window
// system delivers the focus: a's focus, however late it arrives, must not
// take the front back from b; the user acting in a then does.
TEST_F(WindowListFocus, ALateFocusKeepsTheProgramsActivationUntilTheUserActs) {
    list.request_focus(a);
    list.request_focus(b);
    list.store_focus(a, true);
    EXPECT_EQ(list.order.front(), b);
    list.store_focus(a, false);
    list.store_focus(b, true);
    EXPECT_EQ(list.order.front(), b);
    list.store_focus(b, false);
    list.store_focus(a, true);
    EXPECT_EQ(list.order.front(), b);
    list.store_focus(a, true, true);
    EXPECT_EQ(list.order.front(), a);
    EXPECT_FALSE(list.activation_held);
    // With nothing held, the window that gains the focus comes first.
    list.store_focus(a, false);
    list.store_focus(b, true);
    EXPECT_EQ(list.order.front(), b);
}

// Keys or a click in a window are the user's choice even before its focus
// is reported, and a new window stops asking for the focus.
TEST_F(WindowListFocus, ActingInAnotherWindowEndsTheHold) {
    list.request_focus(b);
    list.focus_pending = b;
    list.store_focus(a, false, true);
    EXPECT_EQ(list.order.front(), a);
    EXPECT_FALSE(list.activation_held);
    EXPECT_FALSE(list.focus_pending);
}

// A new window asks for the focus frame after frame; once the program makes
// another window active, that window's focus must not be asked away again.
TEST_F(WindowListFocus, ALaterActivationEndsANewWindowsFocusRequests) {
    list.focus_pending = b;
    list.request_focus(b);
    EXPECT_EQ(list.focus_pending, b);
    list.request_focus(a);
    EXPECT_FALSE(list.focus_pending);
    EXPECT_EQ(list.activation_held, a);
}

TEST_F(WindowListFocus, AClosedWindowsActivationHoldsNothing) {
    list.add(3);
    list.request_focus(b);
    std::erase_if(list.entries, [&](const WindowListEntry& e) { return e.key == b; });
    std::erase(list.order, b);
    list.store_focus(a, true);
    EXPECT_EQ(list.order.front(), a);
}

}  // namespace
}  // namespace ostrel::window
