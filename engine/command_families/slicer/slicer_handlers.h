// engine/command_families/slicer/slicer_handlers.h — the slicer commands and the filter a
// slicer writes into its sheet's AutoFilter. Private to engine/cmd.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

class Engine;

// {table?, column?, columns?, at?, width?, height?} → {"slicer": id}.
CommandResult insert_slicer(Engine& engine, const nlohmann::json& params);
// {slicer?, value, multi?} → null.
CommandResult toggle_slicer(Engine& engine, const nlohmann::json& params);
// {slicer?} → null.
CommandResult clear_slicer(Engine& engine, const nlohmann::json& params);
CommandResult delete_slicer(Engine& engine, const nlohmann::json& params);

// Writes the choice of slicer `id` of sheet `sheet` as the AutoFilter
// criterion of its column (making an AutoFilter over its table when the sheet
// has none) and re-applies the AutoFilter through `apply`; nothing when the
// slicer, its table or its column is missing.
using ApplyFilter = void (*)(model::Workbook&, std::size_t);
void apply_slicer_filter(model::Workbook& workbook, std::size_t sheet, std::uint32_t id,
                         ApplyFilter apply);

}  // namespace calvix::engine
