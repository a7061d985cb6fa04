// engine/command_families/extra/scripts/script_run_commands.cpp — "automate.runScript":
// the trust rule, the check that no step reaches outside the workbook, and
// the run itself under the file-access block.
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/extra/scripts/script_handlers.h"
#include "engine/command_kit/command_registry.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/file_access_block.h"
#include "engine/hidden_names/hidden_name_store.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Runs a stored script step by step through run_command, the same entry point other commands use.
// Before the first step it finds the script, applies the trust rule, caps the number of steps and
// refuses the whole list if one step reaches outside the workbook. During the run, each step is
// judged by what it added to the engine's queue of UI requests, and the first failure ends the
// script. When a macro recorder is active, the steps worth recording are gathered and handed over
// at the end.
constexpr std::string_view kCommand = command_ids::kAutomateRunScript;
constexpr std::string_view kAutomatePrefix = "automate.";

constexpr std::string_view kUntrusted =
    "scripts in this workbook came from a file and are disabled; trust the workbook first (Trust "
    "Scripts in View \u203A Macros, Alt+F8; `automate.trustScripts`; or `trusted: true`)";

// The command id of a step: its "command" text, else the empty text.
std::string step_id(const Json& step) {
    // A step that isn't an object gives the empty id, which matches none of the prefixes tested
    // here and so goes on to run_command.
    if (!step.is_object()) return {};
    const auto command = step.find("command");
    return command != step.end() && command->is_string() ? command->get<std::string>()
                                                         : std::string();
}

Json step_params(const Json& step) {
    // Missing parameters and a malformed step both yield null, so the step is run with null
    // parameters.
    if (!step.is_object()) return nullptr;
    const auto params = step.find("params");
    return params != step.end() ? *params : Json();
}

bool reaches_outside(std::string_view id) noexcept {
    return id.starts_with("file.") || id.starts_with("link.") || id.starts_with("window.") ||
           id == command_ids::kViewNewWindow || id == command_ids::kViewHideWindow ||
           id == command_ids::kViewUnhideWindow || id == command_ids::kViewSwitchWindows;
}

// The first step that would reach outside the workbook, as its refusal.
std::optional<CommandError> outside_reach(std::span<const Json> steps) {
    // The whole list is examined before the run begins, so a forbidden last step stops the script
    // before its first step has changed anything.
    for (const Json& step : steps) {
        const std::string id = step_id(step);
        if (reaches_outside(id)) {
            return CommandError::invalid_fmt(
                kCommand, "scripts can't run `" + id + "`: it reaches outside the workbook");
        }
        const Json params = step_params(step);
        // The key alone is enough for a refusal, whatever its value, even null.
        if (params.is_object() && params.contains("path")) {
            return CommandError::invalid_fmt(kCommand,
                                             "scripts can't pass a file `path` to `" + id + "`");
        }
    }
    return std::nullopt;
}

// Removes the open-link requests queued from `from` on; true when there were any.
bool drop_open_links(std::vector<UiRequest>& requests, std::size_t from) {
    // Clamped because a command may have left the queue shorter than it was before the step.
    const auto first =
        requests.begin() + static_cast<std::ptrdiff_t>(std::min(from, requests.size()));
    const auto kept = std::remove_if(
        first, requests.end(), [](const UiRequest& r) { return r.kind == UiRequest::Kind::Link; });
    // Must be read before the erase, which makes `kept` invalid.
    const bool any = kept != requests.end();
    requests.erase(kept, requests.end());
    return any;
}

bool queued_dialog(const std::vector<UiRequest>& requests, std::size_t from) {
    for (std::size_t i = from; i < requests.size(); ++i) {
        if (requests[i].dialog) return true;
    }
    return false;
}

}  // namespace

CommandResult run_script(Engine& engine, const Json& params) {
    const auto name = params.is_object() ? params.find("name") : params.end();
    // The object test comes first, since the iterator from find() means something only for an
    // object.
    if (!params.is_object() || name == params.end() || !name->is_string())
        return std::unexpected(CommandError::invalid(kCommand, "missing `name`"));
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    Json store = load_hidden_json((*doc)->workbook(), kScriptStoreName);
    const auto script =
        store.is_object() ? store.find(name->get_ref<const std::string&>()) : store.end();
    if (!store.is_object() || script == store.end() || !script->is_array())
        return std::unexpected(CommandError::invalid(kCommand, "no such script"));
    if (!(*doc)->scripts_trusted) {
        const auto trusted = params.find("trusted");
        // Only the JSON value true passes; the text "true" or the number 1 doesn't. It counts for
        // this run alone, as the document's own flag isn't set.
        if (trusted == params.end() || *trusted != true)
            return std::unexpected(CommandError::invalid(kCommand, kUntrusted));
    }
    // Steps beyond kScriptStepsMax are cut off without an error, and `ran` then counts only those
    // run from the part that is kept.
    const std::vector<Json> steps(
        script->begin(),
        script->begin() + static_cast<std::ptrdiff_t>(std::min(script->size(), kScriptStepsMax)));
    if (auto refused = outside_reach(steps)) return std::unexpected(std::move(*refused));

    // Held by scope: the block covers every step and ends on each return path.
    const FileAccessBlock block;
    AttachedCommands gathered;
    std::uint64_t ran = 0;
    for (const Json& step : steps) {
        const std::string id = step_id(step);
        // Such steps are skipped, not refused, and not counted in `ran`. This keeps a script from
        // running another script, or itself, without end.
        if (id.starts_with(kAutomatePrefix)) continue;
        // Requests queued before this step lie below this length and are left alone by the checks
        // after it.
        const std::size_t ui_length = engine.ui_requests.size();
        std::optional<std::uint64_t> document;
        WorkbookPtr before;
        if (auto active = engine.active_document()) {
            // The document is remembered by id and looked up again later, because the step may
            // switch to another document or close this one.
            document = (*active)->id;
            before = (*active)->workbook_ptr();
        }
        const Json params_copy = step_params(step);
        CommandResult result = run_command(engine, id, params_copy);
        // Tested before the step's own result, so links are taken off the queue even when the step
        // failed.
        if (drop_open_links(engine.ui_requests, ui_length)) {
            return std::unexpected(
                CommandError::invalid_fmt(kCommand, "scripts can't open links (`" + id + "`)"));
        }
        if (!result) return result;
        if (engine.recorder) {
            bool changed = false;
            if (document) {
                // Compares the workbook pointers, not the contents: a different workbook object
                // counts as a change.
                if (const Document* now = engine.document_by_id(*document))
                    changed = !now->workbook_ptr().same(before);
            }
            // A step that only opened a dialog is left out. One that changed the workbook is kept
            // even with a dialog, and so is one that did neither.
            if (changed || !queued_dialog(engine.ui_requests, ui_length)) {
                const CommandDef* def = find_command(id);
                JsonValue kept(params_copy);
                // For a toggle command, the recorded parameters are adjusted by the step's result,
                // so this has to wait until the step has run.
                if (def && def->records_toggle_state) kept = record_toggle_state(kept, *result);
                gathered.emplace_back(id, std::move(kept));
            }
        }
        ++ran;
    }
    // Reached only when every step succeeded; an early return hands over nothing.
    if (engine.recorder) engine.pending_sub_recording = std::move(gathered);
    return Json{{"ran", ran}};
}

}  // namespace calvix::engine
