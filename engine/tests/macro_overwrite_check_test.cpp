// engine/tests/macro_overwrite_check_test.cpp — writes over data that the
// check before a run did not foresee: which changed cells count, the texts
// that name them, removed sheets, and the run that fails on one.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files/tests/temp_folder.h"
#include "engine/macros/run/overwrite_check.h"
#include "engine/tests/macro_run_fixture.h"

namespace calvix::engine {
namespace {

using test::Json;
using namespace test::macro_fixture;

// Works on pairs of workbook snapshots. now() hands out a pointer to the current workbook, and a
// snapshot keeps its contents while later commands run, so a test can hold one from before a write
// and compare it with the state after.
struct OverwriteCheck : MacroRuns {
    WorkbookPtr now() { return test::active(engine).workbook_ptr(); }
    void set(const char* cell, Json value) {
        ASSERT_TRUE(run("cell.set", {{"cell", cell}, {"value", std::move(value)}}));
    }
};

TEST_F(OverwriteCheck, WhichWritesCount) {
    // At the start: A1 = 7 (the fixture), B3 = "old", C1 = =A1*2.
    set("B3", "old");
    set("C1", "=A1*2");
    // The gaps between these cells keep them five separate areas for the last check in this test.
    for (const char* cell : {"E1", "E3", "E5", "E7", "E9"}) set(cell, 1);
    const WorkbookPtr start = now();
    MacroCheckRecord record = new_check_record(start);
    // Zero-based column 3, rows 0 to 9, is D1:D10 on the first sheet, so D2 lies inside the input.
    const std::vector<ResolvedInput> inputs = {{"Data", SheetRange{0, RangeRef{{0, 3}, {9, 3}}}}};
    struct Case {
        const char* name;
        const char* cell;
        Json value;
        const char* expected;
    };
    // Setting A1 to 8 also moves C1 from 14 to 16, but C1 keeps its formula, so A1 alone is
    // reported.
    const Case cases[] = {
        {"into an empty cell", "F1", 1, ""},
        {"over a constant", "B3", "new", "B3 on Sheet1"},
        {"the same value", "B3", "old", ""},
        {"inside an input", "D2", "in", ""},
        {"a recalculation only", "A1", 8, "A1 on Sheet1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkbookPtr before = now();
        set(c.cell, c.value);
        EXPECT_EQ(unforeseen_overwrites(record, *before, *now(), inputs), c.expected);
        // Undoing the write gives the next case the same starting workbook.
        ASSERT_TRUE(run("edit.undo"));
    }
    // A cell an earlier step filled, empty when the run began.
    set("F1", 1);
    // F1 holds 1 just before this write, but it was empty in the start snapshot, and that is the
    // state that decides whether data is lost.
    const WorkbookPtr before = now();
    set("F1", 2);
    EXPECT_EQ(unforeseen_overwrites(record, *before, *now(), inputs), "");
    // Five areas: three texts and an ellipsis.
    const WorkbookPtr wide = now();
    // The fill covers nine cells, but E2, E4, E6 and E8 were empty at the start. Five areas
    // remain: E1, E3 and E5 are named, E7 and E9 become the ellipsis.
    ASSERT_TRUE(run("range.fill", {{"range", "E1:E9"}, {"input", "x"}}));
    EXPECT_EQ(unforeseen_overwrites(record, *wide, *now(), inputs), "E1, E3, E5, \u2026 on Sheet1");
}

TEST_F(OverwriteCheck, ADeletedSheetIsNamedOnlyIfItWasThereAtTheStart) {
    // A second sheet goes in first so that one is left when the original is deleted.
    ASSERT_TRUE(run("home.insertSheet", Json::object()));
    const WorkbookPtr start = now();
    MacroCheckRecord record = new_check_record(start);
    const std::string first = start->sheet(0).name;
    ASSERT_TRUE(run("home.deleteSheet", {{"sheet", first}}));
    EXPECT_EQ(unforeseen_overwrites(record, *start, *now(), {}), "the sheet " + first);
    // A sheet the run added has no slot and is never reported.
    const WorkbookPtr before = now();
    ASSERT_TRUE(run("home.insertSheet", Json::object()));
    const WorkbookPtr added = now();
    EXPECT_EQ(unforeseen_overwrites(record, *before, *added, {}), "");
    // The inserted sheet is the active one, which is how the test learns its name.
    const std::string fresh = added->sheet(added->active_sheet.get()).name;
    ASSERT_TRUE(run("home.deleteSheet", {{"sheet", fresh}}));
    EXPECT_EQ(unforeseen_overwrites(record, *added, *now(), {}), "");
}

TEST_F(OverwriteCheck, ARunFailsOnAWriteItsCheckCouldNotSee) {
    const TempFolder temp;
    const auto path = temp.path / "tessary_macro_unforeseen.csv";
    set("C1", "old");
    save({{"name", "Export"},
          {"permissions", {"file.exportCsv"}},
          {"steps", {command("file.exportCsv", {{"path", path.string()}}), set_cell("C1", 1)}}});
    // The check halts at the export in step 1, before it has seen any write, so it finds no
    // conflict and the run begins. Step 2 then meets "old" in C1, and the run ends with a question
    // of kind Confirm, after the file was written.
    auto result = run("macro.run", {{"name", "Export"}, {"approve", true}});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), CommandError::Kind::Confirm);
    EXPECT_EQ(result.error().text(),
              CommandError::confirm(
                  "Macro 'Export' stopped. Step 2 (cell.set): It would write over data (C1 on "
                  "Sheet1); the check before the run stopped at step 1 (file.exportCsv writes a "
                  "file) and couldn't see this. The workbook was put back; the file step 1 "
                  "(file.exportCsv) wrote stays.")
                  .text());
    EXPECT_EQ(text(0, 2), "old");
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace calvix::engine
