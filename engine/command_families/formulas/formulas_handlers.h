// engine/command_families/formulas/formulas_handlers.h — the handlers of the formulas
// family: the function list, defining and deleting names, calculation options,
// calculate now and sheet, the formula view, converting numbers stored as text,
// tracing, error checking and evaluation. Private to engine/cmd.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/command_kit/command_def.h"
#include "engine/command_kit/flat_reply.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

class Engine;

// {name, refersTo?, scope?, comment?, oldName?, oldScope?, force?} →
// {"name", "refersTo"}; without a name, asks for the dialog and answers null.
CommandResult define_name(Engine& engine, const nlohmann::json& params);
// {name, scope?, force?} → null.
CommandResult delete_name(Engine& engine, const nlohmann::json& params);
// {} → every visible name with its value, evaluated without writing: records
// of comment, name, refersTo, scope and value.
FlatReplyResult name_manager(Engine& engine, const nlohmann::json& params);
// The rows name_manager lists for `workbook`, names of the workbook's scope
// evaluated on `active_sheet`, all of their values drawn from one LAMBDA
// budget of `budget` units (name_manager gives calc::kLambdaBudget). Tests
// show a spent budget on a small one, in milliseconds rather than minutes.
FlatReply name_manager_list(const model::Workbook& workbook, std::uint64_t active_sheet,
                            std::uint64_t budget);
// {name?, list?, at?} → {"names"} (and "range" for a written list).
CommandResult paste_name(Engine& engine, const nlohmann::json& params);
// {range?, top?, left?, bottom?, right?, replace?, force?} → {"created", "skipped"}.
CommandResult create_from_selection(Engine& engine, const nlohmann::json& params);
// {function?, range?, enter?} → {"formula"} for one cell, null for a block
// or when nothing was found.
CommandResult auto_sum(Engine& engine, const nlohmann::json& params);
// {mode?, iterative?, maxIterations?, maxChange?} → the settings after the
// change.
CommandResult calculation_options(Engine& engine, const nlohmann::json& params);
// {} → {"cells": formulas evaluated}; a full recalculation with no undo step.
CommandResult calculate_now(Engine& engine, const nlohmann::json& params);
// {on?} → {"on"}: the active sheet shows formula texts or values.
CommandResult show_formulas(Engine& engine, const nlohmann::json& params);

// {range?, cell?, sheet?} → {"converted"}: numbers stored as text become
// numbers.
CommandResult convert_to_number(Engine& engine, const nlohmann::json& params);

// Asks the interface to start editing the active cell with `text`.
void start_formula(Engine& engine, const std::string& text);

// {category?, search?} → the matching entries of the function list.
CommandResult list_functions(Engine& engine, const nlohmann::json& params);
// {name?} → null: starts "=NAME(" in the active cell, or asks for the dialog.
CommandResult insert_function(Engine& engine, const nlohmann::json& params);
// The function-library buttons: "formulas.functions" with their category
// (More Functions: its own `category` text, else Statistical).
CommandResult financial_functions(Engine& engine, const nlohmann::json& params);
CommandResult logical_functions(Engine& engine, const nlohmann::json& params);
CommandResult text_functions(Engine& engine, const nlohmann::json& params);
CommandResult date_time_functions(Engine& engine, const nlohmann::json& params);
CommandResult lookup_functions(Engine& engine, const nlohmann::json& params);
CommandResult math_trig_functions(Engine& engine, const nlohmann::json& params);
CommandResult more_functions(Engine& engine, const nlohmann::json& params);

// {cell?} → [{sheet, range}]: what the cell's formula reads, as filed.
CommandResult trace_precedents(Engine& engine, const nlohmann::json& params);
// {cell?} → [{sheet, cell}]: the formulas reading the cell, sorted, once each.
CommandResult trace_dependents(Engine& engine, const nlohmann::json& params);
// {cell?, all?} → the result of "selection.set" over the cells found.
CommandResult select_precedents(Engine& engine, const nlohmann::json& params);
CommandResult select_dependents(Engine& engine, const nlohmann::json& params);
// {} → null; nothing changes.
CommandResult remove_arrows(Engine& engine, const nlohmann::json& params);

// {} → {"errors", "circular"}: error cells (at most 10,000) and circular cells.
FlatReplyResult error_checking(Engine& engine, const nlohmann::json& params);

// {cell?, formula?} → {"formula", "steps", "result"}, nothing written.
FlatReplyResult evaluate_formula(Engine& engine, const nlohmann::json& params);
// {formula, cell?} → the value, after the checks of cell entry.
CommandResult evaluate(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
