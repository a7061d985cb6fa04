// ui/dialogs/tests/toolpak_test.cpp — the Analysis ToolPak dialog headless:
// opening on a tool's form, the list's OK doing nothing until a tool is
// highlighted, typing an output range choosing its option, and the
// overwrite question, whose permission lasts for one run only.
#include "ui/dialogs/analysis/toolpak.h"

#include <gtest/gtest.h>

#include "ui/app/tests/app_fixture.h"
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
    Json& values() { return f.app.dialog->values; }
};

TEST_F(Toolpak, OpensOnTheNamedToolsFormWithTheSelection) {
    f.select("A1:B10");
    f.app.open_dialog_by_name("analysisToolPak", Json{{"tool", "regression"}});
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

TEST_F(Toolpak, TheListsOkWaitsForAHighlightedToolAndPicksFresh) {
    f.app.open_dialog_by_name("analysisToolPak", Json::object());
    f.frames(2);
    EXPECT_EQ(f.app.dialog->title, "Data Analysis");
    enter();
    ASSERT_TRUE(f.app.dialog) << "OK without a highlighted tool stays on the list";
    EXPECT_EQ(values()["tool"], "");
    values()["pick"] = "histogram";
    values()["output"] = "Z9";
    enter();
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(values()["tool"], "histogram");
    EXPECT_EQ(values()["output"], "") << "a pick starts from fresh values";
    f.frames(1);
    EXPECT_EQ(f.app.dialog->title, "Histogram");
}

TEST_F(Toolpak, OverwriteIsAskedForEveryRunOverData) {
    for (int r = 1; r <= 4; ++r)
        f.run("cell.set", Json{{"cell", "A" + std::to_string(r)}, {"input", std::to_string(r)}});
    f.run("cell.set", Json{{"cell", "D1"}, {"input", "keep"}});
    f.run("cell.set", Json{{"cell", "H1"}, {"input", "mine"}});
    f.select("A1:A4");
    f.app.open_dialog_by_name("analysisToolPak", Json{{"tool", "descriptive"}});
    f.frames(2);
    values()["outputTo"] = "range";
    values()["output"] = "D1";
    enter();
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(values()["askOverwrite"], true);
    EXPECT_FALSE(f.app.message_box) << "the question replaces the error";
    EXPECT_EQ(f.value("D1"), "keep");

    // Replace: run again with permission, once.
    f.app.dialog->values.erase("askOverwrite");
    values()["overwrite"] = true;
    enter();
    EXPECT_FALSE(f.app.dialog);
    EXPECT_NE(f.value("D1"), "keep");

    // A run with permission that fails for another reason keeps the
    // dialog; its next OK to other data must ask again.
    f.app.open_dialog_by_name("analysisToolPak", Json{{"tool", "descriptive"}});
    f.frames(2);
    values()["outputTo"] = "range";
    values()["output"] = "XFD1048576";
    values()["overwrite"] = true;
    enter();
    ASSERT_TRUE(f.app.dialog);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_FALSE(values().contains("overwrite")) << "the permission went with the run";
    f.app.message_box.reset();
    values()["output"] = "H1";
    f.frames(1);
    enter();
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(values()["askOverwrite"], true);
    EXPECT_EQ(f.value("H1"), "mine");
}

TEST_F(Toolpak, AnotherFailureShowsItsTextTitledLikeTheTool) {
    f.app.open_dialog_by_name("analysisToolPak", Json{{"tool", "histogram"}});
    f.frames(2);
    values()["range"] = "";
    enter();
    ASSERT_TRUE(f.app.dialog);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Histogram");
    EXPECT_FALSE(values().contains("askOverwrite"));
}

}  // namespace
}  // namespace calvix::ui::dialogs
