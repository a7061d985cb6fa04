// engine/tests/macro_tracked_ranges_test.cpp — a run's inputs, output anchor
// and Repeat ranges following the structural edits of its steps: rows,
// columns and cells inserted and deleted, sheets renamed, moved and deleted.
#include <gtest/gtest.h>

#include "engine/macros/run/tracked_ranges.h"
#include "engine/tests/macro_run_fixture.h"

namespace calvix::engine {
namespace {

using test::Json;
using namespace test::macro_fixture;

// Runs macros whose own steps edit the sheet and checks that the ranges held by the run follow
// those edits. run_with appends a closing fill to the caller's steps, saves the macro and runs it;
// at then reads single cells by sheet name to see where the fill landed. An edit that deletes the
// input's cells or resizes a Repeat's range must instead stop the run with an error naming the
// step.
struct TrackedRanges : MacroRuns {
    // Runs a macro with the input Data on `input`: the steps, then one that
    // fills Data with "x", so the cells it lands on show where Data went.
    CommandResult run_with(Json steps, std::string input = "B2:B10") {
        steps.push_back(command("range.fill", {{"range", "Data"}, {"input", "x"}}));
        Json macro = {
            {"name", "Track"}, {"inputs", {{{"name", "Data"}}}}, {"steps", std::move(steps)}};
        // Each call stores its macro under the same name, Track, so it has to replace the one
        // before.
        auto saved = run("macro.save", {{"macro", std::move(macro)}, {"replace", true}});
        if (!saved) return saved;
        return run_macro("Track", {{"inputs", std::move(input)}});
    }
    std::string at(std::string_view sheet, const char* cell) {
        const model::Workbook& book = test::active(engine).workbook();
        for (std::size_t i = 0; i < book.sheets.size(); ++i) {
            if (book.sheet(i).name != sheet) continue;
            auto ref = parse_cell_ref(cell);
            const Value v = book.sheet(i).value_at(ref->row, ref->col);
            // A blank or numeric cell reads as "" and a missing sheet as "no sheet", so neither
            // passes for "x".
            return v.is_text() ? std::string(v.as_text()) : "";
        }
        return "no sheet";
    }
};

TEST_F(TrackedRanges, InputsMoveLikeAFormulaReference) {
    struct Case {
        const char* name;
        Json steps;
        const char* first;  // where Data's first cell went
        const char* last;
        const char* sheet;
    };
    // Two rows inserted above move both ends by 2, to B4:B12. Deleting row 3 keeps the start and
    // pulls only the end up, from B10 to B9. Row 20 lies below the range and moves nothing.
    const Case cases[] = {
        {"rows above", Json::array({command("home.insertRows", {{"rows", "1:2"}})}), "B4", "B12",
         "Sheet1"},
        {"columns before", Json::array({command("home.insertColumns", {{"cols", "A"}})}), "C2",
         "C10", "Sheet1"},
        {"rows below", Json::array({command("home.insertRows", {{"rows", "20"}})}), "B2", "B10",
         "Sheet1"},
        {"a row deleted inside", Json::array({command("home.deleteRows", {{"rows", "3"}})}), "B2",
         "B9", "Sheet1"},
        {"cells shifted down",
         Json::array({command("home.insertCells", {{"range", "B1"}, {"shift", "down"}})}), "B3",
         "B11", "Sheet1"},
        {"sheet renamed", Json::array({command("sheet.rename", {{"name", "Sales"}})}), "B2", "B10",
         "Sales"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ran = run_with(c.steps);
        ASSERT_TRUE(ran) << ran.error().text();
        EXPECT_EQ(at(c.sheet, c.first), "x");
        EXPECT_EQ(at(c.sheet, c.last), "x");
        // Without the undo, a case could pass on old cells: the first fills B4:B12, which covers
        // the B10 checked by "rows below".
        ASSERT_TRUE(run("edit.undo"));
    }
}

TEST_F(TrackedRanges, DeletedCellsEndTheRun) {
    auto rows = run_with(Json::array({command("home.deleteRows", {{"rows", "2:10"}})}));
    ASSERT_FALSE(rows);
    EXPECT_EQ(rows.error().text(),
              "Macro 'Track' stopped. Step 1 (home.deleteRows): It deleted the cells of Data. "
              "Nothing was changed.");
    ASSERT_TRUE(run("home.insertSheet", Json::object()));
    ASSERT_TRUE(run("sheet.activate", {{"sheet", "Sheet1"}}));
    auto sheet =
        run_with(Json::array({command("home.deleteSheet", {{"sheet", "Sheet2"}})}), "Sheet2!B2:B3");
    ASSERT_FALSE(sheet);
    EXPECT_NE(sheet.error().text().find("It deleted the cells of Data."), std::string::npos)
        << sheet.error().text();
    // Sheet1 and Sheet2 are both still there, so the stopped run also put back the sheet its step
    // had deleted.
    EXPECT_EQ(test::active(engine).workbook().sheets.size(), 2u);
}

TEST_F(TrackedRanges, ARepeatRangeMovesButMayNotChangeSize) {
    // Row 4 lies inside A2:A6, so the insert would stretch the five rows to six while the Repeat
    // is walking them.
    const Json inside = {{{"type", "repeat"},
                          {"over", "A2:A6"},
                          {"body", Json::array({command("home.insertRows", {{"rows", "4"}})})}}};
    save({{"name", "Grow"}, {"steps", inside}});
    auto grown = run_macro("Grow");
    ASSERT_FALSE(grown);
    EXPECT_EQ(grown.error().text(),
              "Macro 'Grow' stopped. Step 1.1 (home.insertRows): It changed the size of the range "
              "Repeat 1 goes over. Nothing was changed.");
    // A row inserted above moves the range; the Repeat walks on below it.
    save({{"name", "Move"},
          {"steps",
           {{{"type", "repeat"},
             {"over", "C2:C3"},
             {"body",
              {{{"type", "if"},
                {"cell", "row"},
                {"op", "empty"},
                {"then", Json::array({command("home.insertRows", {{"rows", "1"}})})}},
               command("cell.set", {{"cell", "row"}, {"value", "r"}})}}}}}});
    // The first pass finds C2 empty, inserts a row, and writes "r" in C3, as the range is now
    // C3:C4. The second finds C4 empty, inserts again, and writes in C5, while the first "r" moves
    // to C4.
    auto moved = run_macro("Move");
    ASSERT_TRUE(moved) << moved.error().text();
    EXPECT_EQ(text(3, 2), "r");  // C4: C2 after two rows were inserted above it
    EXPECT_EQ(text(4, 2), "r");
}

}  // namespace
}  // namespace calvix::engine
