// The notice bar's actions, and the macro editor's prompt buttons answering
// by click, Escape and Enter in their fixed order.
#include "ui/app_state/message_rows.h"

#include <gtest/gtest.h>

#include "bar_fixture.h"
#include "ui/app/frame_widgets.h"
#include "ui/widgets/bar_layout.h"
#include "ui/widgets/prompts.h"

namespace calvix::ui::test {
namespace {

// The draw callback captures this, so a copied or moved fixture would still draw through the old
// object; tests keep it as a local and use it in place.
struct NoticeFixture : BarFixture {
    NoticeFixture() {
        draw = [this] { app.notice_bar(context); };
    }
    // The bar is 28 px high at the panel's top with 12 px side margins;
    // Dismiss is the right-most 20 px inside them, the action button left of
    // it.
    ImVec2 dismiss_at() const { return ImVec2(1440 - 8 - 12 - 10, 8 + 14); }
    // Dismiss spans x 1400 to 1420 and is hit at its middle, 1410. This point is 1392, 8 px left
    // of its edge, so it does not depend on how wide the action's label is.
    ImVec2 action_at() const { return ImVec2(1440 - 8 - 12 - 20 - 8, 8 + 14); }
};

TEST(NoticeBar, TheActionOpensItsDialogAndOnlyDismissRemovesTheNotice) {
    NoticeFixture f;
    f.app.notice = Notice{"This workbook contains VBA macros.",
                          NoticeAction{"What this means", DialogId::Macros}, true};
    f.frame();
    f.click(f.action_at());
    ASSERT_TRUE(f.app.message_box);
    EXPECT_NE(f.app.message_box->text.find("\"macros\""), std::string::npos);
    EXPECT_TRUE(f.app.notice);
    f.app.message_box.reset();
    f.frames_apart();
    f.click(f.dismiss_at());
    EXPECT_FALSE(f.app.notice);
}

TEST(NoticeBar, WithoutAnActionOnlyDismissIsThere) {
    BarFixture f;
    bool dismissed = false, action = false;
    float left = 0, right = 0;
    f.draw = [&] {
        RightToLeft row = RightToLeft::in_window();
        right = row.left();
        const NoticeChoice choice = notice_buttons(f.context, row, theme::Color{}, std::nullopt);
        // The flags gather over frames, because the callback runs in each one and a click is
        // reported in just one of them.
        dismissed = dismissed || choice.dismissed;
        action = action || choice.action;
        left = row.left();
    };
    f.frame();
    EXPECT_FLOAT_EQ(right - left, 20);
    f.click(ImVec2(right - 10, 450));
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(action);
}

// The answer stays in the fixture from frame to frame, so a test sets it back to kNoAnswer before
// the next input. The right edge is taken before the buttons are laid, which makes it the edge of
// Cancel.
struct PromptFixture : BarFixture {
    std::uint8_t answer = kNoAnswer;
    bool save = false;
    float right = 0;
    PromptFixture() {
        draw = [this] {
            RightToLeft row = RightToLeft::in_window();
            right = row.left();
            if (save)
                save_macro_buttons(context, row, answer);
            else
                stop_debugging_buttons(context, row, answer);
        };
        frame();
    }
};

TEST(PromptButtons, ClicksEscapeAndEnterGiveTheirAnswers) {
    for (const bool save : {false, true}) {
        PromptFixture f;
        f.save = save;
        // The constructor's frame drew the other prompt when save is true, so the chosen one is
        // drawn once before input reaches it.
        f.frame();
        f.keys(Key::Escape);
        EXPECT_EQ(f.answer, 2);
        f.answer = kNoAnswer;
        f.keys(Key::Enter);
        EXPECT_EQ(f.answer, 1);
        f.answer = kNoAnswer;
        f.click(ImVec2(f.right - 5, 450));  // Cancel, the right-most
        EXPECT_EQ(f.answer, 2);
        f.answer = kNoAnswer;
        // Frames without input must not repeat the last answer.
        f.frames(3);
        EXPECT_EQ(f.answer, kNoAnswer);
    }
}

TEST(PromptButtons, WhenAClickAndAKeyFallInOneFrameTheLaterCheckWins) {
    struct Case {
        bool cancel;  // click Cancel, else the left-hand button
        Key key;
        std::uint8_t answer;
    };
    // Cancel's click is checked first, then Escape, ..., the left-hand
    // button's click, then Enter.
    const Case cases[] = {{true, Key::Enter, 1}, {false, Key::Escape, 1}, {true, Key::Escape, 2}};
    for (const Case& c : cases) {
        PromptFixture f;
        float left_hand = 0;
        bool inject = false;
        // A copy, because f.draw is replaced next and the new callback calls the old one; calling
        // f.draw itself would never end.
        const auto draw = f.draw;
        f.draw = [&] {
            if (inject)
                f.context.events().push_back(KeyEvent{c.key, std::nullopt, true, false, {}});
            draw();
            // Buttons are laid from the right, so the last item drawn is the left-hand one.
            left_hand = ImGui::GetItemRectMin().x;
        };
        f.frame();
        const ImVec2 at(c.cancel ? f.right - 5 : left_hand + 5, 450);
        f.frame({PointerMoved{at.x, at.y}});
        f.frame({PointerButtonEvent{at.x, at.y, PointerButton::Primary, true, {}}});
        // A button's click is reported on release, so the key is added to that frame alone.
        inject = true;
        f.frame({PointerButtonEvent{at.x, at.y, PointerButton::Primary, false, {}}});
        EXPECT_EQ(f.answer, c.answer) << c.cancel << " " << static_cast<int>(c.key);
    }
}

}  // namespace
}  // namespace calvix::ui::test
