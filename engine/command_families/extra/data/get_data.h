// engine/command_families/extra/data/get_data.h — the get-data commands: a CSV, TSV or JSON
// array of records, or a range of the active sheet, brought into a new sheet
// as a table; and the list of the workbook's tables. Private to engine/cmd.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// "data.fromTextCsv" and "data.getData": {text | path, delimiter?, sheet?} →
// {sheet, rows, cols}, or null with the "open" dialog asked for when neither
// `text` nor `path` is given. The import is one action: a failure once the
// new sheet is in takes the whole import back.
CommandResult get_data_import(Engine& engine, const nlohmann::json& params);

// "data.fromTableRange": {range?} — the range (a single cell: its current
// region) as tab-separated text through get_data_import, into a sheet named
// after the active one with " (2)".
CommandResult from_table_range(Engine& engine, const nlohmann::json& params);

// "data.queriesConnections": [{name, sheet, range, rows}] for every table of
// the active workbook, sheets in order.
CommandResult queries_connections(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
