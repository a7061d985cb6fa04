// Checkboxes in cells, the theme and background commands (what they send,
// against a registry of stand-ins), the recently used functions, Use in
// Formula, Add-ins and the lasso.
#include "engine/command_families/extra/cells/cell_extras.h"

#include "engine/tests/engine_fixture.h"
#include "engine/tests/format_fixture.h"
#include "model/objects/picture.h"

namespace calvix::engine::test {
namespace {

// Runs the checkbox, theme, background and formula helper commands and checks either the cells
// they change or the parameters they pass on. Checkbox tests read values and formats back from the
// sheet. Commands that work by calling another command are given a registry that records each call
// in `sent`, so their parameters can be compared without the real command running. The rest look
// at requests to the interface, the entry journal and the drawing tool.
TEST_F(FormatTest, InsertCheckboxTurnsEmptyCellsIntoFalseAndKeepsValues) {
    set("B1", 5);
    ok("insert.checkbox", Json{{"range", "A1:B2"}});
    EXPECT_EQ(shown("A1"), "FALSE");
    EXPECT_EQ(shown("B1"), "5");
    EXPECT_EQ(num_fmt("B2"), "checkbox");
    EXPECT_EQ(style("B2").align.h, model::HAlign::Center);
    // D1 and 100001 more cells are too many. The size is checked before anything is written, so
    // D1, although listed first, keeps its format.
    EXPECT_EQ(fails("insert.checkbox", Json{{"range", "D1,A1:A100001"}}),
              "invalid parameters for `insert.checkbox`: range too large");
    EXPECT_EQ(num_fmt("D1"), "General");
}

TEST_F(FormatTest, ToggleCheckboxFlipsACellListedTwiceOnce) {
    ok("insert.checkbox", Json{{"range", "A1:A3"}});
    set("A3", "=TRUE");
    ok("home.numberFormat", Json{{"range", "A2"}, {"code", "checkbox"}});
    set("C1", true);
    // A1 lies in both ranges. Flipping it once per listing would turn it to TRUE and back to
    // FALSE, and look as if nothing had happened.
    select("A1:A2,A1:C1");
    ok("cell.toggleCheckbox");
    EXPECT_EQ(shown("A1"), "TRUE") << "listed twice, flipped once";
    EXPECT_EQ(shown("A2"), "TRUE");
    EXPECT_EQ(shown("C1"), "TRUE") << "not a checkbox cell";
    // A given `cell` is used in place of the selection, so A1 alone goes back to FALSE.
    ok("cell.toggleCheckbox", Json{{"cell", "A1"}});
    EXPECT_EQ(shown("A1"), "FALSE");
    ok("cell.toggleCheckbox", Json{{"cell", "A3"}});
    EXPECT_EQ(formula_of("A3"), "TRUE") << "formulas are passed over";
}

// Records what a forwarding command sends and answers with a fixed reply. The handlers capture
// `this` and append to `sent`, which is declared before the registry and so outlives it. Tests
// have to pass `stand_ins` explicitly; the fixture's `ok` and `fails` do not use it.
class ForwardTest : public FormatTest {
  protected:
    ForwardTest() {
        stand_ins =
            registry({def("pageLayout.theme",
                          [this](Engine&, const Json& p) -> CommandResult {
                              sent.push_back({"pageLayout.theme", p});
                              return Json();
                          }),
                      def("insert.picture", [this](Engine&, const Json& p) -> CommandResult {
                          sent.push_back({"insert.picture", p});
                          return Json{{"id", 7}};
                      })});
    }
    std::vector<std::pair<std::string, Json>> sent;
    CommandRegistry stand_ins;
};

TEST_F(ForwardTest, ThemeColorsKeepsTheNameUnlessGiven) {
    // The current theme name is added only when the key is absent. An explicit null counts as
    // given and is passed on as null, and parameters that are no object, such as 5, are treated as
    // empty.
    const std::string name = wb().theme->name;
    ASSERT_TRUE(cells::theme_colors(engine, Json{{"colors", Json::array()}}, stand_ins));
    ASSERT_TRUE(
        cells::theme_colors(engine, Json{{"name", nullptr}, {"majorFont", "X"}}, stand_ins));
    ASSERT_TRUE(cells::theme_colors(engine, Json(5), stand_ins));
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].second, (Json{{"colors", Json::array()}, {"name", name}}));
    EXPECT_EQ(sent[1].second, (Json{{"name", nullptr}, {"majorFont", "X"}}));
    EXPECT_EQ(sent[2].second, (Json{{"name", name}}));
}

TEST_F(ForwardTest, ThemeFontsWritesBackNameAndColours) {
    // `major` is renamed to majorFont, the absent minor font is sent as null, and unknown keys
    // such as `other` are dropped.
    ASSERT_TRUE(cells::theme_fonts(engine, Json{{"major", "Cambria"}, {"other", 1}}, stand_ins));
    ASSERT_EQ(sent.size(), 1u);
    const Json& p = sent[0].second;
    EXPECT_EQ(p["name"], wb().theme->name);
    // All twelve theme colours are sent back, each as six characters, so changing the fonts leaves
    // the colours as they were.
    ASSERT_EQ(p["colors"].size(), 12u);
    EXPECT_EQ(p["colors"][0].get<std::string>().size(), 6u);
    EXPECT_EQ(p["majorFont"], "Cambria");
    EXPECT_TRUE(p["minorFont"].is_null());
    EXPECT_FALSE(p.contains("other"));
}

TEST_F(ForwardTest, BackgroundInsertsThroughThePictureCommandOrClears) {
    // The caller's `alt` and `at` are overridden. The fixed alt text matters later, because
    // clearing finds the background pictures by it.
    EXPECT_EQ(*cells::background(engine, Json{{"path", "/x.png"}, {"alt", "mine"}, {"at", "C3"}},
                                 stand_ins),
              (Json{{"id", 7}}));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second,
              (Json{{"path", "/x.png"}, {"alt", "Sheet background"}, {"at", "A1"}}));
    auto& images = doc().workbook_mut().sheet_mut(0).images.write();
    // Three pictures with the background text on the first and last, so clearing must remove every
    // match and keep the logo between them.
    images.resize(3);
    images[0].alt = "Sheet background";
    images[1].alt = "logo";
    images[2].alt = "Sheet background";
    ASSERT_TRUE(cells::background(engine, Json{{"clear", true}}, stand_ins));
    ASSERT_EQ(sheet().images->size(), 1u);
    EXPECT_EQ(sheet().images->front().alt, "logo");
    EXPECT_EQ(sent.size(), 1u) << "clearing sends nothing";
    // Goes through the fixture's own registry, so the picture command really tries to open the
    // path; this relies on there being no such file.
    EXPECT_EQ(fails("pageLayout.background", Json{{"path", "/x.png"}}),
              "/x.png: No such file or directory")
        << "the picture command's refusal comes back unchanged";
}

TEST_F(FormatTest, RecentlyUsedFunctionsComeFromTheJournal) {
    set("A1", "=SUM(1,IF(TRUE,2,3))");
    set("A2", "=VLOOKUP(1,B1:C2,2)");
    set("A3", "sum(4)");
    set("A4", "plain words, (");
    ok("cell.set", Json{{"cell", "A5"}, {"value", "=MAX(1)"}});
    // Newest entries come first and a name is listed once. "sum(4)" in A3 counts without an "="
    // and in any case, so SUM leads, then VLOOKUP from A2; A1 adds only IF, its SUM being listed
    // already. The lone bracket in A4 names no function, and MAX, sent under `value`, does not
    // appear.
    EXPECT_EQ(ok("formulas.recentlyUsed"), (Json{"SUM", "VLOOKUP", "IF"}));
}

TEST_F(FormatTest, UseInFormulaAddInsAndLasso) {
    const std::size_t requests = engine.ui_requests.size();
    EXPECT_EQ(ok("formulas.useInFormula", Json{{"name", "Rate"}}), Json());
    ASSERT_EQ(engine.ui_requests.size(), requests + 1);
    EXPECT_EQ(engine.ui_requests.back().kind, UiRequest::Kind::InsertText);
    EXPECT_EQ(engine.ui_requests.back().text, "Rate");
    // A name that is not a string is treated like a missing one.
    EXPECT_EQ(fails("formulas.useInFormula", Json{{"name", 3}}),
              "invalid parameters for `formulas.useInFormula`: missing `name`");
    // A newly made engine, without the fixture's setup, is enough for this command.
    Engine bare;
    EXPECT_EQ(
        *run_command(bare, "home.addIns", Json::object()),
        (Json{{"addIns", Json::array()}, {"hint", "Use calvix-cli mcp or Automate › scripts"}}));
    engine.ink_tool = "pen";
    const std::size_t undo = doc().undo.size();
    ok("draw.lasso");
    // The lasso puts the pen away by emptying the ink tool, which is state of the engine and not
    // of the document, so no undo step is made.
    EXPECT_EQ(engine.ink_tool, "");
    EXPECT_EQ(doc().undo.size(), undo);
}

}  // namespace
}  // namespace calvix::engine::test
