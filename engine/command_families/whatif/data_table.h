// engine/command_families/whatif/data_table.h — "data.dataTable": a one- or two-variable
// table of formula results for a series of input values, computed on a
// private copy of the document and written as static values in one commit.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/command_families/whatif/whatif_context.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// The cells of row `row` from column `first` to `last`, in order (none when
// `last` is before `first`).
std::vector<WhatIfCell> cells_along_row(std::uint64_t sheet, std::uint32_t row, std::uint32_t first,
                                        std::uint32_t last);
// The cells of column `col` from row `first` to `last`, in order.
std::vector<WhatIfCell> cells_down_column(std::uint64_t sheet, std::uint32_t col,
                                          std::uint32_t first, std::uint32_t last);

CommandResult data_table(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
