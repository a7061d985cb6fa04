// engine/cmd/command_row.h — CommandRow: one command of a family table as
// constant data (shortcut, id, label, menu path, parameter text, enabled check
// and flags), and how a row becomes a CommandDef.
//
// A family whose handlers belong to a later version lists its rows all the
// same, so the registry holds every command in its fixed order: such a record
// runs its own enabled check first ("no workbook open" and the like) and then
// reports itself not available, so it never runs and never pretends success.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/command_def.h"

namespace calvix::engine {

// The reason a command whose handler comes later gives.
inline constexpr std::string_view kNotYetAvailable = "not available in this version yet";

// The enabled checks rows name.
enum class RowCheck : std::uint8_t { Workbook, Always, CanUndo, CanRedo, Clipboard, Comments };

// Recordable and undoable; recordable only; a query (neither); undoable only.
enum class RowFlags : std::uint8_t { RecordUndo, RecordOnly, Query, UndoOnly };

struct CommandRow {
    std::string_view shortcut;  // empty: none
    std::string_view id;
    std::string_view label;
    std::array<std::string_view, 4> menu;  // the path, then empty entries
    std::string_view params;
    RowCheck check = RowCheck::Workbook;
    RowFlags flags = RowFlags::RecordUndo;
};

// The named check of a row.
EnabledCheck row_check(RowCheck check);

// The record of a row whose handler comes with a later version: disabled
// after its own check with kNotYetAvailable.
CommandDef later_command(const CommandRow& row);
std::vector<CommandDef> later_commands(std::span<const CommandRow> rows);

// The record of a row with its handler: the row's own check gates it.
CommandDef built_command(const CommandRow& row, CommandHandler run);

// A built handler of a family, found by its command id. `enabled`, when set,
// runs after the row's own check (a selection, a protected sheet …).
struct HandlerEntry {
    std::string_view id;
    CommandResult (*run)(Engine&, const nlohmann::json&) = nullptr;
    std::optional<std::string> (*enabled)(const Engine&) = nullptr;
};

// The records of a family: a row with an entry in one of `handlers` runs it,
// every other row reports itself not available yet.
std::vector<CommandDef> family_commands(
    std::span<const CommandRow> rows,
    std::initializer_list<std::span<const HandlerEntry>> handlers);

}  // namespace calvix::engine
