// engine/command_families/macros/macro_run_commands.cpp — "macro.run", "macro.check" and
// "macro.debug": the checks of their own (the name, approvals asked from
// inside another command) and what a run leaves for a recording; the rest is
// the runtime's.
#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/command_row.h"
#include "engine/command_families/macros/macro_handlers.h"
#include "engine/command_families/macros/macro_runtime.h"
#include "engine/engine.h"
#include "engine/macros/macro_names.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

std::atomic<const MacroRuntime*> registered{nullptr};

// Only the user approves a macro's permissions: a run started by another
// command (a script, a macro step) never carries an approval through.
Json without_nested_approval(const Engine& engine, const Json& params) {
    if (engine.depth < 2 || !params.is_object() || !params.contains("approve")) return params;
    Json copy = params;
    copy.erase("approve");
    return copy;
}

// A macro with no inputs, no output anchor and only command steps at the top.
bool is_plain(const model::Macro& macro) {
    if (!macro.inputs.empty() || macro.output.anchor) return false;
    return std::all_of(macro.steps.begin(), macro.steps.end(), [](const model::Step& step) {
        return step.kind.kind() == model::StepKind::Kind::Command;
    });
}

const MacroRuntime& runtime() {
    return *registered.load();
}

}  // namespace

void register_macro_runtime(const MacroRuntime* runtime) noexcept {
    registered.store(runtime);
}

const MacroRuntime* macro_runtime() noexcept {
    return registered.load();
}

std::optional<std::string> macro_runtime_enabled(const Engine&) {
    if (!macro_runtime()) return std::string(kNotYetAvailable);
    return std::nullopt;
}

std::optional<std::pair<std::string, JsonValue>> command_step_pair(const model::Step& step) {
    const auto* command = std::get_if<model::StepKind::Command>(&step.kind.data);
    if (!command) return std::nullopt;
    return std::pair{command->id, command->params};
}

std::vector<std::pair<std::string, JsonValue>> plain_command_steps(
    std::span<const model::Step> steps) {
    std::vector<std::pair<std::string, JsonValue>> out;
    for (const model::Step& step : steps)
        if (step.enabled)
            if (auto pair = command_step_pair(step)) out.push_back(std::move(*pair));
    return out;
}

CommandResult macro_run(Engine& engine, const Json& params) {
    auto name = macro_name_param(command_ids::kMacroRun, params);
    if (!name) return std::unexpected(std::move(name.error()));
    std::optional<AttachedCommands> candidate;
    if (engine.recorder) {
        auto doc = engine.active_document();
        if (!doc) return std::unexpected(CommandError::no_workbook());
        const model::Workbook& book = (*doc)->workbook();
        if (auto index = macro_index_by_name(book, *name)) {
            const model::Macro& macro = (*book.macros)[*index];
            if (is_plain(macro)) candidate = plain_command_steps(macro.steps);
        }
    }
    const Json passed = without_nested_approval(engine, params);
    CommandResult result = runtime().run_named_macro(engine, *name, passed);
    if (result && engine.recorder) engine.pending_sub_recording = std::move(candidate);
    return result;
}

CommandResult macro_check(Engine& engine, const Json& params) {
    auto name = macro_name_param(command_ids::kMacroCheck, params);
    if (!name) return std::unexpected(std::move(name.error()));
    return runtime().check_macro_run(engine, *name, params);
}

CommandResult macro_debug(Engine& engine, const Json& params) {
    return runtime().debug_action(engine, without_nested_approval(engine, params));
}

}  // namespace calvix::engine
