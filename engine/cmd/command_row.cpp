// engine/cmd/command_row.cpp — turning family rows into command records.
#include "engine/cmd/command_row.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/commands/enabled_checks.h"

namespace calvix::engine {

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
    return needs_workbook;
}

CommandSpec later_command(const CommandRow& row) {
    CommandSpec spec;
    if (!row.shortcut.empty()) spec.shortcut = row.shortcut;
    spec.id = row.id;
    spec.label = row.label;
    for (const std::string_view step : row.menu)
        if (!step.empty()) spec.menu.push_back(step);
    spec.params = row.params;
    spec.enabled = [own =
                        row_check(row.check)](const Engine& engine) -> std::optional<std::string> {
        if (auto reason = own(engine)) return reason;
        return std::string(kNotYetAvailable);
    };
    spec.run = [id = row.id](Engine&, const nlohmann::json&) -> CommandResult {
        return std::unexpected(CommandError::not_available(id, kNotYetAvailable));
    };
    spec.recordable = row.flags == RowFlags::RecordUndo || row.flags == RowFlags::RecordOnly;
    spec.undoable = row.flags == RowFlags::RecordUndo || row.flags == RowFlags::UndoOnly;
    return spec;
}

CommandSpec built_command(const CommandRow& row, CommandHandler run) {
    CommandSpec spec = later_command(row);
    spec.enabled = row_check(row.check);
    spec.run = std::move(run);
    return spec;
}

std::vector<CommandSpec> later_commands(std::span<const CommandRow> rows) {
    std::vector<CommandSpec> specs;
    specs.reserve(rows.size());
    for (const CommandRow& row : rows) specs.push_back(later_command(row));
    return specs;
}

}  // namespace calvix::engine
