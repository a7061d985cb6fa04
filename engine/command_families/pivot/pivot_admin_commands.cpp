// engine/command_families/pivot/pivot_admin_commands.cpp — "pivot.options" (Enable show
// details) and "pivot.delete" (the pivot table, its report and its charts'
// binding removed).
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/pivot/pivot_conventions.h"
#include "engine/command_families/pivot/pivot_handlers.h"
#include "engine/command_families/pivot/pivot_output.h"
#include "engine/command_families/pivot/pivot_routines.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/pivot/pivot_chart_series.h"
#include "model/objects/chart.h"
#include "model/workbook.h"

namespace calvix::engine {

using Json = nlohmann::json;

// Changes or removes a pivot table that `resolve_pivot_arg` has located by sheet and index. Both
// commands look the pivot up before `commit` and check the position again inside the transaction
// before using it. The options command also serves as a query: without a new value it returns the
// current state and opens no transaction.
CommandResult pivot_options_command(Engine& engine, const Json& params) {
    auto at = resolve_pivot_arg(engine, params);
    if (!at) return std::unexpected(at.error());
    const std::optional<bool> wanted = param_bool(params, "enableShowDetails");
    // A null counts as not given, but a value that is present and not a boolean is an error rather
    // than being taken for a query.
    if (param_member(params, "enableShowDetails", NullIs::Absent) && !wanted)
        return std::unexpected(CommandError::invalid(command_ids::kPivotOptions,
                                                     "`enableShowDetails` must be true or false"));
    auto current = pivot_options_result(engine, at->sheet, at->index);
    if (!current) return current;
    // Setting the value it already has returns here, so no commit is made for it.
    if (!wanted || (*current)["enableShowDetails"].get<bool>() == *wanted) return current;
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto s = tx.sheet_mut(at->sheet);
        if (!s) return std::unexpected(CommandError::message("no such sheet"));
        if (at->index >= (*s)->pivots->size())
            return std::unexpected(CommandError::message("There's no such PivotTable."));
        (*s)->pivots.write()[at->index].enable_show_details = *wanted;
        return Json{{"enableShowDetails", *wanted}};
    });
}

CommandResult pivot_delete_command(Engine& engine, const Json& params) {
    auto at = resolve_pivot_arg(engine, params);
    if (!at) return std::unexpected(at.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        if (const model::Sheet* host = tx.workbook.find_sheet(at->sheet);
            host && at->index < host->pivots->size()) {
            // The names are copied because the `sheet_mut` calls below may change the storage that
            // `host` points into, and both names are needed in every round of the loop.
            const std::string sheet_name = host->name;
            const std::string pivot_name = (*host->pivots)[at->index].name;
            for (const std::size_t s :
                 sheets_with_pivot_charts(tx.workbook, sheet_name, pivot_name)) {
                auto w = tx.sheet_mut(s);
                if (!w) return std::unexpected(w.error());
                for (model::Chart& c : (*w)->charts.write())
                    if (c.pivot && pivot_source_matches(*c.pivot, sheet_name, pivot_name))
                        c.pivot.reset();
            }
            // The output is cleared while the pivot is still in the list, since the call finds it
            // by index. After the erase below, that index would mean the next pivot or none.
            clear_pivot_output(tx, at->sheet, at->index);
        }
        auto s = tx.sheet_mut(at->sheet);
        if (!s) return std::unexpected(CommandError::message("no such sheet"));
        auto& pivots = (*s)->pivots.write();
        if (at->index < pivots.size())
            pivots.erase(pivots.begin() + static_cast<std::ptrdiff_t>(at->index));
        tx.structural = true;
        return Json::object();
    });
}

}  // namespace calvix::engine
