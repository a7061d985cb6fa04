// engine/command_families/command_row.cpp — checking family rows and turning them into
// command records.
#include "engine/command_families/command_row.h"

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>

#include "engine/command_kit/enabled_checks.h"
#include "engine/command_kit/flat_reply.h"

namespace calvix::engine {

// Turns the enum name in a row into the check function that row_command installs. Workbook leaves
// the switch instead of returning inside it, so the final return serves that case and also any
// value outside the enumerators, and every path yields a check.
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

namespace {

bool row_recordable(RowFlags flags) {
    return flags == RowFlags::RecordUndo || flags == RowFlags::RecordOnly;
}

bool row_undoable(RowFlags flags) {
    return flags == RowFlags::RecordUndo || flags == RowFlags::UndoOnly;
}

// What is wrong with one row on its own, or nothing.
std::optional<std::string> row_fault(const CommandRow& row) {
    const std::string id(row.id);
    const bool query = row.flags == RowFlags::Query;
    // row_command never reads the extra check of a row without a handler, because it installs its
    // own check for such rows. The extra check would be dropped silently, hence the refusal here.
    if (row.enabled != nullptr && row.run == nullptr && row.reply == nullptr)
        return "`" + id + "` has an extra enabled check but no handler";
    // With both set, row_command would take `reply` and ignore `run`, so a row must choose one.
    if (row.run != nullptr && row.reply != nullptr)
        return "`" + id + "` has both a handler and a flat-reply handler";
    if (query && row.held == WhileHeld::Allowed)
        return "`" + id + "` is a query, which runs while a macro holds the document anyway";
    if (!query && row.held == WhileHeld::Refused)
        return "`" + id + "` is not a query, which waits while a macro holds the document anyway";
    if (!row_recordable(row.flags) && (row.skips_recorder || row.carries_sub_steps))
        return "`" + id + "` is never recorded, so it cannot skip the recorder or carry steps";
    if (!row_recordable(row.flags) && row.records_toggle_state)
        return "`" + id + "` is never recorded, so it cannot be recorded as a toggle";
    return std::nullopt;
}

}  // namespace

// Stops at the first fault in row order, testing for an empty id, then a repeated id, then the row
// on its own. The id comes first because every later message quotes it.
calvix::Expected<void, std::string> check_rows(std::span<const CommandRow> rows) {
    // Holds views into the rows' own id texts, which is enough because the set does not outlive
    // this call.
    std::unordered_set<std::string_view> seen;
    seen.reserve(rows.size());
    for (const CommandRow& row : rows) {
        if (row.id.empty()) return std::unexpected("a command row has an empty id");
        if (!seen.insert(row.id).second)
            return std::unexpected("the command id `" + std::string(row.id) + "` is used twice");
        if (auto fault = row_fault(row)) return std::unexpected(std::move(*fault));
    }
    return {};
}

// Builds the record without validating the row; check_rows is the separate step that rejects
// contradictory rows. The result takes one of two forms: a placeholder that refuses to run, or a
// record with a working handler and its checks.
CommandDef row_command(const CommandRow& row) {
    CommandDef def;
    if (!row.shortcut.empty()) def.shortcut = row.shortcut;
    def.id = row.id;
    def.label = row.label;
    // The menu array has a fixed four slots, so unused ones are skipped: {"A", "B", "", ""} gives
    // a path of two steps.
    for (const std::string_view step : row.menu)
        if (!step.empty()) def.menu.push_back(step);
    def.params = row.params;
    def.recordable = row_recordable(row.flags);
    def.undoable = row_undoable(row.flags);
    def.held = row.held;
    def.files = row.files;
    def.keeps_finished_run = row.keeps_finished_run;
    def.skips_recorder = row.skips_recorder;
    def.carries_sub_steps = row.carries_sub_steps;
    def.records_toggle_state = row.records_toggle_state;
    // Without a handler the record refuses twice: `enabled` gives a reason in every case, and
    // `run` fails too, so a caller that skips the enabled check still gets an error.
    if (row.run == nullptr && row.reply == nullptr) {
        def.enabled =
            [own = row_check(row.check)](const Engine& engine) -> std::optional<std::string> {
            if (auto reason = own(engine)) return reason;
            return std::string(kNotYetAvailable);
        };
        // Captures the id as a view, not its characters, so the id text must outlive the record,
        // as a string literal does.
        def.run = [id = row.id](Engine&, const nlohmann::json&) -> CommandResult {
            return std::unexpected(CommandError::not_available(id, kNotYetAvailable));
        };
        return def;
    }
    if (row.reply != nullptr) {
        def.reply = row.reply;
        // Wraps the flat handler so that `run` gives the same answer as a JSON tree, while `reply`
        // stays available for callers that want the flat form. The lambda copies the function
        // pointer and keeps no reference to the row.
        def.run = [reply = row.reply](Engine& engine,
                                      const nlohmann::json& params) -> CommandResult {
            FlatReplyResult flat = reply(engine, params);
            if (!flat) return std::unexpected(std::move(flat.error()));
            return flat_reply_json(*flat);
        };
    } else {
        def.run = row.run;
    }
    if (row.enabled == nullptr) {
        def.enabled = row_check(row.check);
    } else {
        // The extra check runs only after the named check has found no reason to refuse, so it may
        // rely on what that check establishes, and the more basic reason is the one reported.
        def.enabled = [own = row_check(row.check),
                       extra = row.enabled](const Engine& engine) -> std::optional<std::string> {
            if (auto reason = own(engine)) return reason;
            return extra(engine);
        };
    }
    return def;
}

std::vector<CommandDef> row_commands(std::span<const CommandRow> rows) {
    std::vector<CommandDef> defs;
    defs.reserve(rows.size());
    for (const CommandRow& row : rows) defs.push_back(row_command(row));
    return defs;
}

}  // namespace calvix::engine
