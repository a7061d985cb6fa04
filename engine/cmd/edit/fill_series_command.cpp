// engine/cmd/edit/fill_series_command.cpp — the Series… command.
#include <nlohmann/json.hpp>

#include "engine/cmd/edit/fill_commands.h"
#include "engine/commands/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/fill/fill_series.h"

namespace calvix::engine {

namespace {

// Runs the Series command: the JSON parameters are read into a SeriesParams, and fill_series then
// works inside one commit. member yields null when the parameters are no object or lack the key,
// and the caller also checks the type, so an absent or mistyped setting keeps its default instead
// of failing.
const nlohmann::json* member(const nlohmann::json& params, const char* key) {
    if (!params.is_object()) return nullptr;
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

}  // namespace

CommandResult run_fill_series(Engine& engine, const nlohmann::json& params) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    if (ranges->empty()) return nlohmann::json();
    SeriesParams series;
    // Only the first range is filled.
    series.range = ranges->front();
    const RangeRef& r = series.range;
    // Without a string here the longer side decides: A1:E2 spans 4 against 1 and fills along rows,
    // while the square A1:C3 gives 2 > 2, false, and fills down columns. A string other than
    // "rows" also means columns.
    if (const auto* direction = member(params, "direction"); direction && direction->is_string())
        series.in_rows = direction->get_ref<const std::string&>() == "rows";
    else
        series.in_rows = r.end.col - r.start.col > r.end.row - r.start.row;
    if (const auto* type = member(params, "type"); type && type->is_string())
        series.series_type = type->get<std::string>();
    if (const auto* step = member(params, "step"); step && step->is_number())
        series.step = step->get<double>();
    if (const auto* stop = member(params, "stop"); stop && stop->is_number())
        series.stop = stop->get<double>();
    if (const auto* unit = member(params, "dateUnit"); unit && unit->is_string())
        series.date_unit = unit->get<std::string>();
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto filled = fill_series(tx.workbook, tx.changed, *sheet, series);
        if (!filled) return std::unexpected(CommandError::message(filled.error()));
        // Must follow the fill, which receives tx.changed to report the cells it touched.
        tx.nothing_changed = tx.changed.empty();
        return nlohmann::json();
    });
}

}  // namespace calvix::engine
