// engine/command_families/query/query_handlers.h — the read-only queries through which the
// interface, macros and agents look into the open workbook: a summary of the
// document, the values of a range, one cell, statistics of the selection, the
// undo history and the command list.
//
// None changes anything: the document keeps its workbook version, selection
// and history, and as queries they reach neither journal nor recorder.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_def.h"

namespace calvix::engine {

class Engine;

CommandResult inspect_document(Engine& engine, const nlohmann::json& params);
// {range?, sheet?, formulas?, formatted?} → {"range", "sheet", "values"}:
// the values as one array, row by row (and "textsTruncated" when texts were
// cut).
FlatReplyResult read_sheet(Engine& engine, const nlohmann::json& params);
CommandResult get_cell(Engine& engine, const nlohmann::json& params);
CommandResult selection_stats_query(Engine& engine, const nlohmann::json& params);
CommandResult list_history(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
