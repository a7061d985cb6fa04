// engine/cmd/insert/source_range.cpp — source_range_arg.
#include "engine/cmd/insert/source_range.h"

#include <nlohmann/json.hpp>

#include "engine/cmd/insert/active_sheet.h"
#include "engine/commands/param_readers.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"

namespace calvix::engine {

// Picks the starting range from the parameters first and the selection second. The presence of
// "range" alone decides: one that can't be read returns its error instead of falling back to the
// selection.
std::expected<RangeRef, CommandError> source_range_arg(const Engine& engine,
                                                       const nlohmann::json& params) {
    if (params.is_object() && params.contains("range")) {
        auto ranges = ranges_arg(engine, params);
        if (!ranges) return std::unexpected(ranges.error());
        if (ranges->empty()) return RangeRef{};
        return ranges->front();
    }
    auto active = active_sheet_of(engine);
    if (!active) return std::unexpected(active.error());
    const Selection& sel = active->doc->selection;
    // With no selected ranges the active cell stands in as a one-cell range, so the region lookup
    // below handles it too.
    const RangeRef last = sel.ranges.empty() ? RangeRef{sel.active, sel.active} : sel.ranges.back();
    // B2:D9 is returned as it is; C4:C4 grows to the region around the active cell.
    if (last.start != last.end) return last;
    return current_region(*active->sheet, sel.active.row, sel.active.col);
}

}  // namespace calvix::engine
