// engine/macros/debug/macro_debugger.h — "macro.debug": a stored macro run
// one step at a time between commands, with breakpoints, kept as one undo
// step or rolled back; the session lives in Engine::macro_run.
//
// The macro editor's debugger reaches all of this through "macro.debug";
// the rest is for the engine's own gates and "automate.stopAction".
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/command_kit/command_error.h"
#include "model/macros/macro_step.h"

namespace calvix::engine {

class Engine;

// The dispatcher of the six actions: start, step, continue, runTo, stop and
// state.
CommandResult debug_action(Engine& engine, const nlohmann::json& params);

struct TakenDebugSession {
    std::string name;
    std::vector<std::string> wrote_files;
};

// Takes the paused session of document `document` out of the engine, its
// undo group untouched (the caller has rolled it back).
std::optional<TakenDebugSession> take_debug_session(Engine& engine, std::uint64_t document);

// Every step path of the steps ("1", "2.1", "4.then.2"), disabled ones too.
std::set<std::string> collect_step_paths(const std::vector<model::Step>& steps);

// A caller's step path: a non-negative whole number or a non-blank text,
// trimmed.
std::optional<std::string> parse_step_path(const nlohmann::json& value);

}  // namespace calvix::engine
