// engine/command_families/insert/table_handlers.h — the handlers of the table commands and
// the total-row writer they share. Private to engine/cmd.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;
struct Transaction;

// {range?, sheet?, header?, name?, style?} → {"range", "table"}.
CommandResult insert_table(Engine& engine, const nlohmann::json& params);
// {range?, sheet?, style?, …}: restyles the table holding the range, else
// makes one as "insert.table".
CommandResult format_as_table(Engine& engine, const nlohmann::json& params);
// {table?, style?} → null.
CommandResult table_style(Engine& engine, const nlohmann::json& params);
// {table?, on?} → null: the six style options.
CommandResult table_header_row(Engine& engine, const nlohmann::json& params);
CommandResult table_total_row(Engine& engine, const nlohmann::json& params);
CommandResult table_banded_rows(Engine& engine, const nlohmann::json& params);
CommandResult table_banded_columns(Engine& engine, const nlohmann::json& params);
CommandResult table_first_column(Engine& engine, const nlohmann::json& params);
CommandResult table_last_column(Engine& engine, const nlohmann::json& params);
// {table?, column, function?} → null.
CommandResult table_total_function(Engine& engine, const nlohmann::json& params);
// {table?, name} → null.
CommandResult table_rename(Engine& engine, const nlohmann::json& params);
// {table?} → null.
CommandResult table_convert_to_range(Engine& engine, const nlohmann::json& params);

// Writes the total row of table `table` of sheet `sheet` in the working copy
// from its columns' functions and labels; nothing when the table has no
// total row or does not exist.
void write_total_row(Transaction& tx, std::size_t sheet, std::size_t table);

}  // namespace calvix::engine
