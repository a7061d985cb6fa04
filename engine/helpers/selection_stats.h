// engine/helpers/selection_stats.h — the figures the status bar and the
// statistics query show for a selection: how many cells hold something and,
// over the numbers among them, count, sum, minimum, maximum and average.
//
// The work is bounded by the sheet's used range and the cells stored in it,
// never by the selection's size: whole columns or the whole sheet cost no
// more than the cells that exist.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>

#include "core/cell_ref.h"
#include "model/sheet.h"

namespace calvix::engine {

struct SelectionStats {
    std::optional<double> average;  // present exactly when numeric > 0
    std::uint64_t count = 0;        // cells holding any value but Empty
    std::uint64_t numeric = 0;      // cells holding a Number
    double sum = 0.0;
    double min = 0.0;  // 0 when there are no numbers
    double max = 0.0;  // 0 when there are no numbers

    friend bool operator==(const SelectionStats&, const SelectionStats&) = default;
};

// The figures over `ranges` (in selection order) on `sheet`. Each cell counts
// once however many ranges cover it; cells in hidden rows are skipped, cells
// in hidden columns are not. A formula cell counts by its stored result, a
// spilled value by the value spilled there. Never fails.
SelectionStats selection_stats(const model::Sheet& sheet, std::span<const RangeRef> ranges);

// The same figures, always walking with the visited set (the general path);
// kept apart so tests can show both ways agree.
SelectionStats selection_stats_with_visited_set(const model::Sheet& sheet,
                                                std::span<const RangeRef> ranges);

// {"average", "count", "min", "max", "numeric", "sum"}; a number that is not
// finite, and an absent average, are null.
nlohmann::json selection_stats_json(const SelectionStats& stats);

}  // namespace calvix::engine
