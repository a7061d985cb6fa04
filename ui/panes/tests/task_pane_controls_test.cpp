// The task pane controls drawn headless: the close button closes its pane
// (and the comments display for the Comments pane), the comment thread's row
// sends its commands and its reply only when asked, and the chart choice
// row reports its click.
#include "ui/panes/task_pane_controls.h"

#include <gtest/gtest.h>

#include "ui/app/tests/bar_fixture.h"

namespace calvix::ui::test {
namespace {

struct Recorded {
    std::vector<std::pair<std::string, Json>> sent;
    explicit Recorded(App& app) {
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.emplace_back(id, params);
        };
    }
};

TEST(PaneCloseButton, ClosesThePaneAndForCommentsTheCommentsDisplay) {
    struct Case {
        const char* pane;
        std::vector<std::pair<std::string, Json>> expected;
    };
    const std::vector<Case> cases = {
        {"comments", {{"review.showComments", Json{{"on", false}}}}},
        {"watchWindow", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        BarFixture f;
        Recorded recorded(f.app);
        f.app.panes.task_pane = c.pane;
        Response button;
        f.draw = [&] { button = pane_close_button(f.context, {}, c.pane, f.app, f.app.panes); };
        f.frames(2);
        EXPECT_EQ(button.width(), 22);
        EXPECT_EQ(button.height(), 22);
        f.click(button);
        EXPECT_EQ(recorded.sent, c.expected);
        EXPECT_FALSE(f.app.panes.task_pane);
    }
}

struct ThreadFixture : BarFixture {
    Recorded recorded{app};
    bool resolved = false;
    std::string reply;
    CommentActionRects rects;
    ThreadFixture() {
        draw = [this] {
            rects = comment_thread_actions(context, app, "B2", resolved, reply);
            ImGui::Button("elsewhere");
        };
        frames(2);
    }
    void type(const std::string& text) {
        click(rects.reply);
        settle({toolkit::TextEvent{text}});
    }
};

TEST(CommentThreadActions, DeleteAndResolveOrReopenSendTheirCommands) {
    for (const bool resolved : {false, true}) {
        SCOPED_TRACE(resolved);
        ThreadFixture f;
        f.resolved = resolved;
        f.frames(2);
        // Delete sits at the row's right edge, the field at its left.
        EXPECT_GT(f.rects.remove.min.x, f.rects.resolve.max.x);
        EXPECT_GT(f.rects.send.min.x, f.rects.reply.max.x);
        f.click(f.rects.resolve);
        f.click(f.rects.remove);
        const std::vector<std::pair<std::string, Json>> expected = {
            {"review.resolveComment", Json{{"cell", "B2"}, {"resolved", !resolved}}},
            {"review.deleteComment", Json{{"cell", "B2"}}},
        };
        EXPECT_EQ(f.recorded.sent, expected);
    }
}

TEST(CommentThreadActions, ResolvedThreadsOfferReopen) {
    ThreadFixture f;
    f.resolved = true;
    f.frames(2);
    ImGui::SetCurrentContext(f.context.imgui());
    const float reopen = ImGui::CalcTextSize("Reopen").x,
                resolve = ImGui::CalcTextSize("Resolve").x;
    EXPECT_NEAR(f.rects.resolve.width() - ImGui::GetStyle().FramePadding.x * 2, reopen, 0.5f);
    EXPECT_NE(reopen, resolve);
}

TEST(CommentThreadActions, AReplyGoesOnlyWhenAskedForAndNotEmpty) {
    {
        // Enter in an empty field sends nothing.
        ThreadFixture f;
        f.click(f.rects.reply);
        f.keys(Key::Enter);
        EXPECT_TRUE(f.recorded.sent.empty());
    }
    {
        // Send with the text: sent with the thread's cell, the field emptied.
        ThreadFixture f;
        f.type("ok");
        EXPECT_EQ(f.reply, "ok");
        f.click(f.rects.send);
        ASSERT_EQ(f.recorded.sent.size(), 1u);
        EXPECT_EQ(f.recorded.sent[0],
                  (std::pair<std::string, Json>{"review.replyComment",
                                                Json{{"cell", "B2"}, {"text", "ok"}}}));
        f.frame();
        EXPECT_EQ(f.reply, "");
    }
    {
        // Enter while typing sends it, spaces and all.
        ThreadFixture f;
        f.type("  ");
        f.keys(Key::Enter);
        ASSERT_EQ(f.recorded.sent.size(), 1u);
        EXPECT_EQ(f.recorded.sent[0].second["text"], "  ");
    }
    {
        // Clicking elsewhere keeps the text and sends nothing.
        ThreadFixture f;
        f.type("draft");
        f.click(ImVec2(700, 600));
        EXPECT_TRUE(f.recorded.sent.empty());
        EXPECT_EQ(f.reply, "draft");
    }
}

// The row's buttons change the thread itself: each click is one command
// that resolves, reopens, answers or deletes B2's comment, with its undo
// step, and nothing reports "not available".
TEST(CommentThreadActions, TheButtonsChangeTheCommentOfTheirCell) {
    ThreadFixture f;
    ASSERT_FALSE(
        f.run("review.newComment", Json{{"cell", "B2"}, {"text", "Check this"}}).contains("error"));
    const auto comment = [&] { return f.run("cell.get", Json{{"cell", "B2"}})["comment"]; };
    const auto undo_depth = [&] { return (*f.app.engine->active_document())->undo.size(); };
    // The row is drawn from the comment's own state, as the pane draws it.
    f.draw = [&f, comment] {
        const Json c = comment();
        f.resolved = c.is_object() && c.value("resolved", false);
        f.rects = comment_thread_actions(f.context, f.app, "B2", f.resolved, f.reply);
    };
    f.frames(2);
    ASSERT_TRUE(comment().is_object()) << f.run("cell.get", Json{{"cell", "B2"}}).dump();
    EXPECT_EQ(comment()["resolved"], false);

    std::size_t depth = undo_depth();
    f.click(f.rects.resolve);
    EXPECT_EQ(comment()["resolved"], true);
    EXPECT_EQ(undo_depth(), depth + 1);
    f.frames(2);
    f.click(f.rects.resolve);  // now Reopen
    EXPECT_EQ(comment()["resolved"], false);

    f.type("Done");
    depth = undo_depth();
    f.click(f.rects.send);
    const Json replies = comment()["replies"];
    ASSERT_EQ(replies.size(), 1u) << comment().dump();
    EXPECT_EQ(replies[0][1], "Done");  // [author, text]
    EXPECT_EQ(comment()["text"], "Check this");
    EXPECT_EQ(undo_depth(), depth + 1);

    f.frames(2);
    f.click(f.rects.remove);
    EXPECT_TRUE(comment().is_null());
    EXPECT_FALSE(f.app.message_box);
    EXPECT_FALSE(f.app.toast);
    // One undo brings the thread back with its reply.
    f.run("edit.undo");
    ASSERT_TRUE(comment().is_object());
    EXPECT_EQ(comment()["replies"].size(), 1u);
}

TEST(ChartChoiceRows, KindsMapToTheirIconsAndRowsReportClicks) {
    const std::vector<std::pair<std::string, Icon>> icons = {{"column", Icon::ChartType},
                                                             {"waterfall", Icon::ChartType},
                                                             {"line", Icon::LineChart},
                                                             {"radar", Icon::LineChart},
                                                             {"pie", Icon::PieChart},
                                                             {"doughnut", Icon::PieChart},
                                                             {"scatter", Icon::Scatter},
                                                             {"bubble", Icon::Scatter},
                                                             {"stock", Icon::Chart},
                                                             {"Column", Icon::Chart},
                                                             {"", Icon::Chart}};
    for (const auto& [kind, code] : icons) EXPECT_EQ(chart_type_icon(kind), code) << kind;

    BarFixture f;
    const std::vector<ChartKindChoice> choices = {{"column", "Clustered Column"}, {"pie", "Pie"}};
    std::vector<Response> rows(choices.size());
    std::optional<std::size_t> picked;
    f.draw = [&] {
        for (std::size_t i = 0; i < choices.size(); ++i) {
            rows[i] = chart_choice_row(f.context, choices[i], {}, i, 0);
            if (rows[i].clicked) picked = i;
        }
    };
    f.frames(2);
    EXPECT_GE(rows[0].min.x, 22.0f) << "the label follows the 22 px icon square";
    f.click(rows[1]);
    EXPECT_EQ(picked, 1u);
}

}  // namespace
}  // namespace calvix::ui::test
