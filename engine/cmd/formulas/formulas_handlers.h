// engine/cmd/formulas/formulas_handlers.h — the handlers of the formulas
// family: defining and deleting names, calculation options, calculate now and sheet,
// the formula view and converting numbers stored as text. Private to engine/cmd.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/commands/command_error.h"

namespace calvix::engine {

class Engine;

// {name, refersTo?, scope?, comment?, oldName?, oldScope?, force?} →
// {"name", "refersTo"}; without a name, asks for the dialog and answers null.
CommandResult define_name(Engine& engine, const nlohmann::json& params);
// {name, scope?, force?} → null.
CommandResult delete_name(Engine& engine, const nlohmann::json& params);
// {} → every visible name with its value, evaluated without writing.
CommandResult name_manager(Engine& engine, const nlohmann::json& params);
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

}  // namespace calvix::engine
