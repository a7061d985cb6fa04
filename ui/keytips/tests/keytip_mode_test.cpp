// Keytip mode fed event lists headless: what it takes out of the input,
// what it leaves, and the actions the letters reach.
#include "ui/keytips/keytip_mode.h"

#include <gtest/gtest.h>

namespace calvix::ui::keytips {
namespace {

using toolkit::InputEvent;
using toolkit::Key;
using toolkit::KeyEvent;
using toolkit::Modifiers;

// Counts on the function keys being consecutive in Key: F1 plus 9 is F10.
constexpr Key kF10 = static_cast<Key>(static_cast<int>(Key::F1) + 9);

// The two flags after the empty optional are pressed and repeat: a first press is true, false, a
// release false, false, and a repeat of a held key true, true.
KeyEvent down(Key k, Modifiers m = {}) {
    return KeyEvent{k, std::nullopt, true, false, m};
}
KeyEvent up(Key k, Modifiers m = {}) {
    return KeyEvent{k, std::nullopt, false, false, m};
}
KeyEvent again(Key k) {
    return KeyEvent{k, std::nullopt, true, true, {}};
}
Modifiers alt() {
    Modifiers m;
    m.alt = true;
    return m;
}
Modifiers ctrl() {
    Modifiers m;
    m.ctrl = m.command = true;
    return m;
}
toolkit::TextEvent text(std::string t) {
    return toolkit::TextEvent{std::move(t)};
}

// Plays the part of the input loop over several frames. The state and the requests carry over from
// one feed to the next, while the list of events left is replaced each time, so it shows only what
// the latest feed let through.
struct Feed {
    KeytipState state;
    std::vector<KeytipRequest> requests;
    std::vector<InputEvent> left;
    void feed(std::vector<InputEvent> events) {
        left = std::move(events);
        // The filter edits the list in place, removing the events it takes, and returns the
        // requests the letters reached. The last argument says that keytip mode is allowed.
        auto r = keytip_input_filter(state, left, true);
        requests.insert(requests.end(), r.begin(), r.end());
    }
};

TEST(KeytipMode, AnAltTapTogglesTheModeAndTakesItsEvents) {
    Feed run;
    // The press carries the Alt modifier and the release does not, since the key is already up by
    // then.
    run.feed({down(Key::LeftAlt, alt()), up(Key::LeftAlt)});
    // The typed keys are optional: an empty string means the mode is on with nothing typed, and no
    // value means it is off. This check therefore fails if the mode did not start.
    EXPECT_EQ(run.state.typed, "");
    EXPECT_TRUE(run.left.empty());
    run.feed({down(Key::LeftAlt, alt()), up(Key::LeftAlt)});
    EXPECT_FALSE(run.state.on());
    EXPECT_TRUE(run.left.empty());
}

TEST(KeytipMode, AltThenShiftThenAltReleaseLeavesTheModeOff) {
    Feed run;
    Modifiers alt_shift = alt();
    alt_shift.shift = true;
    // Shift going down while Alt is held makes it a chord, not a tap, so the Alt release must not
    // turn the mode on.
    run.feed({down(Key::LeftAlt, alt()), down(Key::LeftShift, alt_shift), up(Key::LeftAlt)});
    EXPECT_FALSE(run.state.on());
}

TEST(KeytipMode, ATabLetterSelectsTheTabAndKeepsTheModeOnWithEverythingTakenOut) {
    // The typed character before or after its key, with other events between.
    const std::vector<std::vector<InputEvent>> orders = {
        {down(Key::H), text("h"), up(Key::H)},
        {text("h"), down(Key::H), up(Key::H)},
        {down(Key::H), up(Key::H), text("h")},
    };
    // A letter arrives both as a key and as text, in no fixed order. It must count once, giving
    // one request and "H" rather than "HH", and its text must not leak into the interface.
    for (const auto& order : orders) {
        Feed run;
        run.feed({down(kF10), up(kF10)});
        run.feed(order);
        EXPECT_EQ(run.requests, (std::vector<KeytipRequest>{{0, "Home", ""}}));
        EXPECT_EQ(run.state.typed, "H");
        EXPECT_TRUE(run.left.empty());
    }
}

TEST(KeytipMode, SequencesReachTheirActions) {
    struct Case {
        std::vector<Key> keys;
        std::vector<KeytipRequest> requests;
        // The keys still typed at the end, or no value when the sequence finished and ended the
        // mode.
        std::optional<std::string> typed;
    };
    // H, F, I, D runs like this: H selects Home at once, "HF" and "HFI" are only prefixes and ask
    // for nothing, and "HFID" asks for the fill and ends the mode. A letter that leads nowhere is
    // dropped without losing the keys before it, so H, Z, F, I, D ends the same way. J alone
    // selects no tab but waits for a second letter.
    const std::vector<Case> cases = {
        {{Key::J}, {}, "J"},
        {{Key::J, Key::I}, {{0, "Draw", ""}}, std::nullopt},
        {{Key::N}, {{0, "Insert", ""}}, "N"},
        {{Key::E}, {{0, "Home", ""}}, "E"},
        {{Key::H, Key::Z}, {{0, "Home", ""}}, "H"},  // Z leads nowhere
        {{Key::H, Key::F, Key::I, Key::D},
         {{0, "Home", ""}, {1, "edit.fillDown", ""}},
         std::nullopt},
        {{Key::H, Key::Z, Key::F, Key::I, Key::D},
         {{0, "Home", ""}, {1, "edit.fillDown", ""}},
         std::nullopt},
        {{Key::H, Key::B, Key::A},
         {{0, "Home", ""}, {2, "home.borders", R"({"preset":"all"})"}},
         std::nullopt},
        {{Key::H, Key::F, Key::F}, {{0, "Home", ""}, {6, "home.fontName", ""}}, std::nullopt},
        // A dialog's sequence carries the dialog's id, with its arguments.
        {{Key::H, Key::F, Key::D, Key::F},
         {{0, "Home", ""}, {3, "find", "", DialogId::Find}},
         std::nullopt},
        {{Key::H, Key::B, Key::M},
         {{0, "Home", ""}, {4, "formatCells", R"({"tab":"Border"})", DialogId::FormatCells}},
         std::nullopt},
        {{Key::Q}, {{5, "ui.search", ""}}, std::nullopt},
        {{Key::H, Key::Num1}, {{0, "Home", ""}, {1, "home.bold", ""}}, std::nullopt},
    };
    for (const Case& c : cases) {
        Feed run;
        run.feed({down(kF10), up(kF10)});
        std::vector<InputEvent> events;
        for (const Key k : c.keys) {
            events.push_back(down(k));
            events.push_back(up(k));
        }
        // All the keys of a case go in as one list, so the filter must carry the typed keys from
        // event to event within a single call.
        run.feed(events);
        EXPECT_EQ(run.requests, c.requests) << c.keys.size();
        EXPECT_EQ(run.state.typed, c.typed) << c.keys.size();
        EXPECT_TRUE(run.left.empty());
    }
}

TEST(KeytipMode, EscapeStepsBackThenEndsTheMode) {
    Feed run;
    run.feed({down(kF10), up(kF10), down(Key::H), up(Key::H)});
    // Each Escape undoes one level: "H" goes back to nothing typed with the mode still on, and the
    // next one turns it off. Both are taken, so neither also reaches the interface.
    run.feed({down(Key::Escape), up(Key::Escape)});
    EXPECT_EQ(run.state.typed, "");
    run.feed({down(Key::Escape), up(Key::Escape)});
    EXPECT_FALSE(run.state.on());
    EXPECT_TRUE(run.left.empty());
    // A letter after that reaches the interface as usual.
    run.requests.clear();
    // With the mode off, the press, the text and the release all stay, hence three events.
    run.feed({down(Key::N), text("n"), up(Key::N)});
    EXPECT_TRUE(run.requests.empty());
    EXPECT_EQ(run.left.size(), 3u);
}

TEST(KeytipMode, RepeatsOfATakenKeyAreTakenWithoutEffect) {
    Feed run;
    // A held J comes as a press, two repeats and a release. The repeats must be removed as well,
    // or they would reach the interface as keys of their own.
    run.feed({down(kF10), up(kF10), down(Key::J), again(Key::J), again(Key::J), up(Key::J)});
    EXPECT_EQ(run.state.typed, "J");
    EXPECT_TRUE(run.left.empty());
}

TEST(KeytipMode, PointerWheelPasteAndCtrlEndTheModeAndStayInTheInput) {
    // The last case pairs Ctrl+C with the copy event it brings; both must survive, so that the
    // copy still happens.
    const std::vector<std::vector<InputEvent>> enders = {
        {toolkit::PointerButtonEvent{10, 10, toolkit::PointerButton::Primary, true, {}}},
        {toolkit::WheelEvent{0, 1, {}}},
        {toolkit::PasteEvent{"x"}},
        {down(Key::C, ctrl()), toolkit::CopyEvent{}},
    };
    for (const auto& ender : enders) {
        Feed run;
        run.feed({down(kF10), up(kF10), down(Key::H), up(Key::H)});
        run.feed(ender);
        EXPECT_FALSE(run.state.on());
        // The list holds only the latest feed, so equal sizes mean that none of the ending events
        // was taken.
        EXPECT_EQ(run.left.size(), ender.size());
    }
}

TEST(KeytipMode, AltWithALetterThatLeadsNowhereStaysInTheInput) {
    Feed run;
    run.feed({down(Key::LeftAlt, alt()), down(Key::Z, alt()), text("z"), up(Key::Z, alt()),
              up(Key::LeftAlt)});
    EXPECT_FALSE(run.state.on());
    // The Alt press is the mode's; the chord, its text and the Alt release
    // go on.
    EXPECT_EQ(run.left.size(), 4u);
    // Alt with a keytip letter turns the mode on at once.
    Feed direct;
    // The letter is pressed while Alt is still down, so the mode starts without a finished tap.
    // The Alt release that follows must not count as one, or it would switch the mode off again
    // and lose the "H".
    direct.feed(
        {down(Key::LeftAlt, alt()), down(Key::H, alt()), up(Key::H, alt()), up(Key::LeftAlt)});
    EXPECT_EQ(direct.requests, (std::vector<KeytipRequest>{{0, "Home", ""}}));
    EXPECT_EQ(direct.state.typed, "H");
}

TEST(KeytipMode, ShiftF10WhileOffAndEverythingWhenDisabledAreLeftAlone) {
    Feed run;
    Modifiers shift;
    shift.shift = true;
    run.feed({down(kF10, shift), up(kF10, shift)});
    EXPECT_FALSE(run.state.on());
    EXPECT_EQ(run.left.size(), 2u);
    KeytipState on;
    // Sets the typed keys directly, which puts the mode on without any events.
    on.typed = "H";
    std::vector<InputEvent> events = {down(Key::F), up(Key::F)};
    // Passing false ends a running mode and asks for nothing, and F, which would otherwise
    // continue the sequence, stays in the input.
    EXPECT_TRUE(keytip_input_filter(on, events, false).empty());
    EXPECT_FALSE(on.on());
    EXPECT_EQ(events.size(), 2u);
}

TEST(KeytipMode, TheKeptEventsKeepTheirOrder) {
    Feed run;
    run.feed({down(kF10), up(kF10)});
    // The press and release of H are taken from between the pointer moves, so the x values 1, 3
    // and 5 show that the gaps close without reordering.
    run.feed({toolkit::PointerMoved{1, 2}, down(Key::H), toolkit::PointerMoved{3, 4}, up(Key::H),
              toolkit::PointerMoved{5, 6}});
    // Asserted first because the lines below index into the list.
    ASSERT_EQ(run.left.size(), 3u);
    EXPECT_EQ(std::get<toolkit::PointerMoved>(run.left[0]).x, 1);
    EXPECT_EQ(std::get<toolkit::PointerMoved>(run.left[1]).x, 3);
    EXPECT_EQ(std::get<toolkit::PointerMoved>(run.left[2]).x, 5);
}

}  // namespace
}  // namespace calvix::ui::keytips
