// engine/command_families/pivot/pivot_conventions.cpp — the pivot resolver and the edit
// flow every pivot command that changes a pivot follows.
#include "engine/command_families/pivot/pivot_conventions.h"

#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_compute.h"
#include "engine/tables/palettes.h"
#include "model/workbook.h"

namespace calvix::engine {

// Finds the pivot a command is about and runs the shared edit flow on it. `run_pivot_edit`
// resolves the position, lets the command's `change` work on a copy, stores the copy and calls
// `render_pivot` to rewrite the report and record the cells it touched. The order matters:
// rendering is given only a position, so the changed pivot must already be in the transaction's
// workbook.
calvix::Expected<PivotPosition, CommandError> resolve_pivot_arg(const Engine& engine,
                                                                const nlohmann::json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    const std::size_t active = (*doc)->active_sheet();
    const nlohmann::json* arg = nullptr;
    // An explicit null is treated like a missing `pivot`, so the selection decides.
    if (params.is_object())
        if (auto it = params.find("pivot"); it != params.end() && !it->is_null()) arg = &*it;
    if (arg) {
        auto matches = [&](const model::PivotTable& p) {
            // Text is compared with names only and numbers with ids only: "3" looks for a pivot
            // named 3, while 3 looks for the id.
            if (arg->is_string())
                return eq_ignore_ascii_case(p.name, arg->get_ref<const std::string&>());
            if (arg->is_number_unsigned()) return p.id == arg->get<std::uint64_t>();
            if (arg->is_number_integer() && arg->get<std::int64_t>() >= 0)
                return p.id == static_cast<std::uint64_t>(arg->get<std::int64_t>());
            return false;
        };
        auto search = [&](std::size_t s) -> std::optional<PivotPosition> {
            const auto& pivots = *wb.sheet(s).pivots;
            for (std::size_t i = 0; i < pivots.size(); ++i)
                if (matches(pivots[i])) return PivotPosition{s, i};
            return std::nullopt;
        };
        // The active sheet is searched first, so when two sheets have a pivot of the same name the
        // one in front of the user wins. The others follow in workbook order.
        if (active < wb.sheets.size())
            if (auto found = search(active)) return *found;
        for (std::size_t s = 0; s < wb.sheets.size(); ++s)
            if (s != active)
                if (auto found = search(s)) return *found;
        const std::string shown = arg->is_string() ? arg->get<std::string>() : arg->dump();
        return std::unexpected(CommandError::invalid_fmt("pivot", "no PivotTable `" + shown + "`"));
    }
    const model::Sheet* sheet = wb.find_sheet(active);
    if (!sheet || sheet->pivots->empty())
        return std::unexpected(CommandError::not_available(
            "pivot", "select a cell in a PivotTable (or pass `pivot`)"));
    const CellRef cell = (*doc)->selection.active;
    const auto& pivots = *sheet->pivots;
    for (std::size_t i = 0; i < pivots.size(); ++i)
        if (pivots[i].last_range && pivots[i].last_range->contains(cell))
            return PivotPosition{active, i};
    // A selection outside every report still resolves, to the last pivot in the active sheet's
    // list; the list is known not to be empty here.
    return PivotPosition{active, pivots.size() - 1};
}

calvix::Expected<RangeRef, CommandError> render_pivot(Transaction& tx, PivotPosition at,
                                                      bool replace, const PivotCache* cache) {
    // The old area is read before the refresh so that cells a shrinking report gives up are
    // recorded as well. If it covered A3:C10 and the new one is A3:C7, rows 8 to 10 are recorded
    // only through `old`.
    std::optional<RangeRef> old;
    if (const model::Sheet* sheet = tx.workbook.find_sheet(at.sheet);
        sheet && at.index < sheet->pivots->size())
        old = (*sheet->pivots)[at.index].last_range;
    // The palette is read from the style's name once per refresh.
    std::optional<std::string> palette_name;
    PivotStylePalette palette;
    auto style = [&](std::string_view name, std::uint8_t row_kind, const ReportCell& cell,
                     bool emphasis) {
        // An empty optional differs from every name, so the first call loads the palette even for
        // an empty style name; later calls reuse it until the name changes.
        if (palette_name != name) {
            palette = pivot_style_palette(name);
            palette_name = std::string(name);
        }
        return pivot_cell_style(palette, row_kind, cell, emphasis);
    };
    auto range =
        refresh_pivot(tx.workbook, at.sheet, at.index, replace, style, cache, tx.lambda_budget);
    if (!range) return std::unexpected(CommandError::message(range.error()));
    // Both ends of the range are included. Cells in both the old and the new area are recorded
    // twice.
    auto record = [&](const RangeRef& r) {
        for (std::uint32_t row = r.start.row; row <= r.end.row; ++row)
            for (std::uint32_t col = r.start.col; col <= r.end.col; ++col)
                tx.record(at.sheet, row, col);
    };
    if (old) record(*old);
    record(*range);
    tx.structural = true;
    return *range;
}

CommandResult run_pivot_edit(Engine& engine, const nlohmann::json& params, PivotChange change) {
    auto at = resolve_pivot_arg(engine, params);
    if (!at) return std::unexpected(at.error());
    const bool replace = *param_bool(params, "replace", false);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* sheet = tx.workbook.find_sheet(at->sheet);
        if (!sheet) return std::unexpected(CommandError::message("no such sheet"));
        if (at->index >= sheet->pivots->size())
            return std::unexpected(CommandError::message("There's no such PivotTable."));
        // `change` gets a copy, so when it fails, the pivot in the workbook is still as it was.
        model::PivotTable pivot = (*sheet->pivots)[at->index];
        auto cache = build_pivot_cache(tx.workbook, pivot.source, at->sheet);
        if (!cache) return std::unexpected(CommandError::message(cache.error()));
        auto result = change(pivot, *cache);
        if (!result) return std::unexpected(result.error());
        auto s = tx.sheet_mut(at->sheet);
        if (!s) return std::unexpected(s.error());
        (*s)->pivots.write()[at->index] = std::move(pivot);
        // The cache read for `change` is reused here, which saves a second pass over the source.
        // It reflects the source as set before `change` ran, so a `change` that goes through this
        // flow must not switch the source.
        auto range = render_pivot(tx, *at, replace, &*cache);
        if (!range) return std::unexpected(range.error());
        // A result that is not an object is replaced by an empty one so that `range` can be added;
        // a `range` key set by `change` is overwritten.
        nlohmann::json out = result->is_object() ? *result : nlohmann::json::object();
        out["range"] = range->to_a1();
        return out;
    });
}

// The result is a view and not a copy, so the text behind it has to outlive its use.
calvix::Expected<std::string_view, CommandError> field_arg(std::string_view command,
                                                           const nlohmann::json& params) {
    if (auto f = param_str(params, "field")) return *f;
    return std::unexpected(CommandError::invalid(command, "missing `field`"));
}

}  // namespace calvix::engine
