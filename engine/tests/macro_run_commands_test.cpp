// "macro.run", "macro.check" and "macro.debug" in front of a stand-in macro
// runtime: approvals never pass through another command, what a run inside a
// recording leaves for the recorder, and errors passed on unchanged.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/command_families/macros/macro_handlers.h"
#include "engine/command_families/macros/macro_runtime.h"
#include "engine/command_kit/run_command.h"
#include "engine/json_format/macro_records.h"
#include "engine/tests/engine_fixture.h"
#include "model/macros/macro.h"

namespace calvix::engine {
namespace {

using test::Json;

// Puts the macro commands in front of three fake functions, so that what the commands do before
// and after the runtime can be tested alone. The fixture registers the fakes before each test and
// removes them afterwards. fake_run carries out saved steps through run_command and keeps
// approvals in the engine, fake_check answers without a lookup, and fake_debug stores what it was
// given in this variable. Nothing resets the variable between tests, so read it only after a debug
// call.
Json last_debug_params;

// Approves as the real runtime does, then runs the enabled top-level command
// steps through run_command.
CommandResult fake_run(Engine& engine, std::string_view name, const Json& params) {
    auto index = find_macro_index(engine, name);
    if (!index) return std::unexpected(index.error());
    Document& doc = **engine.active_document();
    // Copied on purpose: the steps below may save or delete macros in this same workbook while the
    // loop is still using the steps.
    const model::Macro macro = (*doc.workbook().macros)[*index];
    if (!macro.permissions.empty()) {
        // Approval is tied to the document and the full JSON text, so an edited macro, or the same
        // one in another document, has to ask again.
        const std::pair<std::uint64_t, std::string> pair{doc.id, macro_json_text(macro)};
        if (!engine.approved_macros.contains(pair)) {
            // Compared with the JSON value true, so a missing `approve` or a text such as "true"
            // does not count as approval.
            if (params.value("approve", Json()) != true)
                return std::unexpected(
                    CommandError::approve("Run macro '" + macro.name + "'? It runs file.save."));
            engine.approved_macros.insert(pair);
        }
    }
    std::uint64_t ran = 0;
    for (const auto& [id, step_params] : plain_command_steps(macro.steps)) {
        auto step = run_command(engine, id, step_params.get());
        // The first failing step ends the run with the fake's own text. Steps that already ran are
        // not taken back here.
        if (!step)
            return std::unexpected(CommandError::message("Macro '" + macro.name + "' stopped."));
        ++ran;
    }
    return Json{{"macro", macro.name}, {"ran", ran}, {"inputs", Json::object()}};
}

// Succeeds for a name that no macro has, so a refusal from "macro.check" must come from the
// command in front of it.
CommandResult fake_check(Engine&, std::string_view name, const Json&) {
    return Json{{"macro", std::string(name)}, {"ok", true}, {"onConflict", "ask"}};
}

CommandResult fake_debug(Engine&, const Json& params) {
    last_debug_params = params;
    return Json{{"state", "finished"}};
}

// The order is run, check, debug. The object has static storage, so the pointer registered by the
// fixture stays valid for the whole test program.
constexpr MacroRuntime kFakeRuntime{fake_run, fake_check, fake_debug};

struct MacroRunCommands : ::testing::Test {
    Engine engine;
    void SetUp() override {
        register_macro_runtime(&kFakeRuntime);
        test::open(engine, model::Workbook::new_workbook());
    }
    // The registration lives outside the engine, so without this it would carry over into later
    // tests of the same program.
    void TearDown() override { register_macro_runtime(nullptr); }

    CommandResult run(std::string_view id, Json params) {
        return run_command(engine, id, std::move(params));
    }
    // A failed assertion here leaves only this helper; the calling test goes on.
    void save(Json macro) { ASSERT_TRUE(run("macro.save", {{"macro", std::move(macro)}})); }
};

TEST_F(MacroRunCommands, ApprovalGivenFromInsideAScriptIsDropped) {
    // The permission is what makes fake_run ask for approval. `replace` lets the step save "Made"
    // again, since the macro goes through twice below.
    save({{"name", "Guarded"},
          {"permissions", {"file.save"}},
          {"steps",
           {{{"command", "macro.save"}, {"params", {{"name", "Made"}, {"replace", true}}}}}}});
    ASSERT_TRUE(run(
        "automate.newScript",
        {{"name", "S"},
         {"commands",
          {{{"command", "macro.run"}, {"params", {{"name", "Guarded"}, {"approve", true}}}}}}}));
    // The script passes `approve: true`, yet the run still asks and nothing is stored: the
    // approval was removed before it reached the runtime.
    auto scripted = run("automate.runScript", {{"name", "S"}});
    ASSERT_FALSE(scripted);
    EXPECT_EQ(scripted.error().kind(), CommandError::Kind::Approve);
    EXPECT_TRUE(engine.approved_macros.empty());

    // The user's own approval counts, once, for this exact definition.
    auto direct = run("macro.run", {{"name", "guarded"}, {"approve", true}});
    ASSERT_TRUE(direct) << direct.error().text();
    EXPECT_EQ((*direct)["ran"], 1);
    EXPECT_EQ(engine.approved_macros.size(), 1u);
    EXPECT_TRUE(run("macro.run", {{"name", "Guarded"}}));  // approved: no question now
}

TEST_F(MacroRunCommands, DebugAsAStepLosesItsApproval) {
    ASSERT_TRUE(run(
        "automate.newScript",
        {{"name", "D"},
         {"commands",
          {{{"command", "macro.debug"}, {"params", {{"action", "state"}, {"approve", true}}}}}}}));
    ASSERT_TRUE(run("automate.runScript", {{"name", "D"}}));
    // The comparison is with the whole object, so it shows both that `approve` is gone and that
    // `action` came through.
    EXPECT_EQ(last_debug_params, Json({{"action", "state"}}));
    ASSERT_TRUE(run("macro.debug", {{"action", "start"}, {"approve", true}, {"name", "X"}}));
    EXPECT_EQ(last_debug_params["approve"], true);
}

TEST_F(MacroRunCommands, NameIsCheckedBeforeTheRuntime) {
    // A blank name counts as missing. For "macro.check" this shows that the test comes first,
    // because fake_check would have accepted the blanks.
    for (std::string_view id : {"macro.run", "macro.check"}) {
        auto result = run(id, {{"name", "   "}});
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().text(),
                  "invalid parameters for `" + std::string(id) + "`: missing `name`");
    }
    // The leading space survives into the message, so the command passes the name on untrimmed.
    EXPECT_EQ(run("macro.run", {{"name", " Nope"}}).error().text(),
              "There is no macro called ' Nope'.");
    EXPECT_EQ((*run("macro.check", {{"name", "Any"}}))["ok"], true);
}

TEST_F(MacroRunCommands, APlainMacroRunInsideARecordingLeavesItsSteps) {
    // The middle step is disabled and uses the `type` and `id` form, the others the short
    // `command` form. Both forms must be understood, and the disabled step left out.
    save({{"name", "Plain"},
          {"steps",
           {{{"command", "macro.save"}, {"params", {{"name", "One"}}}},
            {{"type", "command"},
             {"id", "macro.save"},
             {"params", {{"name", "Off"}}},
             {"enabled", false}},
            {{"command", "macro.save"}, {"params", {{"name", "Three"}}}}}}});
    save({{"name", "Branchy"}, {"steps", {{{"type", "if"}, {"cell", "A1"}, {"op", "empty"}}}}});
    // Started after the two saves, so step 0 of the recording is the first macro run.
    engine.start_recording();
    ASSERT_TRUE(run("macro.run", {{"name", "plain"}}));
    ASSERT_TRUE(engine.recorder);
    // The saves made inside the run went through run_command too, but do not become steps. They
    // hang on the run's step, under its index in `attached`.
    ASSERT_EQ(engine.recorder->steps.size(), 1u);
    EXPECT_EQ(engine.recorder->steps[0].id, "macro.run");
    ASSERT_EQ(engine.recorder->attached.count(0), 1u);
    const AttachedCommands& attached = engine.recorder->attached.at(0);
    ASSERT_EQ(attached.size(), 2u);
    EXPECT_EQ(attached[0].first, "macro.save");
    EXPECT_EQ(attached[1].second.get(), Json({{"name", "Three"}}));

    // Branchy holds an If, which is no plain command, so its run is recorded as step 1 with
    // nothing attached.
    ASSERT_TRUE(run("macro.run", {{"name", "Branchy"}}));
    EXPECT_EQ(engine.recorder->steps.size(), 2u);
    EXPECT_EQ(engine.recorder->attached.count(1), 0u);
    EXPECT_FALSE(engine.pending_sub_recording);

    // A failed run leaves nothing behind.
    save({{"name", "Broken"},
          {"steps", {{{"command", "macro.delete"}, {"params", {{"name", "Zzz"}}}}}}});
    // No macro is called Zzz, so the delete fails and the run with it. Steps left pending here
    // could otherwise be attached to a later run.
    EXPECT_FALSE(run("macro.run", {{"name", "Broken"}}));
    EXPECT_FALSE(engine.pending_sub_recording);
}

}  // namespace
}  // namespace calvix::engine
