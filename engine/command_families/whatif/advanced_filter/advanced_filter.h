// engine/command_families/whatif/advanced_filter/advanced_filter.h — "data.advancedFilter":
// a list filtered by a criteria range written on a sheet (rows OR'ed,
// columns AND'ed, computed criteria under labels that name no column),
// either in place by hiding rows or by copying the passing rows as values;
// and the two edits that carry the outcome into the workbook.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "engine/command_kit/command_error.h"
#include "model/cells/cell.h"

namespace calvix::engine {

class Engine;
struct Transaction;

// One row's decision: shown (true) or hidden.
using RowDecision = std::pair<std::uint32_t, bool>;

// Hides and shows rows of sheet `sheet` as decided; a shown row's record
// that then holds nothing goes. The transaction recalculates fully.
CommandResult advanced_filter_hide_edit(Transaction& tx, std::size_t sheet,
                                        const std::vector<RowDecision>& rows);

// Clears `block` of sheet `sheet` and writes `cells` into it.
CommandResult advanced_filter_copy_edit(Transaction& tx, std::size_t sheet, const RangeRef& block,
                                        std::vector<std::pair<CellRef, model::Cell>> cells);

CommandResult advanced_filter(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
