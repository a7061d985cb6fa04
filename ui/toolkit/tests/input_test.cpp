// The input step: transitions fed one per frame so that presses and
// releases delivered together still register, and the frame's event list.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>

#include "ui/toolkit/context.h"
#include "ui/toolkit/screenshot.h"

namespace calvix::ui::toolkit {
namespace {

// A headless context with one 80 × 30 button at (10, 10) in a window at the
// origin; frames advance a fixed 1/60 s.
struct ButtonFixture {
    Context context{400, 300};
    double time = 0;
    double step = 1.0 / 60.0;
    int clicks = 0;
    int double_clicks = 0;

    void frame(std::vector<InputEvent> events = {}) {
        RawInput input;
        time += step;
        input.time = time;
        input.events = std::move(events);
        context.begin_frame(std::move(input));
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(200, 100));
        ImGui::Begin("test", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::SetCursorPos(ImVec2(10, 10));
        if (ImGui::Button("B", ImVec2(80, 30))) ++clicks;
        if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0)) ++double_clicks;
        ImGui::End();
        context.end_frame();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
};

PointerButtonEvent button(float x, float y, bool pressed) {
    return PointerButtonEvent{x, y, PointerButton::Primary, pressed, {}};
}

TEST(ToolkitInput, PressAndReleaseInOneDeliveryClickOnce) {
    ButtonFixture f;
    f.frame();
    f.frame({PointerMoved{40, 25}, button(40, 25, true), button(40, 25, false)});
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(f.context.pending_input(), 1u);
    f.frames(3);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.double_clicks, 0);
    EXPECT_EQ(f.context.pending_input(), 0u);
}

TEST(ToolkitInput, DoubleClickInOneDeliveryRegisters) {
    ButtonFixture f;
    f.frame();
    f.frame({PointerMoved{40, 25}, button(40, 25, true), button(40, 25, false),
             button(40, 25, true), button(40, 25, false)});
    f.frames(8);
    EXPECT_EQ(f.double_clicks, 1);
    EXPECT_EQ(f.clicks, 2);
}

// A press stamped with when it can have happened.
PointerButtonEvent press_at(double earliest, double latest) {
    PointerButtonEvent e = button(40, 25, true);
    e.when = EventTime{earliest, latest};
    return e;
}

// Presses of a double click that waited behind slow frames: fed one a
// frame, they reach Dear ImGui 0.4 s apart in its time, but their stamps
// say they came together, so the second is a double click.
TEST(ToolkitInput, StampedClicksCountByWhenTheyHappenedNotBySlowFrames) {
    ButtonFixture f;
    f.step = 0.4;
    f.frame();
    f.frame({PointerMoved{40, 25}, press_at(1.00, 1.00), button(40, 25, false),
             press_at(1.00, 1.45), button(40, 25, false)});
    f.frames(8);
    EXPECT_EQ(f.clicks, 2);
    EXPECT_EQ(f.double_clicks, 1);
}

// Two presses whose stamps lie further apart than the double click's time
// are two single clicks, however fast the frames that took them.
TEST(ToolkitInput, StampedClicksTooFarApartAreTwoSingleClicks) {
    ButtonFixture f;
    f.frame();
    f.frame({PointerMoved{40, 25}, press_at(1.00, 1.01), button(40, 25, false),
             press_at(1.50, 1.51), button(40, 25, false)});
    f.frames(8);
    EXPECT_EQ(f.clicks, 2);
    EXPECT_EQ(f.double_clicks, 0);
}

// A frame that took input asks for one more, where what the input changed
// settles before the next press; a frame without input asks for none.
TEST(ToolkitInput, AFrameThatTookInputAsksForOneMore) {
    ButtonFixture f;
    f.frame();
    f.frame();
    EXPECT_FALSE(f.context.repaint().take_due(1e12));
    f.frame({PointerMoved{40, 25}});
    EXPECT_TRUE(f.context.repaint().take_due(1e12));
    f.frame();
    EXPECT_FALSE(f.context.repaint().take_due(1e12));
}

// A window the toolkit lays out unseen (a new one that fits its contents,
// one hidden for a frame to be measured, as the dialogs' shared window is
// when another dialog takes it) shows only in the next frame: the frame
// asks for it, input or not, and asks no more once the window is seen.
TEST(ToolkitContext, AWindowLaidOutUnseenAsksForTheFrameThatShowsIt) {
    Context context{400, 300};
    double time = 0;
    const auto frame = [&](const std::function<void()>& body) {
        RawInput input;
        input.time = time += 1.0 / 60.0;
        context.begin_frame(std::move(input));
        body();
        context.end_frame();
        return context.repaint().take_due(1e12);
    };
    bool shown = false;
    const auto fitted = [&](int hidden_frames) {
        return [&, hidden_frames] {
            if (ImGuiWindow* w = ImGui::FindWindowByName("fitted"); w && hidden_frames)
                w->HiddenFramesCannotSkipItems = hidden_frames;
            ImGui::Begin("fitted", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
            ImGui::TextUnformatted("Scenario Manager");
            shown = !ImGui::GetCurrentWindow()->Hidden;
            ImGui::End();
        };
    };
    struct Step {
        const char* what;
        int hide;  // frames to hide the window for before it begins
        bool shown, asks;
    };
    const Step steps[] = {
        {"first seen: laid out unseen", 0, false, true},
        {"shown", 0, true, false},
        {"still shown", 0, true, false},
        {"measured again", 2, false, true},
        {"shown again", 0, true, false},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(frame(fitted(s.hide)), s.asks) << s.what;
        EXPECT_EQ(shown, s.shown) << s.what;
    }
    // A window that goes away with the frame asks for nothing.
    EXPECT_FALSE(frame([] {}));
}

// A button's change from the window system is followed by a frame that
// takes no transition, so that what the click changed settles before the
// next one; keys typed behind a key are not held back that way.
TEST(ToolkitInput, AStampedButtonsChangeIsFollowedByAFrameWithoutAnother) {
    ButtonFixture f;
    f.frame();
    PointerButtonEvent release = button(40, 25, false);
    release.when = EventTime{1.0, 1.0};
    f.frame({PointerMoved{40, 25}, press_at(1.0, 1.0), release});
    EXPECT_EQ(f.context.pending_input(), 1u);
    f.frame();
    EXPECT_EQ(f.context.pending_input(), 1u);
    f.frame();
    EXPECT_EQ(f.context.pending_input(), 0u);
    EXPECT_EQ(f.clicks, 1);
    f.frame();

    KeyEvent down{Key::A, Key::A, true, false, {}};
    KeyEvent up{Key::A, Key::A, false, false, {}};
    f.frame({down, up, down, up});
    EXPECT_EQ(f.context.pending_input(), 3u);
    f.frame();
    EXPECT_EQ(f.context.pending_input(), 2u);
}

TEST(ToolkitInput, AMoveAfterAPressWaitsSoThePressLandsWhereItHappened) {
    ButtonFixture f;
    f.frame();
    // Press on the button, then move away and release: no click.
    f.frame({PointerMoved{40, 25}, button(40, 25, true), PointerMoved{300, 250},
             button(300, 250, false)});
    f.frames(4);
    EXPECT_EQ(f.clicks, 0);
    // The same with the move before the press: it lands off the button.
    f.frame({PointerMoved{300, 250}, button(300, 250, true), button(300, 250, false)});
    f.frames(3);
    EXPECT_EQ(f.clicks, 0);
}

TEST(ToolkitInput, PendingInputAsksForAnotherFrame) {
    ButtonFixture f;
    f.frame();
    (void)f.context.repaint().take_due(monotonic_ms());
    f.frame({button(40, 25, true), button(40, 25, false)});
    EXPECT_TRUE(f.context.repaint().take_due(monotonic_ms()));
}

TEST(ToolkitInput, KeyPressAndReleaseBothReachTheFrames) {
    Context context;
    KeyEvent press{Key::Enter, std::nullopt, true, false, {}};
    KeyEvent release = press;
    release.pressed = false;
    RawInput input;
    input.events = {press, release};
    context.begin_frame(std::move(input));
    EXPECT_TRUE(ImGui::IsKeyPressed(static_cast<int>(Key::Enter), false));
    ASSERT_EQ(context.events().size(), 1u);
    EXPECT_EQ(std::get<KeyEvent>(context.events()[0]), press);
    context.end_frame();
    context.begin_frame({});
    EXPECT_FALSE(ImGui::IsKeyDown(static_cast<int>(Key::Enter)));
    ASSERT_EQ(context.events().size(), 1u);
    EXPECT_FALSE(std::get<KeyEvent>(context.events()[0]).pressed);
    context.end_frame();
}

TEST(ToolkitInput, ShortcutKeysMakeCopyCutAndPasteEvents) {
    Context context;
    context.set_clipboard([] { return std::optional<std::string>("from clipboard"); },
                          [](const std::string&) {});
    Modifiers ctrl;
    ctrl.ctrl = ctrl.command = true;
    struct Case {
        Key key;
        Modifiers mods;
        std::optional<InputEvent> made;
    };
    Modifiers ctrl_shift = ctrl;
    ctrl_shift.shift = true;
    const Case cases[] = {
        {Key::C, ctrl, InputEvent(CopyEvent{})},
        {Key::X, ctrl, InputEvent(CutEvent{})},
        {Key::V, ctrl, InputEvent(PasteEvent{"from clipboard"})},
        {Key::V, ctrl_shift, std::nullopt},
        {Key::V, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        RawInput input;
        input.events = {KeyEvent{c.key, std::nullopt, true, false, c.mods},
                        KeyEvent{c.key, std::nullopt, false, false, c.mods}};
        context.begin_frame(std::move(input));
        const auto& events = context.events();
        if (c.made) {
            ASSERT_EQ(events.size(), 2u) << key_name(c.key);
            EXPECT_EQ(events[1], *c.made);
        } else {
            EXPECT_EQ(events.size(), 1u) << key_name(c.key);
        }
        context.end_frame();
        context.begin_frame({});
        context.end_frame();
    }
}

TEST(ToolkitInput, WidgetsConsumeKeysFromTheFrameList) {
    Context context;
    Modifiers shift;
    shift.shift = true;
    RawInput input;
    input.events = {TextEvent{"a"}, KeyEvent{Key::Tab, std::nullopt, true, false, shift}};
    context.begin_frame(std::move(input));
    EXPECT_FALSE(context.consume_key(Key::Tab));
    EXPECT_TRUE(context.consume_key(Key::Tab, shift));
    EXPECT_FALSE(context.consume_key(Key::Tab, shift));
    ASSERT_EQ(context.events().size(), 1u);
    EXPECT_EQ(std::get<TextEvent>(context.events()[0]).text, "a");
    context.end_frame();
}

TEST(ToolkitInput, KeyNamesRoundTrip) {
    for (const Key key : {Key::A, Key::Z, Key::Num0, Key::F1, Key::F12, Key::F20, Key::Enter,
                          Key::ArrowUp, Key::PageDown, Key::Backtick})
        EXPECT_EQ(key_from_name(key_name(key)), key) << key_name(key);
    EXPECT_FALSE(key_from_name("enter").has_value());
    EXPECT_FALSE(key_from_name("").has_value());
    EXPECT_EQ(key_from_code(335), Key::Enter);
    // The keypad's keys arrive as the main row's, its plus as Plus.
    EXPECT_EQ(key_from_code(321), Key::Num1);
    EXPECT_EQ(key_from_code(333), Key::Minus);
    EXPECT_EQ(key_from_code(336), Key::Equals);
    EXPECT_EQ(key_from_code(334), Key::Plus);
    EXPECT_EQ(key_from_name("Plus"), Key::Plus);
    EXPECT_FALSE(key_from_code(-1).has_value());
    EXPECT_FALSE(key_from_code(100000).has_value());
}

TEST(ToolkitContext, ThemeInForceFollowsThePreference) {
    Context context;
    context.set_theme_preference(ThemePreference::System);
    EXPECT_EQ(context.theme(), Theme::Light);
    context.set_fallback_theme(Theme::Dark);
    EXPECT_EQ(context.theme(), Theme::Dark);
    context.set_system_theme(Theme::Light);
    EXPECT_EQ(context.theme(), Theme::Light);
    context.set_theme_preference(ThemePreference::Dark);
    EXPECT_EQ(context.theme(), Theme::Dark);
    EXPECT_TRUE(context.current_visuals().dark);
}

TEST(ToolkitContext, KeyboardZoomChangesTheZoomOnlyWhileOn) {
    Context context;
    Modifiers ctrl;
    ctrl.ctrl = true;
    const auto press = [&](Key key) {
        RawInput input;
        input.events = {KeyEvent{key, std::nullopt, true, false, ctrl},
                        KeyEvent{key, std::nullopt, false, false, ctrl}};
        context.begin_frame(std::move(input));
        context.end_frame();
        context.begin_frame({});
        context.end_frame();
    };
    press(Key::Equals);
    EXPECT_NEAR(context.zoom_factor(), 1.1f, 1e-5);
    press(Key::Num0);
    EXPECT_EQ(context.zoom_factor(), 1.0f);
    context.set_keyboard_zoom(false);
    press(Key::Equals);
    EXPECT_EQ(context.zoom_factor(), 1.0f);
}

TEST(ToolkitContext, AZoomChangeAsksForARepaintAndTheSameZoomDoesNot) {
    Context context;
    const double later = 1e12;
    context.repaint().take_due(later);
    context.set_zoom_factor(1.25f);
    EXPECT_TRUE(context.repaint().take_due(later));
    context.set_zoom_factor(1.25f);
    EXPECT_FALSE(context.repaint().take_due(later));
    // Beyond the range: clamped; already at the top, nothing changes.
    context.set_zoom_factor(100.0f);
    EXPECT_TRUE(context.repaint().take_due(later));
    context.set_zoom_factor(200.0f);
    EXPECT_FALSE(context.repaint().take_due(later));
}

TEST(ToolkitScreenshot, WithoutAGraphicsContextItIsRefused) {
    Context context;
    context.begin_frame({});
    ImDrawData* data = context.end_frame();
    const float clear[4] = {0, 0, 0, 1};
    auto image = render_offscreen(data, 10, 10, clear, [](ImDrawData*) {});
    ASSERT_FALSE(image.has_value());
    EXPECT_EQ(image.error(), "no graphics context is current");
}

}  // namespace
}  // namespace calvix::ui::toolkit
