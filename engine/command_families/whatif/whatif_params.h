// engine/command_families/whatif/whatif_params.h — the parameter readers the what-if
// commands share: one cell, the sheet a name picks, and a cell value as one
// JSON scalar for command results.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "core/expected.h"
#include "core/value.h"
#include "engine/command_families/whatif/whatif_context.h"
#include "engine/command_kit/command_error.h"
#include "model/workbook.h"

namespace calvix::engine {

class Engine;

// The sheet named `name` (ASCII case-insensitive, first match in order), or
// `default_sheet` without a name; "no sheet named `{}`" otherwise.
calvix::Expected<std::size_t, CommandError> find_sheet_param(const model::Workbook& workbook,
                                                             const std::optional<std::string>& name,
                                                             std::size_t default_sheet,
                                                             std::string_view subject);

// The single cell under `key` of `params` ("Sheet2!B2", "$B$2", " b2 "), on
// the active sheet unless the text names another one.
calvix::Expected<WhatIfCell, CommandError> parse_cell_param(const Engine& engine,
                                                            const nlohmann::json& params,
                                                            std::string_view key,
                                                            std::string_view subject);

// The cells of a comma-separated list of cells and ranges on one sheet, in
// order of first appearance, at most `limit`; the active sheet and no cells
// for a blank text.
calvix::Expected<std::pair<std::size_t, std::vector<CellRef>>, CommandError> parse_cell_list_param(
    const model::Workbook& workbook, std::string_view text, std::string_view subject,
    std::size_t limit);

// One JSON value for a cell value: null for empty and non-finite numbers, the
// error's literal as a string, an array's first element.
nlohmann::json value_to_json_scalar(const Value& value);

}  // namespace calvix::engine
