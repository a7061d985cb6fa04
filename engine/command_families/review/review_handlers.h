// engine/command_families/review/review_handlers.h — the handlers of the review family:
// notes and comments, comment navigation and the comment switches, note
// conversion, protection, edit ranges, the accessibility check and the
// statistics. Private to engine/cmd.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// {cell?, text?, author?} → {"cell"}: a note (or a threaded comment) at the
// cell, its text replaced when one of the same kind is there.
CommandResult new_note(Engine& engine, const nlohmann::json& params);
CommandResult new_comment(Engine& engine, const nlohmann::json& params);
// {cell?, text?, author?} → null: one more reply.
CommandResult reply_comment(Engine& engine, const nlohmann::json& params);
// {cell?, resolved?} → null.
CommandResult resolve_comment(Engine& engine, const nlohmann::json& params);
// {range?, cell?} → null: every note and comment inside the ranges goes.
CommandResult delete_comment(Engine& engine, const nlohmann::json& params);
// {cell?} → null: a note shown all the time, or not.
CommandResult show_note(Engine& engine, const nlohmann::json& params);

// {} → {"sheet", "cell"}: the threaded comment before or after the active
// cell, wrapping; the selection moves there.
CommandResult previous_comment(Engine& engine, const nlohmann::json& params);
CommandResult next_comment(Engine& engine, const nlohmann::json& params);
// {on?} → {"on"}: the Comments pane and Show All Notes switches.
CommandResult show_comments(Engine& engine, const nlohmann::json& params);
CommandResult show_all_notes(Engine& engine, const nlohmann::json& params);
// {} → {"converted"}: every note of the workbook becomes a threaded comment.
CommandResult convert_to_comments(Engine& engine, const nlohmann::json& params);

// {sheet?, password?, the eleven permissions?} → null.
CommandResult protect_sheet(Engine& engine, const nlohmann::json& params);
// {sheet?, password?} → null.
CommandResult unprotect_sheet(Engine& engine, const nlohmann::json& params);
// {on?, password?} → {"on"}.
CommandResult protect_workbook(Engine& engine, const nlohmann::json& params);
// {action?, title?, range?, password?, newTitle?, sheet?} → the sheet's ranges.
CommandResult allow_edit_ranges(Engine& engine, const nlohmann::json& params);

// {} → the issues; {} → {"sheet", "workbook"}.
CommandResult check_accessibility(Engine& engine, const nlohmann::json& params);
CommandResult workbook_statistics(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
