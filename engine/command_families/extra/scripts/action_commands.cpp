// engine/command_families/extra/scripts/action_commands.cpp — recording the user's actions
// into a script, and stopping an action left running on the workbook.
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/extra/scripts/script_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/macros/debug/macro_debugger.h"
#include "engine/macros/run/macro_run_transaction.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Ends the recording: the journal since the mark becomes a script.
CommandResult save_actions(Engine& engine, const Json& params, std::size_t start) {
    // The mark is cleared before anything can fail, so the recording is over even when saving the
    // script returns an error. `start` is a copy and outlives the reset.
    engine.journal.mark.reset();
    Json steps = Json::array();
    const auto& entries = engine.journal.entries;
    // The lower bound is clamped in case the journal is now shorter than it was at the mark.
    for (std::size_t i = std::min(start, entries.size()); i < entries.size(); ++i) {
        const JournalEntry& entry = entries[i];
        // Script commands, the recording command among them, stay out of the script, as does the
        // macro debugger.
        if (entry.id.starts_with("automate.") || entry.id == command_ids::kMacroDebug) continue;
        steps.push_back({{"command", entry.id}, {"params", entry.params.get()}});
    }
    // Counted here because the steps are moved into the command below.
    const std::size_t count = steps.size();
    const std::optional<std::string_view> given = param_str(params, "name");
    // The default name uses the journal position of the mark, not a running count: a recording
    // begun after 12 entries is "Script 12".
    const std::string name = given ? std::string(*given) : "Script " + std::to_string(start);
    auto saved = run_command(engine, command_ids::kAutomateNewScript,
                             Json{{"name", name}, {"commands", std::move(steps)}});
    if (!saved) return saved;
    return Json{{"recording", false}, {"saved", name}, {"steps", count}};
}

}  // namespace

CommandResult record_actions(Engine& engine, const Json& params) {
    const bool stop = *param_bool(params, "stop", false);
    // While a recording runs, a further call ends and saves it whether or not `stop` is set;
    // without one, `stop` is a harmless request that answers false.
    if (engine.journal.mark) return save_actions(engine, params, *engine.journal.mark);
    if (stop) return Json{{"recording", false}};
    // The mark is the journal's length, so the first action recorded is the next entry to be
    // added.
    engine.journal.mark = engine.journal.entries.size();
    return Json{{"recording", true}};
}

std::optional<std::string> stop_action_enabled(const Engine& engine) {
    if (engine.depth >= 1)
        return "Stop Action runs on its own, not as a step of a script or macro.";
    return std::nullopt;
}

CommandResult stop_action(Engine& engine, const Json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const std::uint64_t id = (*doc)->id;
    std::optional<std::uint64_t> oldest;
    // Groups of other documents are passed over, and the smallest id on this one is taken as the
    // oldest group to cancel.
    for (const UndoGroup& group : engine.undo_groups) {
        if (group.document == id && (!oldest || group.id < *oldest)) oldest = group.id;
    }
    // With no open group, cancel_undo_group isn't called and `stopped` is false.
    const bool stopped = oldest && engine.cancel_undo_group(*oldest).has_value();
    Json result{{"stopped", stopped}};
    // A paused debugger session on this document had its group rolled back
    // with the rest: it ends here.
    if (auto session = take_debug_session(engine, id)) {
        result["macro"] = session->name;
        result["message"] = "Macro '" + session->name +
                            "', which was being debugged, was stopped and rolled back. " +
                            rollback_note(session->wrote_files);
    }
    return result;
}

}  // namespace calvix::engine
