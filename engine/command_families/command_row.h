// engine/command_families/command_row.h — CommandRow: one command of a family table as
// constant data written with designated initializers (shortcut, id, label,
// menu path, parameter text, enabled check, flags, handler and the handler's
// extra check), the check of a registry's rows and how rows become
// CommandDefs.
//
// The row is the command's one home: a new command is its row in the family
// file plus its body. A row without a handler belongs to a later version; it
// is listed all the same, so the registry holds every command in its fixed
// order: such a record runs its own enabled check first ("no workbook open"
// and the like) and then reports itself not available, so it never runs and
// never pretends success.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "engine/command_kit/command_def.h"

namespace calvix::engine {

// The reason a command whose handler comes later gives.
inline constexpr std::string_view kNotYetAvailable = "not available in this version yet";

// The enabled checks rows name.
enum class RowCheck : std::uint8_t { Workbook, Always, CanUndo, CanRedo, Clipboard, Comments };

// Recordable and undoable; recordable only; a query (neither); undoable only.
enum class RowFlags : std::uint8_t { RecordUndo, RecordOnly, Query, UndoOnly };

using RowHandler = CommandResult (*)(Engine&, const nlohmann::json&);
using RowEnabled = std::optional<std::string> (*)(const Engine&);

struct CommandRow {
    std::string_view shortcut;  // empty: none
    std::string_view id;
    std::string_view label;
    std::array<std::string_view, 4> menu;  // the path, then empty entries
    std::string_view params;
    RowCheck check = RowCheck::Workbook;
    RowFlags flags = RowFlags::RecordUndo;
    // The body; null while it belongs to a later version.
    RowHandler run = nullptr;
    // In place of `run`, the body of a command whose reply carries many
    // values: it answers with them as a FlatReply, and its JSON tree is made
    // of that for whoever asks for the tree.
    FlatReplyHandler reply = nullptr;
    // Runs after `check` (a selection, a protected sheet …); only with `run`.
    RowEnabled enabled = nullptr;
    // The CommandDef fields of the same names.
    WhileHeld held = WhileHeld::ByKind;
    FileUse files = FileUse::None;
    bool keeps_finished_run = false;
    bool skips_recorder = false;
    bool carries_sub_steps = false;
    bool records_toggle_state = false;
};

// The named check of a row.
EnabledCheck row_check(RowCheck check);

// Whether `rows` make a registry: none fails naming the first row that has
// an empty id, repeats an id, has an extra check but no handler, has both
// kinds of handler, or carries
// flags that contradict its kind (a query allowed while held, a recorded
// command refused while held, an unrecorded command that skips the recorder
// carries sub-steps, or is recorded as a toggle).
[[nodiscard]] calvix::Expected<void, std::string> check_rows(std::span<const CommandRow> rows);

// The record of one row.
CommandDef row_command(const CommandRow& row);

// The records of `rows` in their order.
std::vector<CommandDef> row_commands(std::span<const CommandRow> rows);

}  // namespace calvix::engine
