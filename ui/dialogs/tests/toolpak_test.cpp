// ui/dialogs/tests/toolpak_test.cpp — the Analysis ToolPak dialog headless:
// opening on a tool's form, what OK sends after a person's and agents'
// edits, the list's OK doing nothing until a tool is highlighted, a tool
// changed by an agent, and the overwrite question, whose permission lasts
// for one run only.
#include "ui/dialogs/analysis/toolpak.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::dialogs {
namespace {

using test::key;

std::vector<std::string> keys_of(const std::vector<DialogField>& form) {
    std::vector<std::string> out;
    for (const DialogField& f : form) out.push_back(f.key);
    return out;
}

TEST(ToolpakForm, EachToolHasItsRowsInOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(toolpak_tools().size(), 13u);
    for (const ToolpakTool& tool : toolpak_tools())
        EXPECT_FALSE(toolpak_form(tool.key).empty()) << tool.key;
    EXPECT_EQ(keys_of(toolpak_form("histogram")),
              (V{"range", "bins", "labels", "pareto", "cumulative"}));
    EXPECT_EQ(keys_of(toolpak_form("tTestEqual")),
              (V{"range1", "range2", "hypothesizedDifference", "labels", "alpha"}));
    EXPECT_EQ(keys_of(toolpak_form("covariance")), (V{"range", "groupedBy", "labels"}));
    EXPECT_TRUE(toolpak_form("nope").empty());
}

struct Toolpak : ::testing::Test {
    test::AppFixture f;
    Toolpak() { install_dialogs(f.app); }
    void enter() {
        f.frame(key(toolkit::Key::Enter));
        f.settle();
    }
    // What agents see of the dialog.
    Json values() { return f.app.dialog->current_values(); }
    // A value set as an agent sets it, then drawn.
    void set(const std::string& key, Json value) {
        f.app.dialog->set_field(key, std::move(value));
        f.frames(2);
    }
    // A person's click on a named widget of the dialog; false when none is
    // drawn under that name.
    bool click(std::string_view widget) {
        f.frame();
        const std::optional<ImVec2> at = f.widget_centre(widget);
        if (!at) return false;
        f.click(*at);
        f.frames(2);
        return true;
    }
    void type(const std::string& text) {
        for (char c : text) {
            f.frame(test::typed(std::string(1, c)));
            f.frames(2);
        }
    }
    // Four numbers in A1:A4 and data in D1, the descriptive form open on
    // them.
    void open_descriptive() {
        for (int r = 1; r <= 4; ++r)
            f.run("cell.set",
                  Json{{"cell", "A" + std::to_string(r)}, {"input", std::to_string(r)}});
        f.run("cell.set", Json{{"cell", "D1"}, {"input", "keep"}});
        f.select("A1:A4");
        f.app.open_dialog(DialogId::AnalysisToolPak, Json{{"tool", "descriptive"}});
        f.frames(2);
    }
};

TEST_F(Toolpak, OpensOnTheNamedToolsFormWithTheSelection) {
    f.select("A1:B10");
    f.app.open_dialog(DialogId::AnalysisToolPak, Json{{"tool", "regression"}});
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(values()["inputY"], "A1:B10");
    EXPECT_EQ(values()["inputX"], "");
    EXPECT_EQ(values()["confidence"], "95");
    EXPECT_EQ(values()["range"], "A1:B10");
    EXPECT_EQ(values()["range1"], "A1:B10");
    EXPECT_EQ(values()["outputTo"], "newSheet");
    f.frames(2);
    EXPECT_EQ(f.app.dialog->title, "Regression");
}

// What OK sends, as the form opened and after the edits of a person and of
// agents: a value of another kind from an agent goes as it came until the
// person edits its row.
TEST_F(Toolpak, OkSendsTheFormAsEditedByPeopleAndAgents) {
    struct Case {
        const char* name;
        std::function<void(Toolpak&)> edit;
        Json changed;  // over the descriptive form's fresh values
    };
    const Case cases[] = {
        {"as opened", [](Toolpak&) {}, Json::object()},
        {"a person's edits",
         [](Toolpak& t) {
             ASSERT_TRUE(t.click("check:labels"));
             ASSERT_TRUE(t.click("option:groupedBy=rows"));
             ASSERT_TRUE(t.click("check:summary"));
             ASSERT_TRUE(t.click("field:kthLargest"));
             t.type("2");
         },
         {{"labels", true}, {"groupedBy", "rows"}, {"summary", false}, {"kthLargest", "2"}}},
        {"agents' values of the right kind",
         [](Toolpak& t) {
             t.set("confidence", "90");
             t.set("labels", true);
             t.set("outputTo", "range");
             t.set("output", "F1");
         },
         {{"confidence", "90"}, {"labels", true}, {"outputTo", "range"}, {"output", "F1"}}},
        {"agents' values of another kind",
         [](Toolpak& t) {
             t.set("kthSmallest", 3);
             t.set("labels", "yes");
             t.set("groupedBy", 7);
             t.set("outputTo", Json::array());
         },
         {{"kthSmallest", 3}, {"labels", "yes"}, {"groupedBy", 7}, {"outputTo", Json::array()}}},
        {"a person's edit after an agent's wrong value",
         [](Toolpak& t) {
             t.set("labels", "yes");
             ASSERT_TRUE(t.click("check:labels"));
             t.set("kthSmallest", 3);
             ASSERT_TRUE(t.click("field:kthSmallest"));
             t.type("1");
         },
         {{"labels", true}, {"kthSmallest", "31"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.app.dialog.reset();
        open_descriptive();
        c.edit(*this);
        ASSERT_TRUE(f.app.dialog);
        Json want = toolpak_default_values("A1:A4", "descriptive");
        want.update(c.changed);
        EXPECT_EQ(dialog_params(*f.app.dialog), want);
        EXPECT_EQ(f.app.dialog->shown_values(), want);
    }
}

TEST_F(Toolpak, TheListsOkWaitsForAHighlightedToolAndPicksFresh) {
    f.app.open_dialog(DialogId::AnalysisToolPak, Json::object());
    f.frames(2);
    EXPECT_EQ(f.app.dialog->title, "Data Analysis");
    enter();
    ASSERT_TRUE(f.app.dialog) << "OK without a highlighted tool stays on the list";
    EXPECT_EQ(values()["tool"], "");
    set("pick", 4);
    enter();
    EXPECT_EQ(values()["tool"], "") << "a pick of another kind highlights nothing";
    EXPECT_EQ(values()["pick"], 4);
    set("pick", "histogram");
    set("output", "Z9");
    enter();
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(values()["tool"], "histogram");
    EXPECT_EQ(values()["output"], "") << "a pick starts from fresh values";
    EXPECT_FALSE(values().contains("pick"));
    f.frames(1);
    EXPECT_EQ(f.app.dialog->title, "Histogram");
}

TEST_F(Toolpak, AToolSetByAnAgentKeepsWhatWasTyped) {
    open_descriptive();
    ASSERT_TRUE(f.app.dialog);
    ASSERT_TRUE(click("field:kthLargest"));
    type("2");
    set("tool", "histogram");
    EXPECT_EQ(f.app.dialog->title, "Histogram");
    ASSERT_TRUE(click("field:bins"));
    type("B1");
    const Json sent = dialog_params(*f.app.dialog);
    EXPECT_EQ(sent["tool"], "histogram");
    EXPECT_EQ(sent["kthLargest"], "2") << "typed under the former tool";
    EXPECT_EQ(sent["bins"], "B1");
    set("tool", "");
    EXPECT_TRUE(f.widget_centre("button:OK")) << "back on the list";
    EXPECT_FALSE(f.widget_centre("field:bins"));
}

TEST_F(Toolpak, OverwriteIsAskedForEveryRunOverData) {
    f.run("cell.set", Json{{"cell", "H1"}, {"input", "mine"}});
    open_descriptive();
    set("outputTo", "range");
    set("output", "D1");
    enter();
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(values()["askOverwrite"], true);
    EXPECT_FALSE(f.app.message_box) << "the question replaces the error";
    EXPECT_EQ(f.value("D1"), "keep");

    // Cancel goes back to the form, and nothing is written.
    ASSERT_TRUE(click("button:Cancel"));
    ASSERT_TRUE(f.app.dialog);
    EXPECT_FALSE(values().contains("askOverwrite"));
    EXPECT_TRUE(f.widget_centre("field:range"));
    EXPECT_EQ(f.value("D1"), "keep");

    // Replace: run again with permission, once.
    enter();
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(values()["askOverwrite"], true);
    ASSERT_TRUE(click("button:Replace"));
    EXPECT_FALSE(f.app.dialog);
    EXPECT_NE(f.value("D1"), "keep");

    // A run with permission that fails for another reason keeps the
    // dialog; its next OK to other data must ask again.
    f.app.open_dialog(DialogId::AnalysisToolPak, Json{{"tool", "descriptive"}});
    f.frames(2);
    set("outputTo", "range");
    set("output", "XFD1048576");
    set("overwrite", true);
    enter();
    ASSERT_TRUE(f.app.dialog);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_FALSE(values().contains("overwrite")) << "the permission went with the run";
    f.app.message_box.reset();
    set("output", "H1");
    enter();
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(values()["askOverwrite"], true);
    EXPECT_EQ(f.value("H1"), "mine");

    // An agent's question of another kind shows the form, as it is sent.
    set("askOverwrite", "yes");
    EXPECT_TRUE(f.widget_centre("field:range"));
    EXPECT_EQ(dialog_params(*f.app.dialog)["askOverwrite"], "yes");
}

TEST_F(Toolpak, AnotherFailureShowsItsTextTitledLikeTheTool) {
    f.app.open_dialog(DialogId::AnalysisToolPak, Json{{"tool", "histogram"}});
    f.frames(2);
    set("range", "");
    enter();
    ASSERT_TRUE(f.app.dialog);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Histogram");
    EXPECT_FALSE(values().contains("askOverwrite"));
}

}  // namespace
}  // namespace calvix::ui::dialogs
