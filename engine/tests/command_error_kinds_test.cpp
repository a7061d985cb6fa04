// engine/tests/command_error_kinds_test.cpp — the kind of each error a
// command gives, which the interface acts on instead of the wording.
#include <gtest/gtest.h>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/command_error.h"
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

using Kind = CommandError::Kind;

struct Step {
    // A view, so the text behind the id has to outlive the step; string literals do.
    std::string_view id;
    Json params;
};

// One refusal: the steps in before bring the workbook into the state that makes failing fail, and
// the error is then compared with kind and text.
struct KindCase {
    const char* what;
    std::vector<Step> before;  // each must succeed
    Step failing;
    Kind kind;
    // Left empty, only the kind is compared and the wording is free to change.
    std::string text;
};

class CommandErrorKinds : public EditTest {};

TEST_F(CommandErrorKinds, EachRefusalCarriesItsKindAndItsText) {
    const std::string locked = "The cell or chart you're trying to change is on a protected sheet.";
    // Used by several cases and placed last in the sorting case: its two cells have to be typed
    // first, since typing into a locked cell is itself refused once the sheet is protected.
    const Step protect{command_ids::kReviewProtectSheet, Json::object()};
    // Each row reaches its refusal by a different route, from an id that is not found to a check
    // of the target cells. In the report case E1 itself is empty; it is the 99 in F2, inside the
    // output range E1:F15, that makes the range occupied.
    const KindCase cases[] = {
        {"an unknown id",
         {},
         {"no.such", Json::object()},
         Kind::UnknownCommand,
         "unknown command `no.such`"},
        {"a parameter of the wrong type",
         {},
         {"cell.set", {{"cell", 5}, {"input", "1"}}},
         Kind::InvalidParams,
         ""},
        {"typing into a locked cell of a protected sheet",
         {protect},
         {"cell.set", {{"cell", "A1"}, {"input", "1"}}},
         Kind::Protected,
         locked},
        {"sorting a protected sheet",
         {{"cell.set", {{"cell", "A1"}, {"input", "2"}}},
          {"cell.set", {{"cell", "A2"}, {"input", "1"}}},
          protect},
         {command_ids::kDataSort,
          {{"range", "A1:A2"}, {"header", false}, {"keys", Json::array({{{"column", "A"}}})}}},
         Kind::Protected,
         "Sorting isn't allowed on this protected sheet (Review \u203A Unprotect Sheet)."},
        {"locking a cell of a protected sheet",
         {protect},
         {command_ids::kHomeLockCell, Json::object()},
         Kind::Protected,
         ""},
        {"renaming a sheet of a workbook whose structure is protected",
         {{command_ids::kReviewProtectWorkbook, Json::object()}},
         {command_ids::kSheetRename, {{"sheet", 0}, {"name", "Other"}}},
         Kind::Protected,
         "The workbook is protected and cannot be changed."},
        {"a report over cells that hold data",
         {{"cell.set", {{"cell", "A1"}, {"input", "1"}}},
          {"cell.set", {{"cell", "A2"}, {"input", "2"}}},
          {"cell.set", {{"cell", "F2"}, {"input", "99"}}}},
         {command_ids::kDataAnalysisToolPak,
          {{"tool", "descriptive"}, {"range", "A1:A2"}, {"output", "E1"}}},
         Kind::Occupied,
         "The output range E1:F15 already holds data; pass overwrite: true to replace it."},
    };
    for (const KindCase& c : cases) {
        // The engine is shared by the whole loop, so without a new workbook the protection or
        // cells of one case would still be there for the next.
        new_blank_workbook(engine);  // each case in a workbook of its own
        for (const Step& step : c.before) ok(step.id, step.params);
        const CommandResult got = run(c.failing.id, c.failing.params);
        // An ASSERT because error() is read next, which needs a failed result; a command that
        // succeeds here ends the test and the remaining cases do not run.
        ASSERT_FALSE(got) << c.what;
        // The text is printed with a wrong kind, since it tells which check answered instead of
        // the expected one.
        EXPECT_EQ(got.error().kind(), c.kind) << c.what << ": " << got.error().text();
        if (!c.text.empty()) {
            EXPECT_EQ(got.error().text(), c.text) << c.what;
        }
    }
}

TEST_F(CommandErrorKinds, AWorkbookCommandWithNoWorkbookIsNotAvailable) {
    // An engine of its own, because the one in the fixture may hold a workbook.
    Engine empty;
    // The parameters are well formed, so the refusal comes from the absent workbook and not from
    // reading them.
    const CommandResult got = run_command(empty, "cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind(), Kind::NotAvailable);
    // The reason from the check is wrapped in a sentence that names the command.
    EXPECT_EQ(got.error().text(),
              "command `cell.set` is not available right now: no workbook open");
}

}  // namespace
}  // namespace calvix::engine::test
