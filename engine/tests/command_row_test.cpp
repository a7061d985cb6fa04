// engine/tests/command_row_test.cpp — family rows: the registry refuses rows
// that repeat an id, state a check without a handler or carry flags that
// contradict their kind; a row becomes a record with its handler, its own
// check before the handler's extra one, and every flag it carries; the
// program's rows carry the properties their commands have.
#include "engine/command_families/command_row.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/command_families/command_families.h"
#include "engine/command_kit/command_registry.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "test_support/test_paths.h"

namespace calvix::engine {
namespace {

using nlohmann::json;

// Handler that returns its parameters unchanged, so a test can tell from the result alone that the
// row's own handler ran with the parameters it was given.
CommandResult echo(Engine&, const json& params) {
    return params;
}

// An enabled check that refuses whatever state the engine is in. The returned text is the reason
// for the refusal, and it differs from "no workbook open", so a test can tell which of two checks
// spoke.
std::optional<std::string> never(const Engine&) {
    return "not with this selection";
}

// Each case gives a list of rows and the exact error text expected for it. A row without a handler
// is accepted on its own, as "t.later" shows; only an extra enabled check makes the handler
// necessary.
TEST(CheckRows, RefusesBadRegistries) {
    // A valid row that stands first in three of the lists, so the check has to get past it to
    // reach the row at fault. For the repeated id it is also the first use of "t.good".
    const CommandRow good{.id = "t.good", .label = "Good", .run = echo};
    const struct {
        std::string_view what;
        std::vector<CommandRow> rows;
        std::string_view error;  // empty: accepted
    } cases[] = {
        {"two distinct rows",
         {good, {.id = "t.later", .label = "Later", .flags = RowFlags::Query}},
         ""},
        {"an empty id",
         {good, {.label = "Nameless", .run = echo}},
         "a command row has an empty id"},
        {"an id given twice",
         {good, {.id = "t.other", .label = "Other"}, {.id = "t.good", .label = "Again"}},
         "the command id `t.good` is used twice"},
        {"an extra check without a handler",
         {{.id = "t.half", .label = "Half", .enabled = never}},
         "`t.half` has an extra enabled check but no handler"},
        {"a query allowed while held",
         {{.id = "t.q", .label = "Q", .flags = RowFlags::Query, .held = WhileHeld::Allowed}},
         "`t.q` is a query, which runs while a macro holds the document anyway"},
        {"a recorded command refused while held",
         {{.id = "t.r", .label = "R", .flags = RowFlags::RecordOnly, .held = WhileHeld::Refused}},
         "`t.r` is not a query, which waits while a macro holds the document anyway"},
        {"a query that skips the recorder",
         {{.id = "t.s", .label = "S", .flags = RowFlags::Query, .skips_recorder = true}},
         "`t.s` is never recorded, so it cannot skip the recorder or carry steps"},
        {"an undo-only command that carries recorded steps",
         {{.id = "t.u", .label = "U", .flags = RowFlags::UndoOnly, .carries_sub_steps = true}},
         "`t.u` is never recorded, so it cannot skip the recorder or carry steps"},
        {"a query recorded as a toggle",
         {{.id = "t.t", .label = "T", .flags = RowFlags::Query, .records_toggle_state = true}},
         "`t.t` is never recorded, so it cannot be recorded as a toggle"},
        {"an undo-only command recorded as a toggle",
         {{.id = "t.t", .label = "T", .flags = RowFlags::UndoOnly, .records_toggle_state = true}},
         "`t.t` is never recorded, so it cannot be recorded as a toggle"},
        {"a query allowed to wait and an undoable command refused",
         {{.id = "t.q", .label = "Q", .flags = RowFlags::Query, .held = WhileHeld::Refused},
          {.id = "t.r", .label = "R", .held = WhileHeld::Allowed}},
         ""},
    };
    for (const auto& c : cases) {
        const auto checked = check_rows(c.rows);
        // An accepted list has no error to compare. The streamed text is evaluated only when the
        // expectation fails, so error() is not asked of a result that succeeded.
        if (c.error.empty()) {
            EXPECT_TRUE(checked) << c.what << ": " << checked.error();
        } else {
            // A wrongly accepted list ends the test here, because the next line reads an error
            // that would not exist.
            ASSERT_FALSE(checked) << c.what;
            EXPECT_EQ(checked.error(), c.error) << c.what;
        }
    }
}

TEST(CheckRows, TheProgramsRowsPass) {
    const std::vector<CommandRow> rows = command_rows();
    // The count is exact: adding or removing a row fails here until the number is changed along
    // with it.
    EXPECT_EQ(rows.size(), 364u);
    const auto checked = check_rows(rows);
    EXPECT_TRUE(checked) << checked.error();
}

// Every id constant that code uses in place of a literal names a row: a
// constant with a typo would compare unequal to every command and fail in
// silence. The constants are read from their header, so one added later is
// checked too.
TEST(CheckRows, EveryIdConstantNamesARow) {
    // The header is read from the source tree while the test runs, so the tree has to be present
    // at the path test_paths gives.
    std::ifstream header(std::string(calvix::test_paths::source_root()) +
                         "/engine/command_families/command_ids.h");
    // A stream that failed to open converts to false. Stopping here names the missing header,
    // where the loop would simply read no lines.
    ASSERT_TRUE(header) << "engine/command_families/command_ids.h not found";
    // Group 1 is the constant's name and group 2 its id. The literal needs its own delimiter
    // because the pattern contains a parenthesis followed by a quote, which would end a plain raw
    // string. The search goes line by line, so a constant is seen only when its declaration stands
    // on one line in this form.
    const std::regex constant(R"re(inline constexpr char (k\w+)\[\] = "([^"]+)";)re");
    std::string line;
    std::size_t seen = 0;
    while (std::getline(header, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, constant)) continue;
        ++seen;
        // The match refers into `line`, so its groups have to be used before the next getline
        // overwrites the text. A null result means that no row carries the id.
        EXPECT_NE(command_registry().find(m[2].str()), nullptr) << m[1] << " = " << m[2];
    }
    // Guards the test itself: if the pattern stopped matching the header's style, the loop would
    // check nothing and still pass.
    EXPECT_GT(seen, 0u);
}

TEST(RowCommand, TheRowsOwnCheckRunsBeforeTheHandlersExtraCheck) {
    // All three booleans are set and the other properties are given explicitly, so a property that
    // row_command forgot to copy shows up in one of the expectations below.
    const CommandRow row{.id = "t.sel",
                         .label = "Sel",
                         .flags = RowFlags::RecordOnly,
                         .run = echo,
                         .enabled = never,
                         .held = WhileHeld::Allowed,
                         .files = FileUse::Writes,
                         .keeps_finished_run = true,
                         .skips_recorder = true,
                         .carries_sub_steps = true};
    const CommandDef def = row_command(row);
    Engine engine;
    // Both checks would refuse here, since the engine has no workbook and `never` refuses
    // regardless. The text that comes back therefore proves that the row's own check is asked
    // first.
    EXPECT_EQ(def.enabled(engine), "no workbook open");
    // Opening a workbook satisfies the row's own check and leaves only the extra one to refuse.
    new_blank_workbook(engine);
    EXPECT_EQ(def.enabled(engine), "not with this selection");
    // The handler is called directly and answers although `enabled` still refuses, so run does not
    // ask the check itself. The extra parentheses keep the commas inside the braces from splitting
    // the macro's arguments.
    EXPECT_EQ(*def.run(engine, json{{"a", 1}}), (json{{"a", 1}}));
    // RecordOnly splits into two properties of the record: it can be recorded, but it makes no
    // undo step.
    EXPECT_TRUE(def.recordable);
    EXPECT_FALSE(def.undoable);
    EXPECT_EQ(def.held, WhileHeld::Allowed);
    EXPECT_EQ(def.files, FileUse::Writes);
    EXPECT_TRUE(def.keeps_finished_run && def.skips_recorder && def.carries_sub_steps);

    // Without a handler the row's own check still speaks first.
    const CommandDef later = row_command({.id = "t.later", .label = "Later"});
    // A second engine is needed because the first one already has a workbook open.
    Engine empty;
    EXPECT_EQ(later.enabled(empty), "no workbook open");
    EXPECT_EQ(later.enabled(engine), std::string(kNotYetAvailable));
    // Running a row that has no handler yields an error result, so a caller that skips the enabled
    // check still gets an answer.
    EXPECT_FALSE(later.run(engine, json::object()));
}

// ByKind leaves waiting to the kind of command: while a macro holds the document, a query runs and
// other commands wait. Since check_rows rejects an override that repeats this, Allowed marks a
// command that is not a query, such as "edit.copy", and Refused marks a query, such as
// "macro.check".
TEST(CommandRegistry, RowsCarryTheirCommandsProperties) {
    const struct {
        std::string_view id;
        WhileHeld held;
        FileUse files;
        bool keeps_finished_run;
        bool skips_recorder;
        bool carries_sub_steps;
    } cases[] = {
        {"edit.copy", WhileHeld::Allowed, FileUse::None, false, false, false},
        {"view.zoomToSelection", WhileHeld::Allowed, FileUse::None, false, false, false},
        {"file.close", WhileHeld::Allowed, FileUse::None, false, false, false},
        {"home.bold", WhileHeld::ByKind, FileUse::None, false, false, false},
        {"macro.check", WhileHeld::Refused, FileUse::None, false, false, false},
        {"macro.debug", WhileHeld::Allowed, FileUse::None, true, true, false},
        {"automate.stopAction", WhileHeld::Allowed, FileUse::None, false, true, false},
        {"macro.run", WhileHeld::ByKind, FileUse::None, false, false, true},
        {"automate.runScript", WhileHeld::ByKind, FileUse::None, false, false, true},
        {"file.exportPdf", WhileHeld::ByKind, FileUse::Writes, false, false, false},
        {"file.saveBytes", WhileHeld::ByKind, FileUse::Writes, false, false, false},
        {"file.save", WhileHeld::ByKind, FileUse::None, false, false, false},
        {"data.fromTextCsv", WhileHeld::ByKind, FileUse::Reads, false, false, false},
        {"pageLayout.background", WhileHeld::ByKind, FileUse::Reads, false, false, false},
    };
    for (const auto& c : cases) {
        const CommandDef* def = find_command(c.id);
        // A missing command ends the test here, because the lines below dereference the pointer.
        ASSERT_TRUE(def) << c.id;
        EXPECT_EQ(def->held, c.held) << c.id;
        EXPECT_EQ(def->files, c.files) << c.id;
        // The lookup by id has to agree with the property on the record itself.
        EXPECT_EQ(command_file_use(c.id), c.files) << c.id;
        EXPECT_EQ(def->keeps_finished_run, c.keeps_finished_run) << c.id;
        EXPECT_EQ(def->skips_recorder, c.skips_recorder) << c.id;
        EXPECT_EQ(def->carries_sub_steps, c.carries_sub_steps) << c.id;
    }
    // An unknown id is answered with None and is no error.
    EXPECT_EQ(command_file_use("no.such"), FileUse::None);
}

// The toggles say so in their rows; commands that take "on" as a plain
// setting, or answer without being recorded, do not.
TEST(CommandRegistry, TogglesAreMarkedInTheirRows) {
    const struct {
        std::string_view id;
        bool toggle;
    } cases[] = {
        {"home.bold", true},
        {"home.underline", true},
        {"home.lockCell", true},
        {"view.gridlines", true},
        {"view.showObjects", true},
        {"view.ruler", true},
        {"review.protectWorkbook", true},
        {"formulas.showFormulas", true},
        {"pageLayout.printHeadings", true},
        {"home.fontName", false},
        {"view.zoom", false},
        {"view.formulaBar", false},
        {"table.totalRow", false},
        {"edit.copy", false},
    };
    for (const auto& c : cases) {
        const CommandDef* def = find_command(c.id);
        ASSERT_TRUE(def) << c.id;
        EXPECT_EQ(def->records_toggle_state, c.toggle) << c.id;
    }
}

// A toggle run without "on" flips the state; its step replays the state it
// reached, so a recording made with Bold off makes cells bold.
TEST(CommandRegistry, AToggleIsRecordedAsTheStateItReached) {
    Engine engine;
    // The new workbook's active cell is not bold, so the toggle below goes from off to on.
    new_blank_workbook(engine);
    engine.start_recording();
    const auto bold = run_command(engine, "home.bold", json::object());
    ASSERT_TRUE(bold) << bold.error().text();
    ASSERT_EQ(engine.recorder->steps.size(), 1u);
    // The command was run with an empty object, yet the step holds "on": true. Replaying the bare
    // call would flip whatever state it found.
    EXPECT_EQ(engine.recorder->steps[0].params.get(), (json{{"on", true}}));
}

}  // namespace
}  // namespace calvix::engine
