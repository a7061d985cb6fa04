// engine/tests/whatif_scenarios_test.cpp — the scenario commands end to end:
// capture, replace, the cell list rules, showing values as typed entries,
// deletion, and the stored list's pieces read back.
#include <gtest/gtest.h>

#include "core/cell_ref.h"
#include "engine/command_families/whatif/scenarios/scenario_store.h"
#include "engine/command_families/whatif/scenarios/scenario_summary.h"
#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"
#include "model/defined_name.h"

namespace calvix::engine {
namespace scenario_tests {

using namespace test;

// Sheet1 starts with B2 = 10 and B3 = B2*2, so 20. Both are entered through commands, so the undo
// list is not empty when a test begins.
struct Fixture {
    Engine engine;
    Fixture() {
        model::Workbook b;
        EXPECT_TRUE(b.add_sheet("Sheet2"));
        open(engine, std::move(b));
        set("B2", "10");
        set("B3", "=B2*2");
    }
    // A failed ASSERT_TRUE leaves only this function, not the test that called it.
    void set(const char* cell, const char* input) {
        const auto r = run_command(engine, "cell.set", Json{{"cell", cell}, {"input", input}});
        ASSERT_TRUE(r) << r.error().text();
    }
    CommandResult run(std::string_view id, Json params) { return run_command(engine, id, params); }
    // Returns "ok" on success, so that a single comparison covers both an expected error text and
    // an expected success.
    std::string error(std::string_view id, Json params) {
        const auto r = run(id, std::move(params));
        return r ? std::string("ok") : r.error().text();
    }
    // Counts the defined names that hold the scenario list. However many scenarios there are, they
    // share one such name; with none stored the count is 0.
    std::size_t scenario_names() {
        std::size_t n = 0;
        for (const auto& name : *active(engine).workbook().names) n += name.name == "_qv_scenarios";
        return n;
    }
};

// Without values, the command captures what the cells show: B3 gives 20, not its formula. The name
// is trimmed and the range is spelled out cell by cell.
TEST(Scenarios, AddCapturesTheShownValuesAsOneUndoStep) {
    Fixture f;
    // The fixture's own edits are already on the undo list, so the test compares against this
    // count rather than against 1.
    const std::size_t undo = active(f.engine).undo.size();
    const auto out = f.run("data.scenarioAdd", Json{{"name", "  Best "}, {"changing", "B2:B3"}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ(
        out->dump(),
        R"({"changing":"B2,B3","comment":"","name":"Best","sheet":"Sheet1","values":[10.0,20.0]})");
    EXPECT_EQ(active(f.engine).undo.size(), undo + 1);
    const model::DefinedName& stored = active(f.engine).workbook().names->back();
    EXPECT_EQ(stored.name, "_qv_scenarios");
    EXPECT_TRUE(stored.hidden);
    // No scope means that the name belongs to the workbook, so a single list serves all sheets.
    EXPECT_FALSE(stored.scope);
    EXPECT_EQ(stored.comment, "Tessary Scenario Manager data");
    // The list is kept as a string literal inside a formula, hence the opening quote.
    EXPECT_EQ(stored.formula.front(), '"');
}

TEST(Scenarios, AddRefusals) {
    Fixture f;
    struct Case {
        Json params;
        std::string error;
    };
    // The counts behind the limits: B2:C3 is 4 cells against 3 values, and A1:F6 is 36 cells
    // against a limit of 32. In "Sheet2!B2,B3" the sheet prefix covers B2 only; B3 falls on the
    // active sheet, so two sheets are involved.
    const Case cases[] = {
        {Json{{"changing", "B2"}}, "invalid parameters for `data.scenarioAdd`: missing `name`"},
        {Json{{"name", "  "}, {"changing", "B2"}},
         "invalid parameters for `data.scenarioAdd`: missing `name`"},
        {Json{{"name", std::string(256, 'n')}, {"changing", "B2"}},
         "invalid parameters for `data.scenarioAdd`: the name is too long (255 characters max)"},
        {Json{{"name", "X"}}, "invalid parameters for `data.scenarioAdd`: missing `changing`"},
        {Json{{"name", "X"}, {"changing", "B2:C3"}, {"values", {1, 2, 3}}},
         "invalid parameters for `data.scenarioAdd`: 3 values for 4 changing cells"},
        {Json{{"name", "X"}, {"changing", "A1:F6"}},
         "invalid parameters for `data.scenarioAdd`: too many cells (at most 32)"},
        {Json{{"name", "X"}, {"changing", "Sheet2!B2,B3"}},
         "invalid parameters for `data.scenarioAdd`: all cells must be on one sheet"},
        {Json{{"name", "X"}, {"changing", " , "}},
         "invalid parameters for `data.scenarioAdd`: no changing cells"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.error("data.scenarioAdd", c.params), c.error) << c.params.dump();
    // One fixture serves all the cases because a refusal must store nothing, which this count
    // confirms.
    EXPECT_EQ(f.scenario_names(), 0u);
    std::string accented;
    for (int i = 0; i < 255; ++i) accented += "é";
    // The length limit counts characters, not bytes: 255 of these letters take 510 bytes in UTF-8
    // and still pass. Naming the same cell twice is not refused either.
    EXPECT_EQ(f.error("data.scenarioAdd", Json{{"name", accented}, {"changing", "B2,B2"}}), "ok");
}

// Names are compared without regard to case, so "best" collides with "Best". The refusal quotes
// the name as it was asked for.
TEST(Scenarios, TheSameNameOnASheetIsReplacedOnlyWhenAsked) {
    Fixture f;
    ASSERT_TRUE(f.run("data.scenarioAdd", Json{{"name", "Best"}, {"changing", "B2"}}));
    ASSERT_TRUE(f.run("data.scenarioAdd", Json{{"name", "Other"}, {"changing", "B2"}}));
    EXPECT_EQ(f.error("data.scenarioAdd", Json{{"name", "best"}, {"changing", "B2"}}),
              "A scenario named 'best' already exists on this sheet.");
    ASSERT_TRUE(
        f.run("data.scenarioAdd",
              Json{{"name", "best"}, {"changing", "B2:C3"}, {"replace", true}, {"comment", "c"}}));
    const auto list = load_scenarios(active(f.engine).workbook());
    // A replacement takes the old entry's place in the list instead of moving to the end, and
    // brings its own spelling, cells and comment. The range is stored row by row: B2, C2, then B3,
    // C3.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "best");
    EXPECT_EQ(list[0].changing, "B2,C2,B3,C3");
    EXPECT_EQ(list[0].comment, "c");
    EXPECT_EQ(list[1].name, "Other");
}

// Both scenarios are called Best. That is allowed because a name has to be unique only within its
// sheet, and the second belongs to Sheet2 through its changing cell.
TEST(Scenarios, TheManagerListsBySheet) {
    Fixture f;
    ASSERT_TRUE(f.run("data.scenarioAdd", Json{{"name", "Best"}, {"changing", "B2"}}));
    ASSERT_TRUE(f.run("data.scenarioAdd", Json{{"name", "Best"}, {"changing", "Sheet2!B2"}}));
    // Gives the sheet name of each listed scenario followed by a semicolon, so the result shows
    // both which scenarios were listed and in what order.
    auto names = [&](Json params) {
        std::string out;
        const auto listed = f.run("data.scenarioManager", params);
        for (const Json& s : (*listed)["scenarios"]) out += s["sheet"].get<std::string>() + ";";
        return out;
    };
    // Without a sheet parameter only the active sheet is listed, while "*" lists them all. A sheet
    // that does not exist gives an empty list, not an error.
    EXPECT_EQ(names(Json::object()), "Sheet1;");
    EXPECT_EQ(names(Json{{"sheet", "*"}}), "Sheet1;Sheet2;");
    EXPECT_EQ(names(Json{{"sheet", "SHEET2"}}), "Sheet2;");
    EXPECT_EQ(names(Json{{"sheet", "Nowhere"}}), "");
}

TEST(Scenarios, ShowEntersTheValuesAsTyped) {
    Fixture f;
    // Entering 50% gives D2 a percent format before the scenario is shown. The stored 0.25 must
    // land there as 0.25; read like typing into a percent cell, it would become 0.0025.
    f.set("D2", "50%");
    ASSERT_TRUE(f.run("data.scenarioAdd", Json{{"name", "Case"},
                                               {"changing", "B2,C2,E2,D2"},
                                               {"values", {"=B3+1", true, nullptr, 0.25}}}));
    // E2 is filled after the capture, so that showing the stored null has something to clear.
    f.set("E2", "gone");
    const auto shown = f.run("data.scenarioShow", Json{{"name", "case"}});
    ASSERT_TRUE(shown) << shown.error().text();
    const model::Sheet& s = active(f.engine).workbook().sheet(0);
    model::CellPtr b2 = s.cells().get(1, 1);
    // The stored text starting with "=" becomes a formula. B3 reads B2 and this formula reads B3,
    // a cycle, so the test looks for the formula and not for a value.
    ASSERT_TRUE(b2 && b2->formula);
    EXPECT_EQ(s.value_at(1, 2).kind(), ValueKind::Bool);
    EXPECT_EQ(s.value_at(1, 4).kind(), ValueKind::Empty);
    EXPECT_EQ(s.value_at(1, 3).as_number(), 0.25);  // not divided by 100
    EXPECT_EQ(f.error("data.scenarioShow", Json{{"name", "none"}}),
              "invalid parameters for `data.scenarioShow`: no scenario named `none`");
}

// Sheet1 is active throughout, so the scenario is found although it belongs to another sheet, and
// its value goes to Sheet2!C3.
TEST(Scenarios, ShowFindsAScenarioOfAnotherSheetAndRefusesAGoneSheet) {
    Fixture f;
    ASSERT_TRUE(f.run("data.scenarioAdd",
                      Json{{"name", "There"}, {"changing", "Sheet2!C3"}, {"values", {7}}}));
    ASSERT_TRUE(f.run("data.scenarioShow", Json{{"name", "there"}}));
    EXPECT_EQ(number_at(f.engine, 2, 2, 1), 7);
    ASSERT_TRUE(
        run_command(f.engine, "sheet.rename", Json{{"sheet", "Sheet2"}, {"name", "Renamed"}}));
    // The record keeps its sheet by name and a rename does not update it. The scenario is still
    // found, but the sheet it asks for is gone.
    EXPECT_EQ(f.error("data.scenarioShow", Json{{"name", "There"}}),
              "invalid parameters for `data.scenarioShow`: the scenario's sheet `Sheet2` no longer "
              "exists");
}

TEST(Scenarios, DeletingTheLastRemovesTheStore) {
    Fixture f;
    ASSERT_TRUE(f.run("data.scenarioAdd", Json{{"name", "Only"}, {"changing", "B2"}}));
    EXPECT_EQ(f.scenario_names(), 1u);
    const auto out = f.run("data.scenarioDelete", Json{{"name", "ONLY"}});
    ASSERT_TRUE(out) << out.error().text();
    // The reply gives the stored spelling "Only", not the "ONLY" that was asked for.
    EXPECT_EQ(out->dump(), R"({"deleted":"Only"})");
    // Deleting the last scenario removes the defined name itself instead of leaving an empty list
    // behind.
    EXPECT_EQ(f.scenario_names(), 0u);
    EXPECT_EQ(f.error("data.scenarioDelete", Json::object()),
              "invalid parameters for `data.scenarioDelete`: missing `name`");
}

// A string literal in a formula can hold at most 255 characters. The six comments alone come to
// 360, so the list has to be cut into pieces joined with "&".
TEST(Scenarios, ALongListIsStoredInPiecesAndReadsBack) {
    Fixture f;
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(
            f.run("data.scenarioAdd", Json{{"name", "say \"" + std::to_string(i) + "\" twice"},
                                           {"changing", "B2:B3"},
                                           {"comment", std::string(60, 'x')}}));
    const model::DefinedName& stored = active(f.engine).workbook().names->back();
    EXPECT_NE(stored.formula.find("\"&\""), std::string::npos);
    const auto list = load_scenarios(active(f.engine).workbook());
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[5].name, "say \"5\" twice");
    // The first piece takes the 250 letters and the second the quote and the b. The quote is
    // doubled inside its own piece, so a cut never separates the two halves of a doubled quote.
    EXPECT_EQ(scenario_store_formula(std::string(250, 'a') + "\"b"),
              "\"" + std::string(250, 'a') + "\"&\"\"\"b\"");
}

// The list is written straight into the workbook to spare a thousand commands. The stored
// scenarios are on Sheet2 and the new one is for Sheet1, so the limit counts the whole workbook,
// not one sheet.
TEST(Scenarios, TheThousandAndFirstIsRefused) {
    Fixture f;
    model::Workbook& wb = active(f.engine).workbook_mut();
    std::vector<ScenarioRecord> many(1'000);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = {"s" + std::to_string(i), "Sheet2", "B2", {}, ""};
    store_scenarios(wb, many);
    EXPECT_EQ(f.error("data.scenarioAdd", Json{{"name", "one more"}, {"changing", "B2"}}),
              "invalid parameters for `data.scenarioAdd`: too many scenarios");
}

}  // namespace scenario_tests
}  // namespace calvix::engine

namespace calvix::engine {
namespace scenario_summary_tests {

using namespace test;

// Sheet1: B2:B4 hold 5, 6, 7 and B10 =SUM(B2:B4); Low pairs B2,B3 with 1, 2
// and High B3,B4 with 30, 40.
struct Fixture {
    Engine engine;
    Fixture() {
        model::Workbook b;
        EXPECT_TRUE(b.add_sheet("Sheet2"));
        open(engine, std::move(b));
        // Naming std::pair in the first entry gives the braced entries after it their type. The
        // cells are filled before the scenarios are added, and since those bring their own values,
        // the sheet keeps 5, 6 and 7.
        for (const auto& [cell, input] :
             {std::pair{"B2", "5"}, {"B3", "6"}, {"B4", "7"}, {"B10", "=SUM(B2:B4)"}})
            EXPECT_TRUE(run_command(engine, "cell.set", Json{{"cell", cell}, {"input", input}}));
        EXPECT_TRUE(run_command(engine, "data.scenarioAdd",
                                Json{{"name", "Low"}, {"changing", "B2,B3"}, {"values", {1, 2}}}));
        EXPECT_TRUE(
            run_command(engine, "data.scenarioAdd",
                        Json{{"name", "High"}, {"changing", "B3,B4"}, {"values", {30, 40}}}));
    }
    // The cell text must be a valid address, because the parsed reference is used without a check.
    Value at(std::size_t sheet, const char* cell) {
        const auto ref = parse_cell_ref(cell);
        return active(engine).workbook().sheet(sheet).value_at(ref->row, ref->col);
    }
};

// B3 is in both scenarios, so four listed cells make three changing ones. A cell that a scenario
// leaves out keeps its current value: B10 is 1 + 2 + 7 = 10 for Low and 5 + 30 + 40 = 75 for High,
// against 18 now.
TEST(ScenarioSummary, TheReportComparesValuesAndResults) {
    Fixture f;
    const auto out = run_command(f.engine, "data.scenarioSummary", Json{{"resultCells", "B10"}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ(out->dump(),
              R"({"changingCells":3,"resultCells":1,"scenarios":2,"sheet":"Scenario Summary"})");
    const model::Workbook& wb = active(f.engine).workbook();
    ASSERT_EQ(wb.sheets.size(), 3u);
    // The report is added as the third sheet and becomes the active one.
    EXPECT_EQ(wb.active_sheet.get(), 2u);
    const struct {
        const char* cell;
        Value value;
    } cells[] = {
        {"B2", Value::text_from_str("Scenario Summary")},
        {"D3", Value::text_from_str("Low")},
        {"E3", Value::text_from_str("High")},
        {"B5", Value::text_from_str("$B$2")},
        {"C5", Value::number(5)},
        {"D5", Value::number(1)},
        {"E5", Value::number(5)},
        {"C6", Value::number(6)},
        {"D6", Value::number(2)},
        {"E6", Value::number(30)},
        {"D7", Value::number(7)},
        {"E7", Value::number(40)},
        {"B8", Value::text_from_str("Result Cells:")},
        {"B9", Value::text_from_str("$B$10")},
        {"C9", Value::number(18)},
        {"D9", Value::number(10)},
        {"E9", Value::number(75)},
    };
    for (const auto& c : cells) EXPECT_TRUE(f.at(2, c.cell).eq(c.value)) << c.cell;
    EXPECT_EQ(f.at(2, "B11").kind(), ValueKind::Text);
    EXPECT_EQ(f.at(0, "B10").as_number(), 18);  // the user's cells are untouched
    // An ordinary edit must still go through while the report is the active sheet.
    const auto again = run_command(f.engine, "cell.set", Json{{"cell", "A1"}, {"input", "x"}});
    ASSERT_TRUE(again);
}

TEST(ScenarioSummary, RefusalsAndTheNextName) {
    Fixture f;
    EXPECT_EQ(run_command(f.engine, "data.scenarioSummary", Json{{"resultCells", "Sheet2!B10"}})
                  .error()
                  .text(),
              "invalid parameters for `data.scenarioSummary`: result cells must be on the "
              "scenarios' sheet");
    // Blank result cells count as none given, and the report is still made.
    ASSERT_TRUE(run_command(f.engine, "data.scenarioSummary", Json{{"resultCells", "  "}}));
    // The new report is now active and has no scenarios of its own, so Sheet1 must be activated
    // before the next summary.
    ASSERT_TRUE(run_command(f.engine, "sheet.activate", Json{{"sheet", "Sheet1"}}));
    const auto second = run_command(f.engine, "data.scenarioSummary", Json::object());
    ASSERT_TRUE(second) << second.error().text();
    // The number is 2 because one report exists already; the refused call at the top left no sheet
    // behind.
    EXPECT_EQ((*second)["sheet"], "Scenario Summary 2");
    ASSERT_TRUE(run_command(f.engine, "sheet.activate", Json{{"sheet", "Sheet2"}}));
    EXPECT_EQ(run_command(f.engine, "data.scenarioSummary", Json::object()).error().text(),
              "There are no scenarios on this sheet.");
}

TEST(ScenarioSummary, StoredValuesReadAsTyped) {
    // Text is read as if typed, so "12%" becomes 0.12. A formula stays text and is not evaluated,
    // null and the empty string give an empty value, and an array falls back to text.
    EXPECT_EQ(scenario_value_to_value(Json("12%"), false).as_number(), 0.12);
    EXPECT_EQ(scenario_value_to_value(Json("=A1"), false).kind(), ValueKind::Text);
    EXPECT_EQ(scenario_value_to_value(Json(nullptr), false).kind(), ValueKind::Empty);
    EXPECT_EQ(scenario_value_to_value(Json(""), false).kind(), ValueKind::Empty);
    EXPECT_EQ(scenario_value_to_value(Json::array({1, 2}), false).kind(), ValueKind::Text);
}

}  // namespace scenario_summary_tests
}  // namespace calvix::engine
