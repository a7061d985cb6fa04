// engine/command_kit/command_def.h — CommandDef: one command of the registry
// (its shortcut, id, label, menu path, parameter text, enabled check, handler
// and flags), and the signatures of checks and handlers.
//
// A record is immutable once the registry is built; run_command reads it,
// never a handler.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_kit/command_error.h"
#include "engine/macros/recorder/file_use.h"

namespace calvix::engine {

class Engine;
struct FlatReply;

// Passes (none) or gives the reason why the command is not available now.
using EnabledCheck = std::function<std::optional<std::string>(const Engine&)>;
// Runs the command on the engine with its parameter object.
using CommandHandler = std::function<CommandResult(Engine&, const nlohmann::json&)>;
// Runs a command whose reply carries many values, answering with them as a
// FlatReply (engine/command_kit/flat_reply.h).
using FlatReplyResult = calvix::Expected<FlatReply, CommandError>;
using FlatReplyHandler = FlatReplyResult (*)(Engine&, const nlohmann::json&);

// What a paused macro run that holds the document lets the command do: by
// its kind (a query runs, anything else waits), run although it is not a
// query, or wait although it is one.
enum class WhileHeld : std::uint8_t { ByKind, Allowed, Refused };

struct CommandDef {
    // The keyboard shortcut shown for the command ("Ctrl+Shift+L"), if any.
    std::optional<std::string_view> shortcut;
    // A family word, a dot and a camelCase verb ("data.sortAscending").
    std::string_view id;
    // The display title; a dialog's ends in "…" (dropped for undo labels).
    std::string_view label;
    // The menu path shown for the command; may be empty.
    std::vector<std::string_view> menu;
    // Free text describing parameters and result for people and agents.
    std::string_view params;
    EnabledCheck enabled;
    CommandHandler run;
    // The same command answering with a flat reply, for a command that has
    // one: `run` then answers with its JSON tree.
    FlatReplyHandler reply = nullptr;
    // A successful run goes to the journal and the macro recorder.
    bool recordable = false;
    // A run that changed the workbook becomes an undo step.
    bool undoable = false;
    // Whether it runs while a paused macro holds the document.
    WhileHeld held = WhileHeld::ByKind;
    // The file it reads or writes when given a "path".
    FileUse files = FileUse::None;
    // A finished macro run stays for it to look at (the debugger's own
    // command); every other command clears it first.
    bool keeps_finished_run = false;
    // Journalled but never a step of a macro recording.
    bool skips_recorder = false;
    // Its recorded step carries the commands it ran (a macro, a script).
    bool carries_sub_steps = false;
    // A toggle: its recorded step keeps the state its result reports under
    // "on", so a replay sets that state rather than flipping it again.
    bool records_toggle_state = false;

    // Neither recordable nor undoable.
    bool is_query() const noexcept { return !recordable && !undoable; }
};

}  // namespace calvix::engine
