// apps/calvix/tests/message_language_test.cpp — how the message box and the
// toast show a message in the interface language: the command part of a
// command error goes, a message with a translation shows it, and one without
// shows exactly as it came, vertical bars and all.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/app/tests/app_fixture.h"
#include "ui/grid/main_area.h"
#include "ui/i18n/language.h"
#include "ui/toolkit/drawn_texts.h"

namespace calvix::app {
namespace {

using ui::Language;

struct MessageCase {
    bool toast;
    Language language;
    std::string message;
    std::string shown;
};

TEST(MessageLanguage, TheMessageBoxAndTheToastTranslateTheirMessageAsAMessage) {
    const std::vector<MessageCase> cases = {
        {false, Language::English, "a|b", "a|b"},
        {false, Language::English, "command `x.y`: a|b", "a|b"},
        {false, Language::Japanese, "command `x.y`: Select a chart first.",
         "先にグラフを選択してください。"},
        {true, Language::English, "command `x.y`: a|b", "a|b"},
        {true, Language::English, "not `a command`: a|b", "not `a command`: a|b"},
        {true, Language::Japanese, "command `x.y`: Select a chart first.",
         "先にグラフを選択してください。"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.message);
        ui::test::AppFixture f;
        ui::grid::install_main_panels(f.app);
        f.app.ui_state.language = c.language.index();
        f.frames(3);
        if (c.toast)
            f.app.toast = ui::Toast{c.message, f.app.now_ms()};
        else
            f.app.message_box = ui::MessageBox{"Tessary", c.message};
        // The atlas takes the message's characters a frame after it is shown.
        f.frames(3);
        ui::toolkit::GlyphIndex glyphs;
        std::vector<std::string> drawn;
        for (const auto& t : ui::toolkit::drawn_texts(*f.last_draw, *ImGui::GetIO().Fonts, glyphs))
            drawn.push_back(t.text);
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.shown), drawn.end())
            << "not drawn: " << c.shown;
    }
}

}  // namespace
}  // namespace calvix::app
