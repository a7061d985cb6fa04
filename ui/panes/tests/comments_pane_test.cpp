// ui/panes/tests/comments_pane_test.cpp — the Comments pane's cards as drawn:
// each reply line led by the hooked arrow, from the fonts when one has it
// and drawn otherwise, and the hint of a sheet without comments.
#include "ui/panes/comments_pane.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "ui/app/tests/bar_fixture.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/pane_context.h"
#include "ui/theme/font_setup.h"
#include "ui/toolkit/drawn_texts.h"

namespace calvix::ui::test {
namespace {

struct CommentsFixture : BarFixture {
    ImDrawData* last = nullptr;
    toolkit::GlyphIndex glyphs;
    explicit CommentsFixture(bool system_fonts) {
        if (system_fonts) context.install_fonts(theme::setup_fonts(0));
        draw = [this] { panes::comments_pane_body(pane_context(app), context); };
    }
    // Frames enough for the fonts and for a glyph asked for to be baked;
    // the lines the last one drew.
    std::vector<toolkit::DrawnText> lines() {
        for (int i = 0; i < 4; ++i) {
            frame();
            last = ImGui::GetDrawData();
        }
        return last ? toolkit::drawn_texts(*last, *ImGui::GetIO().Fonts, glyphs)
                    : std::vector<toolkit::DrawnText>{};
    }
    void comment_with_reply() {
        run("review.newComment", Json{{"cell", "B2"}, {"text", "Check this"}});
        run("review.replyComment", Json{{"cell", "B2"}, {"text", "Done"}});
    }
};

const toolkit::DrawnText* line_ending(const std::vector<toolkit::DrawnText>& lines,
                                      std::string_view end) {
    for (const toolkit::DrawnText& t : lines)
        if (t.text.ends_with(end)) return &t;
    return nullptr;
}

TEST(CommentsPane, AReplyLineStartsWithTheHookedArrowFromTheFonts) {
    CommentsFixture f(true);
    f.comment_with_reply();
    const auto lines = f.lines();
    const toolkit::DrawnText* reply = line_ending(lines, ": Done");
    ASSERT_NE(reply, nullptr) << "no reply line drawn";
    EXPECT_TRUE(reply->text.starts_with("\u21b3 ")) << reply->text;
}

// The toolkit's own face has no arrow: it is drawn in front of the text,
// which keeps no stand-in mark of its own.
TEST(CommentsPane, WithoutTheGlyphTheArrowIsDrawnBeforeTheReply) {
    CommentsFixture f(false);
    f.comment_with_reply();
    const auto lines = f.lines();
    const toolkit::DrawnText* reply = line_ending(lines, ": Done");
    const toolkit::DrawnText* text = line_ending(lines, "Check this");
    ASSERT_NE(reply, nullptr) << "no reply line drawn";
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(reply->text.starts_with("- ")) << reply->text;
    EXPECT_EQ(reply->text.find('?'), std::string::npos) << reply->text;
    // The arrow takes a font size of room before the reply's text.
    EXPECT_GE(reply->x - text->x, reply->size) << reply->text;
}

// A card's cell link on a protected sheet that allows no selecting of
// locked cells: the selection stays and the refusal is shown.
TEST(CommentsPane, ALinkToACellTheSheetKeepsFromSelectionSaysWhy) {
    CommentsFixture f(false);
    f.comment_with_reply();
    f.run("review.protectSheet", Json{{"selectLockedCells", false}, {"selectUnlockedCells", true}});
    const auto lines = f.lines();
    const toolkit::DrawnText* link = line_ending(lines, "B2");
    ASSERT_NE(link, nullptr) << "no link drawn";
    f.click(ImVec2(link->x + 4, link->y + link->size / 2));
    ASSERT_TRUE(f.app.message_box) << "the refusal was not shown";
    EXPECT_NE(f.app.message_box->text.find("protected"), std::string::npos)
        << f.app.message_box->text;
    EXPECT_EQ(f.run("document.inspect")["activeCell"], "A1");
}

}  // namespace
}  // namespace calvix::ui::test
