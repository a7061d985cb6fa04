// engine/command_families/edit/fill_series_command.cpp — the Series… command.
#include <nlohmann/json.hpp>

#include "engine/command_families/edit/fill_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/fill/fill_series.h"

namespace calvix::engine {

// Reads sheet, range and series options from the JSON parameters into a SeriesParams, then lets
// fill_series write inside one commit. Just the first range is filled, and an empty range list
// succeeds with a null result before any commit starts. A fill that touches no cell is flagged as
// nothing changed.
CommandResult run_fill_series(Engine& engine, const nlohmann::json& params) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    if (ranges->empty()) return nlohmann::json();
    SeriesParams series;
    series.range = ranges->front();
    const RangeRef& r = series.range;
    // A given direction other than "rows" means columns. Without one the longer side decides:
    // A1:E2 compares 4 > 1 and runs along rows, while a square range ties and runs down columns.
    if (auto direction = param_str(params, "direction"))
        series.in_rows = *direction == "rows";
    else
        series.in_rows = r.end.col - r.start.col > r.end.row - r.start.row;
    if (auto type = param_str(params, "type")) series.series_type = std::string(*type);
    series.step = param_f64(params, "step").value_or(1);
    series.stop = param_f64(params, "stop");
    if (auto unit = param_str(params, "dateUnit")) series.date_unit = std::string(*unit);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto filled = fill_series(tx.workbook, tx.changed, *sheet, series);
        if (!filled) return std::unexpected(CommandError::message(filled.error()));
        tx.nothing_changed = tx.changed.empty();
        return nlohmann::json();
    });
}

}  // namespace calvix::engine
