// ui/macro_editor/tests/editor_prompts_test.cpp — the prompts answer Enter
// with their third button and Escape with Cancel, and wait otherwise.
#include "ui/macro_editor/editor_prompts.h"

#include <gtest/gtest.h>

#include "ui/widgets/tests/widget_frame.h"

namespace calvix::ui::test {
namespace {

TEST(EditorPrompts, KeysAnswerBothPrompts) {
    for (const bool save : {false, true}) {
        struct Case {
            std::optional<Key> key;
            std::uint8_t answer;
        };
        // Without a key the answer must keep its starting value, so that the caller goes on
        // waiting. Enter writes 1 and Escape 2, the same in both prompts.
        for (const Case& c :
             {Case{std::nullopt, kNoAnswer}, Case{Key::Enter, 1}, Case{Key::Escape, 2}}) {
            // A new frame and a new answer for each case, so no key press or earlier answer
            // carries over. The callback holds both by reference, so they must outlive the drawing
            // below.
            WidgetFrame f;
            std::uint8_t answer = kNoAnswer;
            f.draw = [&] {
                if (save)
                    draw_save_prompt(f.context, "Fill", answer);
                else
                    draw_stop_prompt(f.context, answer);
            };
            if (c.key)
                f.press(*c.key);
            else
                f.frame();
            EXPECT_EQ(answer, c.answer) << save;
        }
    }
}

}  // namespace
}  // namespace calvix::ui::test
