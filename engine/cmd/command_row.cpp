// engine/cmd/command_row.cpp — turning family rows into command records.
#include "engine/cmd/command_row.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/commands/enabled_checks.h"

namespace calvix::engine {

// Turns constant rows into command records, one per row and in row order. later_command fills a
// complete record whose check and handler both refuse; built_command starts from that record and
// swaps in the real ones; family_commands chooses between the two by looking up the row's id among
// the handlers.
EnabledCheck row_check(RowCheck check) {
    switch (check) {
        case RowCheck::Always:
            return always_enabled;
        case RowCheck::CanUndo:
            return can_undo;
        case RowCheck::CanRedo:
            return can_redo;
        case RowCheck::Clipboard:
            return needs_clipboard;
        case RowCheck::Comments:
            return needs_comments;
        case RowCheck::Workbook:
            break;
    }
    // Reached by RowCheck::Workbook, and by a value outside the enum, so an unknown check still
    // asks for a workbook.
    return needs_workbook;
}

CommandDef later_command(const CommandRow& row) {
    CommandDef def;
    if (!row.shortcut.empty()) def.shortcut = row.shortcut;
    def.id = row.id;
    def.label = row.label;
    for (const std::string_view step : row.menu)
        if (!step.empty()) def.menu.push_back(step);
    def.params = row.params;
    // The capture holds the check itself, not a reference to the row. The row's own reason comes
    // first; without one the command still reports a reason, so it is never enabled.
    def.enabled = [own = row_check(row.check)](const Engine& engine) -> std::optional<std::string> {
        if (auto reason = own(engine)) return reason;
        return std::string(kNotYetAvailable);
    };
    // Refuses by itself, even when called without the enabled check. The captured id is a view, so
    // the characters it points to must outlive the record.
    def.run = [id = row.id](Engine&, const nlohmann::json&) -> CommandResult {
        return std::unexpected(CommandError::not_available(id, kNotYetAvailable));
    };
    // The two flags are independent: Query sets neither, RecordUndo sets both.
    def.recordable = row.flags == RowFlags::RecordUndo || row.flags == RowFlags::RecordOnly;
    def.undoable = row.flags == RowFlags::RecordUndo || row.flags == RowFlags::UndoOnly;
    return def;
}

CommandDef built_command(const CommandRow& row, CommandHandler run) {
    // Both refusing stubs must be replaced below; the remaining fields are kept as they are.
    CommandDef def = later_command(row);
    def.enabled = row_check(row.check);
    def.run = std::move(run);
    return def;
}

std::vector<CommandDef> family_commands(
    std::span<const CommandRow> rows,
    std::initializer_list<std::span<const HandlerEntry>> handlers) {
    std::vector<CommandDef> defs;
    defs.reserve(rows.size());
    for (const CommandRow& row : rows) {
        const HandlerEntry* found = nullptr;
        // The search does not stop at a match, so when an id occurs twice the last entry of the
        // last set wins.
        for (const std::span<const HandlerEntry> set : handlers)
            for (const HandlerEntry& entry : set)
                if (entry.id == row.id) found = &entry;
        // An entry without a run function counts as no handler, even if it has an enabled check.
        if (found == nullptr || found->run == nullptr) {
            defs.push_back(later_command(row));
            continue;
        }
        CommandDef def = built_command(row, found->run);
        // Replaces the check set by built_command with one that asks both; the extra check runs
        // only once the row's own has passed.
        if (found->enabled != nullptr)
            def.enabled = [own = row_check(row.check), extra = found->enabled](
                              const Engine& engine) -> std::optional<std::string> {
                if (auto reason = own(engine)) return reason;
                return extra(engine);
            };
        defs.push_back(std::move(def));
    }
    return defs;
}

std::vector<CommandDef> later_commands(std::span<const CommandRow> rows) {
    std::vector<CommandDef> defs;
    defs.reserve(rows.size());
    for (const CommandRow& row : rows) defs.push_back(later_command(row));
    return defs;
}

}  // namespace calvix::engine
