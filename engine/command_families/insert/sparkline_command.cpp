// engine/command_families/insert/sparkline_command.cpp — insert_sparkline.
#include "engine/command_families/insert/sparkline_command.h"

#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/objects/sparkline.h"
#include "model/sheet.h"

namespace calvix::engine {

// Reads a source range and a target cell, builds a sparkline and stores it on the active sheet in
// one commit. Both parameters are required and are settled before the transaction starts, so a bad
// request changes nothing. The range is kept as the caller's text and is not parsed here, whereas
// the location is resolved to a cell.
CommandResult insert_sparkline(Engine& engine, const nlohmann::json& params) {
    const auto range = param_str(params, "range");
    if (!range)
        return std::unexpected(
            CommandError::invalid(command_ids::kInsertSparkline, "missing `range`"));
    model::Sparkline line;
    line.source = std::string(*range);
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const std::size_t s = (*doc)->workbook().active_sheet.get();
    auto at = cell_arg(engine, params, "location", s);
    if (!at) return std::unexpected(at.error());
    // cell_arg succeeds with an empty value when the location is absent, so this second test is
    // what makes it mandatory.
    if (!*at)
        return std::unexpected(
            CommandError::invalid(command_ids::kInsertSparkline, "missing `location`"));
    line.cell = **at;
    const std::string_view type = param_str(params, "type").value_or("");
    // Any type other than "column" or "winLoss", including none, gives a line.
    line.kind = type == "column"    ? model::SparklineKind::Column
                : type == "winLoss" ? model::SparklineKind::WinLoss
                                    : model::SparklineKind::Line;
    line.markers = param_bool(params, "markers").value_or(false);
    line.color = model::Color::theme(4, 0);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(s);
        if (!sheet) return std::unexpected(sheet.error());
        auto& lines = (*sheet)->sparklines.write();
        // Keeps at most one sparkline per cell. It must run before the push, which moves from line
        // and would otherwise add the very entry being matched.
        std::erase_if(lines, [&](const model::Sparkline& l) { return l.cell == line.cell; });
        lines.push_back(std::move(line));
        return nlohmann::json();
    });
}

}  // namespace calvix::engine
