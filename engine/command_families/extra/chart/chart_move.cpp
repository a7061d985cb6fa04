// engine/command_families/extra/chart/chart_move.cpp — move_chart and change_chart_type.
#include "engine/command_families/extra/chart/chart_move.h"

#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/insert/chart_edit.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/sheet_objects.h"

namespace calvix::engine {

// Finds a chart and edits or moves it inside a single commit. commit_chart_edit looks the chart up
// first, then opens the transaction, checks the index again and passes the writable chart to the
// caller's edit, whose error becomes the command's error. move_chart follows the same path but
// takes the chart out of one sheet's list and appends it to another's, while change_chart_type
// hands its parameters to another command.
CommandResult commit_chart_edit(Engine& engine, const nlohmann::json& params, ChartEdit edit) {
    auto found = find_chart(engine, params, kNoChartOnSheet);
    if (!found) return std::unexpected(found.error());
    const auto [s, index] = *found;
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(s);
        if (!sheet) return std::unexpected(sheet.error());
        if (index >= (*sheet)->charts->size())
            return std::unexpected(CommandError::invalid("chart", "no such chart"));
        model::Chart& chart = (*sheet)->charts.write()[index];
        if (auto done = edit(chart); !done) return std::unexpected(done.error());
        return nlohmann::json{{"chart", chart.id}};
    });
}

CommandResult move_chart(Engine& engine, const nlohmann::json& params) {
    auto found = find_chart(engine, params, kNoChartOnSheet);
    if (!found) return std::unexpected(found.error());
    const auto [from, index] = *found;
    // Without "sheet" the chart stays on its own sheet, and only its anchor may change.
    std::size_t to = from;
    if (auto name = param_str(params, "sheet")) {
        auto doc = engine.active_document();
        if (!doc) return std::unexpected(CommandError::no_workbook());
        auto i = (*doc)->workbook().sheet_index(*name);
        if (!i)
            return std::unexpected(CommandError::invalid(command_ids::kChartMove, "no such sheet"));
        to = *i;
    }
    // Needs the target sheet settled first, because the cell is read against it.
    auto at = cell_arg(engine, params, "at", to);
    if (!at) return std::unexpected(at.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto source = tx.sheet_mut(from);
        if (!source) return std::unexpected(source.error());
        auto& charts = (*source)->charts.write();
        if (index >= charts.size()) return nlohmann::json();
        // The chart is taken out and erased before the target is fetched, so source and target may
        // be the same sheet. In that case it ends up last in the list.
        model::Chart chart = std::move(charts[index]);
        charts.erase(charts.begin() + static_cast<std::ptrdiff_t>(index));
        // Without `at` the chart keeps its anchor cell on the new sheet.
        if (*at) chart.anchor.cell = **at;
        auto target = tx.sheet_mut(to);
        // The source has already lost the chart here, so a failure relies on the commit dropping
        // that change.
        if (!target) return std::unexpected(target.error());
        (*target)->charts.write().push_back(std::move(chart));
        return nlohmann::json();
    });
}

CommandResult change_chart_type(Engine& engine, const nlohmann::json& params) {
    return run_command(engine, command_ids::kChartSet, params);
}

}  // namespace calvix::engine
