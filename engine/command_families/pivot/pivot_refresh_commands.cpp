// engine/command_families/pivot/pivot_refresh_commands.cpp — "pivot.refresh",
// "data.refreshAll" and "pivot.changeSource": reports brought up to date with
// their source, or pointed at another one.
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/pivot/pivot_conventions.h"
#include "engine/command_families/pivot/pivot_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/pivot/pivot_cache.h"
#include "model/objects/pivot_table.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
// Redraws reports from their source data. A single refresh goes through run_pivot_edit, while
// refreshing all renders every pivot table in one commit and collects failures instead of
// stopping. Changing the source builds the new cache before the commit, then prunes a copy of the
// pivot table against it, stores the copy and renders it with that same cache.
constexpr std::string_view kChangeSource = command_ids::kPivotChangeSource;

// Takes out of `fields` the entries whose source field the new cache lacks,
// noting each in `dropped`; `values_position` follows the removals when
// `fields` is the list that holds Σ Values.
template <typename Field, typename Keep>
void drop_missing(std::vector<Field>& fields, Keep keep, std::vector<std::string>& dropped,
                  std::optional<std::uint64_t>* values_position) {
    // The index moves on only past a kept entry; after an erase the next entry has taken its
    // place.
    for (std::size_t i = 0; i < fields.size();) {
        if (keep(fields[i])) {
            ++i;
            continue;
        }
        dropped.push_back(fields[i].source_col);
        fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i));
        // With three fields and Σ Values at 2, dropping field 0 gives 1 with two fields left. If
        // the field now at 1 goes too, the position equals the new size and is cleared, meaning
        // last.
        if (values_position && *values_position) {
            std::uint64_t& p = **values_position;
            if (i < p) --p;
            if (p >= fields.size()) values_position->reset();
        }
    }
}

}  // namespace

CommandResult pivot_refresh_command(Engine& engine, const Json& params) {
    return run_pivot_edit(
        engine, params,
        [&](model::PivotTable&, const PivotCache& cache) -> calvix::Expected<Json, CommandError> {
            // The edit leaves the table as it is and only supplies the result, the number of
            // records in the cache.
            return Json{{"records", cache.record_count()}};
        });
}

CommandResult data_refresh_all_command(Engine& engine, const Json& params) {
    const bool replace = *param_bool(params, "replace", false);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        std::size_t refreshed = 0;
        Json errors = Json::array();
        for (std::size_t s = 0; s < tx.workbook.sheets.size(); ++s) {
            const std::size_t count = tx.workbook.sheet(s).pivots->size();
            for (std::size_t i = 0; i < count; ++i) {
                // A failure here is recorded and the loop goes on, so one bad source doesn't hold
                // back the other reports.
                auto range = render_pivot(tx, {s, i}, replace, nullptr);
                if (range) {
                    ++refreshed;
                    continue;
                }
                // The name is read through the workbook again after the render attempt, rather
                // than through a reference taken before it.
                errors.push_back({{"pivot", (*tx.workbook.sheet(s).pivots)[i].name},
                                  {"error", range.error().text()}});
            }
        }
        // Nothing redrawn is nothing changed: no new version, no undo step.
        if (refreshed == 0) tx.nothing_changed = true;
        return Json{{"refreshed", refreshed}, {"errors", std::move(errors)}};
    });
}

CommandResult pivot_change_source_command(Engine& engine, const Json& params) {
    const bool has_text = param_str(params, "source") || param_str(params, "range");
    if (!has_text) return std::unexpected(CommandError::invalid(kChangeSource, "missing `source`"));
    auto source = pivot_source_arg(engine, params);
    if (!source) return std::unexpected(source.error());
    auto at = resolve_pivot_arg(engine, params);
    if (!at) return std::unexpected(at.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    // Building the cache ahead of the commit lets an unusable source fail before a transaction
    // begins. It then decides which fields stay and feeds the render.
    auto fresh = build_pivot_cache((*doc)->workbook(), *source, at->sheet);
    if (!fresh) return std::unexpected(CommandError::message(fresh.error()));
    const bool replace = *param_bool(params, "replace", false);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* sheet = tx.workbook.find_sheet(at->sheet);
        // The position was resolved outside the transaction, so it is checked again against the
        // transaction's own workbook before being used as an index.
        if (!sheet || at->index >= sheet->pivots->size())
            return std::unexpected(CommandError::message("There's no such PivotTable."));
        model::PivotTable pivot = (*sheet->pivots)[at->index];
        if (auto old = build_pivot_cache(tx.workbook, pivot.source, at->sheet); !old)
            return std::unexpected(CommandError::message(old.error()));
        pivot.source = *source;
        // Fields are matched to the new source by name, not by column order, so a source with
        // reordered columns keeps its layout.
        auto in_source = [&](const auto& f) {
            return fresh->field_index(f.source_col).has_value();
        };
        // A value field over a calculated field stays with its calculated
        // field, which a change of source keeps; it is never "dropped".
        auto value_stays = [&](const model::PivotValue& v) {
            if (fresh->field_index(v.source_col)) return true;
            return std::ranges::any_of(pivot.calculated_fields,
                                       [&](const model::PivotCalcField& c) {
                                           return eq_ignore_ascii_case(c.name, v.source_col);
                                       });
        };
        // Gets one name per removed entry, in the order rows, columns, values, filters; a column
        // used on rows and in values is listed twice.
        std::vector<std::string> dropped;
        // Only the axis that holds Σ Values passes the position, since removals on the other axis
        // must not shift it.
        drop_missing(pivot.rows, in_source, dropped,
                     pivot.values_on_rows ? &pivot.values_position : nullptr);
        drop_missing(pivot.columns, in_source, dropped,
                     pivot.values_on_rows ? nullptr : &pivot.values_position);
        // `value_stays` reads the calculated fields of this same copy, so the pruning has to
        // finish before `pivot` is moved into the sheet.
        drop_missing(pivot.values, value_stays, dropped, nullptr);
        drop_missing(pivot.filters, in_source, dropped, nullptr);
        auto s = tx.sheet_mut(at->sheet);
        if (!s) return std::unexpected(s.error());
        (*s)->pivots.write()[at->index] = std::move(pivot);
        // render_pivot receives only the pivot's position, so the edited copy must already be
        // stored in the sheet by now.
        auto range = render_pivot(tx, *at, replace, &*fresh);
        if (!range) return std::unexpected(range.error());
        return Json{{"source", *source}, {"dropped", dropped}, {"range", range->to_a1()}};
    });
}

}  // namespace calvix::engine
