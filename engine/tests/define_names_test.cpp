// Defining, editing, renaming and deleting names: the name rules, relative
// refers-to texts, the program-data guard, renames that carry every formula
// seeing the name (cells, names, conditional formats, validation, charts)
// and the recalculation that follows each name edit.
#include "engine/command_families/formulas/formulas_handlers.h"
#include "engine/command_families/formulas/name_rules.h"
#include "engine/tests/edit_fixture.h"
#include "engine/tests/lambda_cost.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"

namespace calvix::engine::test {
namespace {

class NamesTest : public EditTest {
  protected:
    // Finds a name by exact spelling, unlike the commands, which ignore case. An empty scope means
    // the workbook, a number the index of a sheet. The pointer leads into the name list, so use it
    // before the next command changes that list.
    const model::DefinedName* entry(std::string_view name,
                                    std::optional<std::uint64_t> scope = {}) {
        for (const auto& n : *wb().names)
            if (n.name == name && n.scope == scope) return &n;
        return nullptr;
    }
    // Goes through the command and expects success; refusals are tested with `fails` instead.
    Json define(Json params) { return ok("formulas.defineName", std::move(params)); }
};

TEST(NameRules, ValidNames) {
    // Near misses of cell references must pass: XFE1 is one column past the last column XFD, A0
    // has no such row, and R1C1A and A1B carry an extra letter. The reserved names are compared
    // whole, so `_xlnm.Print_Areas` passes, and `_xlchart` is fine without the dot.
    for (const char* good :
         {"_", "\\path", "\xC3\xA9t\xC3\xA9", "a.b?c", "x12_3", "R1C1A", "A1B", "XFE1", "A0",
          "_2024", "Net__", "_xlnm.Criteria", "_xlnm.Print_Areas", "__xlnm.Print_Area", "_xlchart"})
        EXPECT_TRUE(is_valid_defined_name(good)) << good;
    // The last ones an xlsx file keeps for itself: read back, they would be
    // no names.
    for (const char* bad :
         {"", "1abc", ".x", "A1", "xfd1048576", "B$7", "R2C3", "C", "r", "rc", "a b", "a-b", "RX1",
          "_xlnm._FilterDatabase", "_XLNM._filterdatabase", "_xlnm.Print_Area",
          "_xlnm.print_titles", "_xlchart.v1.0", "_XLCHART.x"})
        EXPECT_FALSE(is_valid_defined_name(bad)) << bad;
    // RX1 is the cell in column RX, row 1: a name spelled so would hide it.
    EXPECT_TRUE(is_valid_defined_name(std::string(255, 'n')));
    // The limit is 255 characters, so this is the first length refused.
    EXPECT_FALSE(is_valid_defined_name(std::string(256, 'n')));
    // Characters, not bytes: 255 two-byte letters still pass.
    std::string accented;
    // Builds 255 characters in 510 bytes; a limit on bytes would refuse it.
    for (int i = 0; i < 255; ++i) accented += "\xC3\xA9";
    EXPECT_TRUE(is_valid_defined_name(accented));
}

TEST_F(NamesTest, RefersToIsStoredFromA1AndTheSelectionIsAbsolute) {
    struct Case {
        const char* active;
        const char* given;
        const char* stored;
    };
    // A relative reference is stored as its offset from the active cell, applied to A1. With B2
    // active, `=B2` is offset zero and becomes A1, and `=A1` is one up and one left, which wraps
    // to the last cell. With A1 active the text stays as given. Absolute parts never move, and all
    // leading equals signs are dropped.
    const Case cases[] = {
        {"B2", "=B2", "A1"},         {"A1", "=B2", "B2"},
        {"B2", "$B$2", "$B$2"},      {"A1", "==Sheet1!$A$1", "Sheet1!$A$1"},
        {"B2", "=A1", "XFD1048576"},  // wraps at the grid's edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        ok("selection.set", {{"range", c.active}});
        // The reply puts one equals sign in front of the stored text.
        EXPECT_EQ(define({{"name", "Rel"}, {"refersTo", c.given}})["refersTo"],
                  std::string("=") + c.stored);
    }
    EXPECT_EQ(std::ranges::count_if(*wb().names, [](auto& n) { return n.name == "Rel"; }), 1)
        << "defining again replaces";
    (void)doc().workbook_mut().add_sheet("My Data");
    doc().set_active_sheet(1);
    ok("selection.set", {{"range", "B3:D9"}});
    // Without `refersTo` the selection is used, made absolute and prefixed with its sheet. The
    // name of the sheet has a space and so needs quotes.
    EXPECT_EQ(define({{"name", "Block"}})["refersTo"], "='My Data'!$B$3:$D$9");
}

TEST_F(NamesTest, RefusalsChangeNothing) {
    // Taken before the first refusal and compared after the last one: a refused command must not
    // leave an undo step either.
    const std::size_t undo = doc().undo.size();
    // Empty parameters are not an error: the command asks for its dialog and returns null.
    EXPECT_EQ(define(Json::object()), Json());
    ASSERT_FALSE(engine.ui_requests.empty());
    EXPECT_EQ(engine.ui_requests.back().dialog, "defineName");
    for (const char* refused : {"A1", "_xlnm.Print_Area", "_xlnm._FilterDatabase"})
        EXPECT_EQ(fails("formulas.defineName", {{"name", refused}, {"refersTo", "1"}}),
                  "The name that you entered is not valid.")
            << refused;
    EXPECT_EQ(fails("formulas.defineName", {{"name", "X"}, {"refersTo", "=SUM("}}),
              "There's a problem with this formula.");
    // The scope keyword is matched with its case. `workbook` in lower case is looked up as a sheet
    // name and not found, while `Workbook` is accepted in the delete test below.
    EXPECT_NE(
        fails("formulas.defineName", {{"name", "X"}, {"refersTo", "1"}, {"scope", "workbook"}})
            .find("no such sheet"),
        std::string::npos);
    EXPECT_NE(fails("formulas.defineName", {{"name", "X"}, {"oldName", "Nope"}})
                  .find("no such name to edit"),
              std::string::npos);
    EXPECT_NE(fails("formulas.deleteName", {{"name", "Nope"}}).find("no such name"),
              std::string::npos);
    EXPECT_NE(fails("formulas.deleteName", Json::object()).find("missing `name`"),
              std::string::npos);
    // Neither the undo list nor the names may have grown after all the refusals above.
    EXPECT_EQ(doc().undo.size(), undo);
    EXPECT_TRUE(wb().names->empty());

    // Two names are needed for the clash: renaming Tax to `rate` collides with Rate, since names
    // differing only in case are the same name.
    define({{"name", "Tax"}, {"refersTo", "1"}});
    define({{"name", "Rate"}, {"refersTo", "2"}});
    EXPECT_EQ(
        fails("formulas.defineName", {{"name", "rate"}, {"oldName", "Tax"}, {"refersTo", "3"}}),
        "The name entered already exists. Enter a unique name.");
}

TEST_F(NamesTest, ProgramDataNamesNeedForce) {
    // Saving a view creates the guarded name, so there is something real to delete below.
    ok("view.customViews", {{"save", "V"}});
    const std::string refused =
        "'_qv_custom_views' is a name Tessary keeps its own data in (stored macros, scripts or "
        "views). Pass `force: true` to change it anyway.";
    // The guard ignores case, but the message repeats the name as it was typed.
    EXPECT_EQ(
        fails("formulas.defineName", {{"name", "_QV_custom_views"}, {"refersTo", "1"}}),
        "'_QV_custom_views' is a name Tessary keeps its own data in (stored macros, scripts or "
        "views). Pass `force: true` to change it anyway.");
    EXPECT_EQ(fails("formulas.deleteName", {{"name", "_qv_custom_views"}}), refused);
    // With `force` the same delete goes through.
    ok("formulas.deleteName", {{"name", "_qv_custom_views"}, {"force", true}});
    EXPECT_EQ(entry("_qv_custom_views"), nullptr);
}

// A formula that uses a name follows every change of it: a new refers-to,
// a rename, and the delete (#NAME?).
TEST_F(NamesTest, FormulasFollowRedefineRenameAndDelete) {
    define({{"name", "Tax"}, {"refersTo", "=5"}});
    set("A1", "=Tax*2");
    ASSERT_EQ(shown("A1"), "10");
    // Nothing touches A1 here, so 7 * 2 = 14 shows that the edit of the name alone recalculates
    // its users.
    define({{"name", "Tax"}, {"refersTo", "=7"}});
    EXPECT_EQ(shown("A1"), "14");
    // Renames and redefines in one step: the formula text must follow the new name and the value
    // the new refers-to, 8 * 2 = 16.
    define({{"name", "Rate"}, {"oldName", "Tax"}, {"refersTo", "=8"}});
    EXPECT_EQ(formula_of("A1"), "Rate*2");
    EXPECT_EQ(shown("A1"), "16");
    ok("formulas.deleteName", {{"name", "rate"}});
    EXPECT_EQ(shown("A1"), "#NAME?");
    EXPECT_EQ(formula_of("A1"), "Rate*2") << "deleting leaves formulas as they are";
    // Undo restores the name and recalculates. The formula kept its text through the delete, so it
    // resolves again.
    ok("edit.undo");
    EXPECT_EQ(shown("A1"), "16");
}

TEST_F(NamesTest, RenameReachesEveryFormulaThatSeesTheName) {
    (void)doc().workbook_mut().add_sheet("Local");
    define({{"name", "Tax"}, {"refersTo", "=0.2"}});
    // Sheet Local gets its own Tax, which hides the workbook one there. The same formula gives 1.2
    // on the first sheet and 1.5 on Local.
    define({{"name", "Tax"}, {"refersTo", "=0.5"}, {"scope", "Local"}});
    define({{"name", "Double"}, {"refersTo", "=Tax*2"}});
    set("A1", "=Tax+1");
    set("A1", "=Tax+1", 1);
    {
        // Rules and charts are written straight into the model. The block ends these references
        // before the next command runs.
        model::Sheet& s = doc().workbook_mut().sheet_mut(0);
        const model::CondFormat cf{.ranges = {RangeRef{{0, 0}, {0, 0}}},
                                   .rule = {.data = model::CfRule::Expression{"Tax>0", {}}}};
        s.cond_formats.write().push_back(cf);
        model::Validation v;
        v.f1 = "=Tax";
        s.validations.write().push_back(v);
        model::Chart chart;
        // A series name is a formula only with a leading equals sign, whereas `values` is one
        // without it. The second series has the plain text "Tax" as its name and must survive the
        // rename.
        chart.series.push_back(model::Series{.name = "=Tax", .values = "Tax"});
        chart.series.push_back(model::Series{.name = "Tax", .values = "Sheet1!$A$1"});
        s.charts.write().push_back(chart);
        // The same rules on the sheet with its own Tax stay.
        model::Sheet& local = doc().workbook_mut().sheet_mut(1);
        local.cond_formats.write().push_back(cf);
    }
    const std::string before = shown("A1");
    // The refers-to stays 0.2, so any changed value would come from a formula that lost its name.
    define({{"name", "Levy"}, {"oldName", "Tax"}, {"refersTo", "=0.2"}});
    EXPECT_EQ(shown("A1"), before) << "values after a rename are those before";
    EXPECT_EQ(formula_of("A1"), "Levy+1");
    EXPECT_EQ(formula_of("A1", 1), "Tax+1") << "the sheet's own Tax hides the workbook one";
    // Formulas inside other names are rewritten too, or Double would point at a name that is gone.
    EXPECT_EQ(entry("Double")->formula, "Levy*2");
    const model::Sheet& s = sheet(0);
    EXPECT_EQ(std::get<model::CfRule::Expression>((*s.cond_formats)[0].rule.data).formula,
              "Levy>0");
    // The equals sign is kept when the stored text has one.
    EXPECT_EQ((*s.validations)[0].f1, "=Levy");
    EXPECT_EQ((*s.charts)[0].series[0].name, "=Levy");
    EXPECT_EQ((*s.charts)[0].series[0].values, "Levy");
    EXPECT_EQ((*s.charts)[0].series[1].name, "Tax") << "a plain series name is text";
    EXPECT_EQ(std::get<model::CfRule::Expression>((*sheet(1).cond_formats)[0].rule.data).formula,
              "Tax>0");

    // Renaming the sheet's own Tax reaches that sheet only.
    define({{"name", "Own"},
            {"oldName", "Tax"},
            {"oldScope", "Local"},
            {"scope", "Local"},
            {"refersTo", "=0.5"}});
    // The scopes are kept apart in both directions: this rename leaves the first sheet's formula
    // alone.
    EXPECT_EQ(formula_of("A1", 1), "Own+1");
    EXPECT_EQ(shown("A1", 1), "1.5");
    EXPECT_EQ(formula_of("A1"), "Levy+1");
    // A change of case only is no rename.
    define({{"name", "LEVY"}, {"oldName", "Levy"}, {"refersTo", "=0.2"}});
    // The formula keeps the old spelling, which still resolves because case is ignored.
    EXPECT_EQ(formula_of("A1"), "Levy+1");
}

TEST_F(NamesTest, DeleteWithoutScopeTakesEveryScope) {
    (void)doc().workbook_mut().add_sheet("Two");
    define({{"name", "N"}, {"refersTo", "1"}});
    define({{"name", "N"}, {"refersTo", "2"}, {"scope", "Two"}});
    // A given scope is exact: N exists in the workbook and on Two, but the delete does not fall
    // back to either.
    EXPECT_NE(
        fails("formulas.deleteName", {{"name", "N"}, {"scope", "Sheet1"}}).find("no such name"),
        std::string::npos);
    ok("formulas.deleteName", {{"name", "n"}, {"scope", "Workbook"}});
    EXPECT_EQ(entry("N"), nullptr);
    // The workbook name is gone while the one on the second sheet, index 1, remains.
    EXPECT_NE(entry("N", 1), nullptr);
    // Puts the workbook name back so that the delete without a scope has two entries to remove.
    define({{"name", "N"}, {"refersTo", "1"}});
    ok("formulas.deleteName", {{"name", "N"}});
    EXPECT_TRUE(wb().names->empty());
}

}  // namespace
}  // namespace calvix::engine::test

namespace calvix::engine::test {
namespace {

TEST_F(NamesTest, NameManagerListsVisibleNamesWithValues) {
    (void)doc().workbook_mut().add_sheet("Other");
    set("A1", 4);
    set("A1", 9, 1);
    define({{"name", "Here"}, {"refersTo", "=Sheet1!$A$1*2"}, {"comment", "twice"}});
    ok("selection.set", {{"range", "B2"}});
    define({{"name", "Rel"}, {"refersTo", "=B2"}, {"scope", "Other"}});
    // Added directly because the command refuses a formula that does not parse, as the refusal
    // test shows, and this test needs one in the list.
    auto& names = doc().workbook_mut().names.write();
    names.push_back(model::DefinedName{.name = "Broken", .formula = "SUM(("});
    names.push_back(model::DefinedName{.name = "Secret", .formula = "1", .hidden = true});
    const Json list = ok("formulas.nameManager");
    // Four names exist, but the hidden one is left out.
    ASSERT_EQ(list.size(), 3u);
    // The value is computed from the first sheet's 4, doubled to 8, and sent as a number.
    EXPECT_EQ(list[0], (Json{{"name", "Here"},
                             {"refersTo", "=Sheet1!$A$1*2"},
                             {"scope", "Workbook"},
                             {"value", 8},
                             {"comment", "twice"}}));
    // Stored as A1 because B2 was active when the name was defined.
    EXPECT_EQ(list[1]["refersTo"], "=A1");
    EXPECT_EQ(list[1]["scope"], "Other");
    EXPECT_EQ(list[1]["value"], 9) << "a relative name is evaluated at A1 of its own sheet";
    // A formula that cannot be parsed gives an error value in its own entry, and the rest of the
    // list is still returned.
    EXPECT_EQ(list[2]["value"], (Json{{"error", "#NAME?"}}));
}

// Each name alone stays inside the LAMBDA budget; together they don't, and the
// names past it show #CALC! instead of the listing running on. The listing
// gets room for four and a half of them, so the budget is spent in
// milliseconds rather than in the minutes sixteen million units take.
TEST_F(NamesTest, NameManagerEvaluatesOnOneBudget) {
    // The name calls itself, so evaluating `Fib(15)` takes many nested LAMBDA calls and uses a
    // measurable amount of the budget.
    define({{"name", "Fib"}, {"refersTo", "=LAMBDA(n,IF(n<2,n,Fib(n-1)+Fib(n-2)))"}});
    for (int i = 0; i < 12; ++i)
        define({{"name", "Fib15_" + std::to_string(i)}, {"refersTo", "=Fib(15)"}});
    const std::uint64_t one = lambda_cost(wb(), "Fib(15)");
    // A cost of zero would make the budget below zero as well and the counts meaningless.
    ASSERT_GT(one, 0u);
    // The budget follows the measured cost, so the test still holds if the cost of a call changes.
    // Four evaluations fit; the half left over is too little for the fifth.
    const Json list =
        flat_reply_json(name_manager_list(wb(), doc().active_sheet(), 4 * one + one / 2));
    // Running out of budget drops no entries: Fib itself and the twelve names that call it are all
    // listed.
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list[0]["value"], (Json{{"error", "#CALC!"}})) << "a LAMBDA itself";
    for (std::size_t i = 1; i <= 4; ++i) EXPECT_EQ(list[i]["value"], 610) << i;
    // The fifth name uses up the rest, and the later ones get no fresh budget of their own.
    for (std::size_t i = 5; i <= 12; ++i)
        EXPECT_EQ(list[i]["value"], (Json{{"error", "#CALC!"}})) << i;
}

}  // namespace
}  // namespace calvix::engine::test
