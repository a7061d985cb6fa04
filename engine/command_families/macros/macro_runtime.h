// engine/command_families/macros/macro_runtime.h — the entry points of the macro runtime
// (preparing and running a macro, its dry-run check and the debugger) that
// "macro.run", "macro.check" and "macro.debug" hand their work to.
//
// The runtime registers itself once at start-up. Until one is registered
// those three commands report themselves not available, so they never run
// and never pretend success.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json_value.h"
#include "engine/command_kit/command_error.h"
#include "model/macros/macro_step.h"

namespace calvix::engine {

class Engine;

struct MacroRuntime {
    // Prepares the run (lookup, run parameters, approval, inputs) and runs it
    // as one undo step; `name` as the caller sent it.
    CommandResult (*run_named_macro)(Engine&, std::string_view name,
                                     const nlohmann::json& params) = nullptr;
    // Checks a planned run and tries it on a copy, changing nothing.
    CommandResult (*check_macro_run)(Engine&, std::string_view name,
                                     const nlohmann::json& params) = nullptr;
    // The debugger's action dispatcher.
    CommandResult (*debug_action)(Engine&, const nlohmann::json& params) = nullptr;
};

// Registers the runtime (null unregisters it); it must outlive its use.
void register_macro_runtime(const MacroRuntime* runtime) noexcept;
const MacroRuntime* macro_runtime() noexcept;

// (command id, parameters) of a command step; none for repeat, if and stop
// steps.
std::optional<std::pair<std::string, JsonValue>> command_step_pair(const model::Step& step);

// (command id, parameters) of each enabled step of a plain macro's steps, in
// order: what a recording keeps in place of running the macro.
std::vector<std::pair<std::string, JsonValue>> plain_command_steps(
    std::span<const model::Step> steps);

CommandResult macro_run(Engine& engine, const nlohmann::json& params);
CommandResult macro_check(Engine& engine, const nlohmann::json& params);
CommandResult macro_debug(Engine& engine, const nlohmann::json& params);
// Not available until a runtime is registered.
std::optional<std::string> macro_runtime_enabled(const Engine& engine);

}  // namespace calvix::engine
