// run_command: lookup and gates, panic containment, all-or-nothing edits,
// one undo step per user action, and what reaches the journal and recorder.
#include "engine/command_kit/run_command.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <system_error>

#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace {

using namespace test;

// The test commands; `reg` lets composite commands run others.
struct Commands {
    CommandRegistry reg;

    Commands() {
        const CommandRegistry* self = &reg;
        auto set = [](Engine& e, const Json& p) {
            const double x = p.value("x", 1.0);
            return commit(e, [&](Transaction& tx) { return write_number(tx, 0, 0, 0, x); });
        };
        std::vector<CommandDef> defs;
        defs.push_back(def("t.set", set, true, true, "Set Cell\u2026"));
        defs.push_back(def("t.echo", [](Engine&, const Json& p) -> CommandResult { return p; }));
        defs.push_back(def(
            "t.query",
            [](Engine&, const Json&) -> CommandResult {
                return Json{{"ok", true}};
            },
            false, false));
        defs.push_back(def("t.noop", [](Engine&, const Json&) -> CommandResult { return Json(); }));
        defs.push_back(def("t.nothing", [](Engine& e, const Json&) {
            return commit(e, [](Transaction& tx) -> CommandResult {
                tx.nothing_changed = true;
                return Json("same");
            });
        }));
        defs.push_back(def("t.fail1000", [](Engine& e, const Json&) {
            return commit(e, [](Transaction& tx) -> CommandResult {
                for (std::uint32_t r = 0; r < 1000; ++r)
                    if (auto w = write_number(tx, 0, r, 3, r); !w) return w;
                tx.selection = Selection::at(CellRef{999, 3});
                return std::unexpected(CommandError::message("stopped"));
            });
        }));
        defs.push_back(def("t.throwBefore", [](Engine&, const Json&) -> CommandResult {
            throw std::runtime_error("before");
        }));
        defs.push_back(def("t.throwInside", [](Engine& e, const Json&) {
            return commit(e, [](Transaction& tx) -> CommandResult {
                (void)write_number(tx, 0, 0, 0, 99);
                tx.selection = Selection::at(CellRef{5, 5});
                throw 42;  // not an exception class
            });
        }));
        defs.push_back(def("t.throwAfter", [set](Engine& e, const Json& p) -> CommandResult {
            (void)set(e, p);
            throw std::logic_error("after");
        }));
        // Out of memory after a change: an allocation refused, a thread that
        // could not start, and another system error, which stays internal.
        defs.push_back(def("t.noMemory", [set](Engine& e, const Json& p) -> CommandResult {
            (void)set(e, p);
            throw std::bad_alloc();
        }));
        defs.push_back(def("t.noThread", [set](Engine& e, const Json& p) -> CommandResult {
            (void)set(e, p);
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "thread");
        }));
        defs.push_back(def("t.noFile", [](Engine&, const Json&) -> CommandResult {
            throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                                    "open");
        }));
        defs.push_back(def(
            "t.nested",
            [self](Engine& e, const Json&) -> CommandResult {
                if (auto r = run_command(e, "t.set", Json{{"x", 2}}, *self); !r) return r;
                return run_command(e, "t.set", Json{{"x", 3}}, *self);
            },
            true, true, "Twice"));
        defs.push_back(def("t.nestedThrow", [self](Engine& e, const Json&) -> CommandResult {
            (void)run_command(e, "t.set", Json{{"x", 7}}, *self);
            throw std::runtime_error("nested");
        }));
        defs.push_back(def("t.beginGroup", [](Engine& e, const Json&) -> CommandResult {
            auto g = e.begin_undo_group("Macro");
            if (!g) return std::unexpected(g.error());
            return Json(g->first);
        }));
        defs.push_back(def("t.groupFail", [set](Engine& e, const Json& p) -> CommandResult {
            if (auto g = e.begin_undo_group("Script"); !g) return std::unexpected(g.error());
            (void)set(e, p);
            return std::unexpected(CommandError::message("failed inside the group"));
        }));
        defs.push_back(def("t.groupThrow", [set](Engine& e, const Json& p) -> CommandResult {
            if (auto g = e.begin_undo_group("Script"); !g) return std::unexpected(g.error());
            (void)set(e, p);
            throw std::runtime_error("in group");
        }));
        defs.push_back(def(
            "t.macroRun",
            [set](Engine& e, const Json&) -> CommandResult {
                auto g = e.begin_undo_group("My Macro");
                if (!g) return std::unexpected(g.error());
                (void)set(e, Json{{"x", 4}});
                (void)set(e, Json{{"x", 5}});
                if (auto end = e.end_undo_group(g->first); !end)
                    return std::unexpected(end.error());
                return Json();
            },
            true, true, "Run Macro\u2026"));
        CommandDef gated = def("t.gated", set);
        gated.enabled = [](const Engine&) -> std::optional<std::string> { return "not now"; };
        defs.push_back(gated);
        CommandDef copy = def(
            "edit.copy", [](Engine&, const Json&) -> CommandResult { return Json("copied"); }, true,
            false);
        copy.held = WhileHeld::Allowed;
        defs.push_back(copy);
        defs.push_back(def("home.bold", set));
        CommandDef check = def(
            "macro.check", [](Engine&, const Json&) -> CommandResult { return Json(); }, false,
            false);
        check.held = WhileHeld::Refused;
        defs.push_back(check);
        reg = registry(std::move(defs));
    }
};

class RunCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        model::Workbook book;
        (void)book.sheet_mut(0).set_cell(0, 1, formula_cell("=A1*2"));
        open(engine, std::move(book));
    }
    CommandResult run(std::string_view id, Json params = Json::object()) {
        return run_command(engine, id, std::move(params), commands.reg);
    }

    Commands commands;
    Engine engine;
};

TEST_F(RunCommandTest, LookupAndEnabledCheckComeFirst) {
    engine.macro_run = MacroRun{active(engine).id, {active(engine).id}, false, false, std::nullopt};
    auto unknown = run("t.missing");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().text(), "unknown command `t.missing`");

    auto gated = run("t.gated");
    ASSERT_FALSE(gated);
    EXPECT_EQ(gated.error().text(), "command `t.gated` is not available right now: not now");
    EXPECT_TRUE(engine.journal.entries.empty());
    EXPECT_TRUE(active(engine).undo.empty());
}

TEST_F(RunCommandTest, PausedMacroHoldingTheDocumentGatesCommands) {
    const std::uint64_t doc = active(engine).id;
    engine.macro_run = MacroRun{doc, {doc}, false, false, std::nullopt};
    EXPECT_TRUE(run("t.query"));
    EXPECT_TRUE(run("edit.copy"));
    for (const char* id : {"home.bold", "macro.check"}) {
        auto refused = run(id);
        ASSERT_FALSE(refused) << id;
        EXPECT_EQ(refused.error().kind(), CommandError::Kind::NotAvailable);
        EXPECT_EQ(refused.error().detail(), "Finish or stop the macro first");
    }
    // A running (not paused) macro does not gate; a finished one is discarded.
    engine.macro_run->executing = true;
    EXPECT_TRUE(run("home.bold"));
    engine.macro_run->executing = false;
    engine.macro_run->finished = true;
    EXPECT_TRUE(run("home.bold"));
    EXPECT_FALSE(engine.macro_run);
}

TEST_F(RunCommandTest, NullParametersArriveAsAnEmptyObjectAndAreJournalledSo) {
    auto r = run("t.echo", Json());
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, Json::object());
    ASSERT_EQ(engine.journal.entries.size(), 1u);
    EXPECT_EQ(engine.journal.entries[0].params.get(), Json::object());
    EXPECT_EQ(engine.journal.sizes[0], std::string(R"(["t.echo",{}])").size());
}

TEST_F(RunCommandTest, PasswordsReachTheHandlerButNotTheJournalOrRecording) {
    engine.start_recording();
    const Json params = {
        {"password", "a"},
        {"openPassword", "b"},
        {"options", {{"password", "c"}, {"list", {{{"newPassword", "d"}, {"keep", 1}}}}}},
        {"Passwords", "kept"}};
    auto r = run("t.echo", params);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, params);
    const Json kept = {{"options", {{"list", {{{"keep", 1}}}}}}, {"Passwords", "kept"}};
    ASSERT_EQ(engine.journal.entries.size(), 1u);
    EXPECT_EQ(engine.journal.entries[0].params.get(), kept);
    ASSERT_EQ(engine.recorder->steps.size(), 1u);
    EXPECT_EQ(engine.recorder->steps[0].params.get(), kept);
}

// A toggle's recorded step keeps the state its result reports, so a replay
// sets that state; the same result from a command whose row does not call it
// a toggle is recorded with its parameters as given.
TEST_F(RunCommandTest, OnlyARowMarkedAsAToggleRecordsTheStateItReports) {
    const auto reports_on = [](Engine&, const Json&) -> CommandResult {
        return Json{{"on", true}};
    };
    CommandDef toggle = def("t.toggle", reports_on);
    toggle.records_toggle_state = true;
    const CommandRegistry reg = registry({toggle, def("t.reports", reports_on)});
    engine.start_recording();
    const struct {
        std::string_view id;
        Json params;
        Json recorded;
    } cases[] = {
        {"t.toggle", Json::object(), {{"on", true}}},
        {"t.toggle", {{"range", "A1"}}, {{"range", "A1"}, {"on", true}}},
        {"t.toggle", {{"on", false}}, {{"on", false}}},
        {"t.reports", Json::object(), Json::object()},
        {"t.reports", {{"range", "A1"}}, {{"range", "A1"}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(run_command(engine, c.id, c.params, reg)) << c.id;
        ASSERT_FALSE(engine.recorder->steps.empty());
        EXPECT_EQ(engine.recorder->steps.back().params.get(), c.recorded)
            << c.id << " " << c.params.dump();
    }
}

TEST_F(RunCommandTest, PanicsLeaveEverythingAsItWas) {
    ASSERT_TRUE(run("t.set", Json{{"x", 5}}));
    ASSERT_TRUE(run("t.beginGroup"));  // a group open on the document
    Document& doc = active(engine);
    const WorkbookPtr before = doc.workbook_ptr();
    const Selection selection = doc.selection;
    const std::size_t undo = doc.undo.size();
    const auto groups = engine.undo_groups.size();
    const auto group_id = engine.undo_groups.at(0).id;
    const auto journal = engine.journal.entries.size();
    const auto edits = doc.edit_count;

    for (const char* id :
         {"t.throwBefore", "t.throwInside", "t.throwAfter", "t.nestedThrow", "t.groupThrow"}) {
        auto r = run(id, Json{{"x", 9}});
        ASSERT_FALSE(r) << id;
        EXPECT_EQ(r.error().kind(), CommandError::Kind::Internal);
        EXPECT_TRUE(r.error().text().starts_with("internal error in `" + std::string(id) + "`"))
            << r.error().text();
        EXPECT_TRUE(doc.workbook_ptr().same(before)) << id;
        EXPECT_EQ(doc.selection, selection) << id;
        EXPECT_EQ(doc.undo.size(), undo) << id;
        ASSERT_EQ(engine.undo_groups.size(), groups) << id;
        EXPECT_EQ(engine.undo_groups[0].id, group_id) << id;
        EXPECT_EQ(engine.journal.entries.size(), journal) << id;
        EXPECT_EQ(doc.edit_count, edits) << id;
        EXPECT_EQ(engine.depth, 0u);
        EXPECT_TRUE(engine.command_stack.empty());
    }
    EXPECT_EQ(active(engine).undo.size(), undo);
    // The messages of the two kinds of thrown things.
    EXPECT_EQ(run("t.throwBefore").error().detail(), "before");
    EXPECT_EQ(run("t.throwInside").error().detail(), "panic");

    // The dependency index was rebuilt for the restored version: B1 follows A1.
    ASSERT_TRUE(run("t.set", Json{{"x", 3}}));
    EXPECT_EQ(number_at(engine, 0, 1), 6.0);
}

// Memory running out is reported as such, never as an internal error, and
// the workbook is kept as it was; other system errors stay internal.
TEST_F(RunCommandTest, RunningOutOfMemoryGivesTheMemoryMessageAndKeepsTheWorkbook) {
    ASSERT_TRUE(run("t.set", Json{{"x", 5}}));
    const WorkbookPtr before = active(engine).workbook_ptr();
    const std::size_t undo = active(engine).undo.size();
    for (const char* id : {"t.noMemory", "t.noThread"}) {
        auto r = run(id, Json{{"x", 9}});
        ASSERT_FALSE(r) << id;
        EXPECT_EQ(r.error().kind(), CommandError::Kind::Message) << id;
        EXPECT_EQ(r.error().text(), "There is not enough memory to finish `" + std::string(id) +
                                        "`; the workbook was kept as it was. Close other "
                                        "workbooks or programs and try again.");
        EXPECT_TRUE(active(engine).workbook_ptr().same(before)) << id;
        EXPECT_EQ(active(engine).undo.size(), undo) << id;
    }
    auto other = run("t.noFile");
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error().kind(), CommandError::Kind::Internal);
    EXPECT_EQ(number_at(engine, 0, 0), 5.0);
}

TEST_F(RunCommandTest, AFailedEditOfAThousandCellsKeepsNothing) {
    Document& doc = active(engine);
    doc.change_log.emplace();
    const WorkbookPtr before = doc.workbook_ptr();
    const Selection selection = doc.selection;
    const std::uint64_t evaluated = doc.calc.evaluated;
    auto r = run("t.fail1000");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "stopped");
    EXPECT_TRUE(doc.workbook_ptr().same(before));
    EXPECT_EQ(doc.workbook().sheet(0).cells().get(5, 3), nullptr);
    EXPECT_EQ(doc.selection, selection);
    EXPECT_TRUE(doc.change_log->empty());
    EXPECT_EQ(doc.calc.evaluated, evaluated);
    EXPECT_TRUE(doc.undo.empty());
    EXPECT_EQ(doc.edit_count, 1u);
    EXPECT_FALSE(doc.edited());
    EXPECT_TRUE(engine.journal.entries.empty());
}

TEST_F(RunCommandTest, OneUndoStepPerUserAction) {
    Document& doc = active(engine);
    const WorkbookPtr start = doc.workbook_ptr();
    ASSERT_TRUE(run("t.nested"));
    ASSERT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(doc.undo[0].label, "Twice");
    EXPECT_TRUE(doc.undo[0].workbook.same(start));
    EXPECT_EQ(number_at(engine, 0, 0), 3.0);
    EXPECT_EQ(number_at(engine, 0, 1), 6.0);

    // The nested commands are journalled after the outer one is not yet;
    // each entry keeps the depth it ran at.
    ASSERT_EQ(engine.journal.entries.size(), 3u);
    EXPECT_EQ(engine.journal.entries[0].id, "t.set");
    EXPECT_EQ(engine.journal.entries[0].depth, 1u);
    EXPECT_EQ(engine.journal.entries[2].id, "t.nested");
    EXPECT_EQ(engine.journal.entries[2].depth, 0u);

    // The label drops a trailing ellipsis.
    ASSERT_TRUE(run("t.set"));
    EXPECT_EQ(doc.undo[1].label, "Set Cell");
}

TEST_F(RunCommandTest, CommandsThatChangeNothingLeaveNoStep) {
    Document& doc = active(engine);
    for (const char* id : {"t.noop", "t.nothing", "t.query", "edit.copy"}) {
        ASSERT_TRUE(run(id)) << id;
        EXPECT_TRUE(doc.undo.empty()) << id;
        EXPECT_EQ(doc.edit_count, 1u) << id;
        EXPECT_FALSE(doc.edited()) << id;
    }
    EXPECT_EQ(*run("t.nothing"), Json("same"));
}

TEST_F(RunCommandTest, AMacroRunEndingItsOwnGroupIsOneStepWithTheGroupsLabel) {
    ASSERT_TRUE(run("t.macroRun"));
    Document& doc = active(engine);
    ASSERT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(doc.undo[0].label, "My Macro");
    EXPECT_FALSE(engine.group_exit_mark);
}

TEST_F(RunCommandTest, AFailedCommandLeavesNoGroupOfItsOwnOpen) {
    Document& doc = active(engine);
    const WorkbookPtr before = doc.workbook_ptr();
    auto r = run("t.groupFail");
    ASSERT_FALSE(r);
    EXPECT_TRUE(engine.undo_groups.empty());
    EXPECT_TRUE(doc.workbook_ptr().same(before));
    EXPECT_TRUE(doc.undo.empty());
}

TEST_F(RunCommandTest, AGroupLeftOpenCoversWhatTheCommandDidBeforeIt) {
    // A command that sets a cell, then begins a group and stays paused.
    CommandRegistry reg =
        registry({def("t.setThenBegin", [](Engine& e, const Json&) -> CommandResult {
            (void)commit(e, [](Transaction& tx) { return write_number(tx, 0, 0, 0, 8); });
            auto g = e.begin_undo_group("Paused");
            if (!g) return std::unexpected(g.error());
            return Json(g->first);
        })});
    Document& doc = active(engine);
    const WorkbookPtr start = doc.workbook_ptr();
    auto r = run_command(engine, "t.setThenBegin", Json::object(), reg);
    ASSERT_TRUE(r);
    EXPECT_TRUE(doc.undo.empty());
    ASSERT_TRUE(engine.cancel_undo_group(r->get<std::uint64_t>()));
    EXPECT_TRUE(doc.workbook_ptr().same(start));
}

TEST_F(RunCommandTest, RunCommandTextGivesDisplayTexts) {
    auto r = run_command_text(engine, "nope", Json(), commands.reg);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "unknown command `nope`");
}

TEST(CommandAllowedWhileHeld, QueriesAndTheRowsThatSaySo) {
    const struct {
        bool recordable;
        WhileHeld held;
        bool allowed;
    } cases[] = {
        {false, WhileHeld::ByKind, true},
        {true, WhileHeld::ByKind, false},
        {true, WhileHeld::Allowed, true},
        {false, WhileHeld::Refused, false},
    };
    for (const auto& c : cases) {
        CommandDef d;
        d.id = "t.any";
        d.recordable = c.recordable;
        d.held = c.held;
        EXPECT_EQ(command_allowed_while_held(d), c.allowed)
            << c.recordable << " " << static_cast<int>(c.held);
    }
    // The program's own rows.
    const std::pair<std::string_view, bool> program[] = {
        {"app.commands", true},        {"macro.check", false}, {"selection.currentRegion", true},
        {"automate.stopAction", true}, {"home.bold", false},   {"file.close", true},
    };
    for (const auto& [id, allowed] : program) {
        const CommandDef* d = find_command(id);
        ASSERT_TRUE(d) << id;
        EXPECT_EQ(command_allowed_while_held(*d), allowed) << id;
    }
}

}  // namespace
}  // namespace calvix::engine
