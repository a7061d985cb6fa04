// engine/command_families/pivot/pivot_field_commands.cpp — "pivot.addField",
// "pivot.removeField" and "pivot.moveField": fields put into, taken out of
// and moved between the areas of a pivot table, the report following.
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/pivot/pivot_conventions.h"
#include "engine/command_families/pivot/pivot_handlers.h"
#include "engine/command_families/pivot/pivot_names.h"
#include "engine/command_families/pivot/pivot_placement.h"
#include "engine/command_kit/param_readers.h"
#include "engine/pivot/pivot_cache.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
// Adds, removes and moves fields between the areas of a pivot. Each command checks its parameters
// first, then passes run_pivot_edit a callback that changes the copy of the record it is given. An
// error returned from the callback therefore drops a half-made change, which lets the callbacks
// take a field out before they know it can be placed again.
constexpr std::string_view kAdd = command_ids::kPivotAddField;
constexpr std::string_view kRemove = command_ids::kPivotRemoveField;
constexpr std::string_view kMove = command_ids::kPivotMoveField;

// Gives a position only for a non-negative integer. Text, fractions and negative numbers count as
// no position rather than as an error.
std::optional<std::size_t> position_arg(const Json& params) {
    if (!params.is_object()) return std::nullopt;
    auto it = params.find("position");
    if (it == params.end()) return std::nullopt;
    // The JSON library keeps unsigned and signed integers as separate kinds, so both are tested:
    // parsed text gives unsigned for 2, while a value built in code from an int is signed. The
    // unsigned branch clamps, so 5000000000 becomes 4294967295.
    if (it->is_number_unsigned())
        return static_cast<std::size_t>(
            std::min<std::uint64_t>(it->get<std::uint64_t>(), 4'294'967'295ull));
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0)
        return static_cast<std::size_t>(it->get<std::int64_t>());
    return std::nullopt;
}

}  // namespace

CommandResult pivot_add_field_command(Engine& engine, const Json& params) {
    auto field = field_arg(kAdd, params);
    if (!field) return std::unexpected(field.error());
    auto area = parse_pivot_area(kAdd, param_str(params, "area"));
    if (!area) return std::unexpected(area.error());
    std::optional<model::PivotFunc> func;
    // An unknown function name is refused before the edit starts. Without `func` the choice is
    // left to place_field.
    if (auto name = param_str(params, "func")) {
        func = pivot_func_from_name(*name);
        if (!func)
            return std::unexpected(
                CommandError::invalid_fmt(kAdd, "unknown function `" + std::string(*name) + "`"));
    }
    const std::optional<std::string_view> caption = param_str(params, "name");
    const std::optional<std::size_t> position = position_arg(params);
    return run_pivot_edit(
        engine, params,
        [&](model::PivotTable& pivot,
            const PivotCache& cache) -> calvix::Expected<Json, CommandError> {
            if (auto ok = place_field(pivot, cache, {kAdd, *field, *area, position, caption, func});
                !ok)
                return std::unexpected(ok.error());
            // The reply carries the name as resolve_field_name gives it, which may differ from
            // what the caller typed.
            auto stored = resolve_field_name(kAdd, pivot, cache, *field);
            if (!stored) return std::unexpected(stored.error());
            return Json{{"field", *stored}, {"area", *area}};
        });
}

CommandResult pivot_remove_field_command(Engine& engine, const Json& params) {
    auto field = field_arg(kRemove, params);
    if (!field) return std::unexpected(field.error());
    // Stays empty when `area` is absent, which means removal from each area that holds the field.
    std::optional<std::string> area;
    if (auto text = param_str(params, "area")) {
        auto parsed = parse_pivot_area(kRemove, text);
        if (!parsed) return std::unexpected(parsed.error());
        area = *parsed;
    }
    return run_pivot_edit(
        engine, params,
        [&](model::PivotTable& pivot, const PivotCache&) -> calvix::Expected<Json, CommandError> {
            // With a named area, a field that isn't there is an error. Without one, misses in
            // single areas are ignored, and only a miss in all four is an error.
            if (area) {
                if (auto taken = take_from_area(kRemove, pivot, *field, *area); !taken)
                    return std::unexpected(taken.error());
                return Json::object();
            }
            bool any = false;
            // The call stands to the left of `||` on purpose: with `any` first, short-circuiting
            // would stop the removal after the first hit, and a field in both rows and values
            // would stay in values.
            for (const char* a : {"rows", "columns", "values", "filters"})
                any = take_from_area(kRemove, pivot, *field, a).has_value() || any;
            if (!any)
                return std::unexpected(CommandError::invalid_fmt(
                    kRemove, "`" + std::string(*field) + "` isn't in the PivotTable"));
            return Json::object();
        });
}

CommandResult pivot_move_field_command(Engine& engine, const Json& params) {
    auto field = field_arg(kMove, params);
    if (!field) return std::unexpected(field.error());
    auto from = parse_pivot_area(kMove, param_str(params, "from"));
    if (!from) return std::unexpected(from.error());
    auto to = parse_pivot_area(kMove, param_str(params, "to"));
    if (!to) return std::unexpected(to.error());
    const std::optional<std::size_t> position = position_arg(params);
    return run_pivot_edit(
        engine, params,
        [&](model::PivotTable& pivot,
            const PivotCache& cache) -> calvix::Expected<Json, CommandError> {
            // The values pseudo-field is not looked up by source column like the others, so it has
            // to branch off before the searches below.
            if (is_values_pseudo_field(cache, *field))
                return move_values_field(kMove, pivot, *from, *to, position);
            auto names = [&](const auto& entry) {
                return eq_ignore_ascii_case(entry.source_col, *field);
            };
            if (*from != *to) {
                // Copies of the axis and filter entries are taken before anything is removed,
                // because take_from_area discards the entry along with its sort, date grouping and
                // collapsed items.
                std::optional<model::PivotField> axis_entry;
                for (const auto* axis : {&pivot.rows, &pivot.columns})
                    if (!axis_entry)
                        if (auto it = std::ranges::find_if(*axis, names); it != axis->end())
                            axis_entry = *it;
                std::optional<model::PivotFilter> filter_entry;
                if (auto it = std::ranges::find_if(pivot.filters, names); it != pivot.filters.end())
                    filter_entry = *it;
                // From here on the name returned by the removal is used, not the caller's text, so
                // placing and matching work with the field's own name.
                auto name = take_from_area(kMove, pivot, *field, *from);
                if (!name) return std::unexpected(name.error());
                if (auto ok = place_field(
                        pivot, cache, {kMove, *name, *to, position, std::nullopt, std::nullopt});
                    !ok)
                    return std::unexpected(ok.error());
                // place_field has made a new entry at the requested place; overwriting it there
                // keeps the position but brings back the saved settings. A date field grouped by
                // months in rows is thus still grouped by months after a move to columns.
                if (*to == "rows" || *to == "columns") {
                    auto& axis = *to == "rows" ? pivot.rows : pivot.columns;
                    auto same = [&](const auto& e) {
                        return eq_ignore_ascii_case(e.source_col, *name);
                    };
                    if (axis_entry)
                        if (auto it = std::ranges::find_if(axis, same); it != axis.end())
                            *it = *axis_entry;
                    // Puts back a filter that had a selection if the move dropped it. The none_of
                    // test prevents a second filter on the same field when one is still there.
                    if (filter_entry && filter_entry->selected &&
                        std::ranges::none_of(pivot.filters, same))
                        pivot.filters.push_back(*filter_entry);
                }
                return Json{{"field", *name}, {"to", *to}};
            }
            // From here on both areas are the same, so the move is a change of order within one
            // list.
            if (*from == "values") {
                auto i = find_value_field(pivot.values, *field);
                if (!i)
                    return std::unexpected(CommandError::invalid_fmt(
                        kMove, "`" + std::string(*field) + "` isn't in the values area"));
                model::PivotValue v = pivot.values[*i];
                pivot.values.erase(pivot.values.begin() + static_cast<std::ptrdiff_t>(*i));
                // The position counts in the list after the entry has been taken out. Moving A in
                // [A, B, C] to position 1 gives [B, A, C], and position 2 gives [B, C, A]. A
                // missing or too large position means the end.
                const std::size_t at =
                    position && *position <= pivot.values.size() ? *position : pivot.values.size();
                pivot.values.insert(pivot.values.begin() + static_cast<std::ptrdiff_t>(at),
                                    std::move(v));
            } else if (*from == "filters") {
                auto it = std::ranges::find_if(pivot.filters, names);
                if (it == pivot.filters.end())
                    return std::unexpected(CommandError::invalid_fmt(
                        kMove, "`" + std::string(*field) + "` isn't in the filters area"));
                // The entry must be moved out before the erase, which invalidates the iterator.
                // Its new position follows the same rule as for values.
                model::PivotFilter f = std::move(*it);
                pivot.filters.erase(it);
                const std::size_t at = position && *position <= pivot.filters.size()
                                           ? *position
                                           : pivot.filters.size();
                pivot.filters.insert(pivot.filters.begin() + static_cast<std::ptrdiff_t>(at),
                                     std::move(f));
            } else {
                const bool rows = *from == "rows";
                auto& axis = rows ? pivot.rows : pivot.columns;
                auto it = std::ranges::find_if(axis, names);
                if (it == axis.end())
                    return std::unexpected(CommandError::invalid_fmt(
                        kMove, "`" + std::string(*field) + "` isn't in the " + *from + " area"));
                // Copied, not moved, so the axis is still intact when remove_axis_entry works on
                // it. Its index is computed from the iterator before the removal changes the list.
                model::PivotField entry = *it;
                remove_axis_entry(pivot, rows, static_cast<std::size_t>(it - axis.begin()));
                insert_axis_field(pivot, rows, std::move(entry), position);
            }
            // A reorder has no members of its own to report; run_pivot_edit adds the range to this
            // empty object.
            return Json::object();
        });
}

}  // namespace calvix::engine
