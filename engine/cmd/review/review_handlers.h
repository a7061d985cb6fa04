// engine/cmd/review/review_handlers.h — the note and comment handlers.
// Private to engine/cmd.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/commands/command_error.h"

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

}  // namespace calvix::engine
