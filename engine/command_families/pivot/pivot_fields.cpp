// engine/command_families/pivot/pivot_fields.cpp — reading pivot area lists and finding
// fields by name.
#include "engine/command_families/pivot/pivot_fields.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/pivot/pivot_names.h"
#include "engine/command_kit/param_readers.h"

namespace calvix::engine {

namespace {

// Turns one area's JSON list into calls to the supplied `add` callback, then sets a date grouping
// on a row or column field once it has been added. The pivot is edited entry by entry, so when an
// entry fails, the ones before it have already gone through `add`. The remaining functions keep no
// state: they scan an area from front to back for a name or build the error for a name found
// missing.
constexpr std::string_view kInsertPivot = command_ids::kInsertPivotTable;

// Writes a date grouping into the first row field of that name, else the
// first column field, when the source marks the field as a date field.
void apply_group(model::PivotTable& pivot, std::span<const PivotSourceField> source,
                 std::string_view field, model::DateGroup group) {
    const auto src = std::find_if(source.begin(), source.end(), [&](const PivotSourceField& f) {
        return eq_ignore_ascii_case(f.name, field);
    });
    // A grouping asked for on an unknown or non-date field is dropped without an error.
    if (src == source.end() || !src->is_date) return;
    model::PivotField* target = find_area_field(pivot.rows, field);
    if (!target) target = find_area_field(pivot.columns, field);
    if (target) target->date_group = group;
}

}  // namespace

calvix::Expected<void, CommandError> parse_pivot_area_fields(
    model::PivotTable& pivot, std::span<const PivotSourceField> source, const nlohmann::json& list,
    std::string_view area, AddPivotField add) {
    // A missing or null list counts as an empty area and succeeds with nothing added.
    if (!list.is_array()) return {};
    for (const nlohmann::json& item : list) {
        if (item.is_string()) {
            // A bare name leaves both function and caption to `add`, and has no place for a
            // grouping.
            if (auto ok = add(pivot, source, item.get_ref<const std::string&>(), area, std::nullopt,
                              std::nullopt);
                !ok)
                return ok;
            continue;
        }
        if (!item.is_object())
            return std::unexpected(
                CommandError::invalid(kInsertPivot, "fields are names or {field, func?, name?}"));
        const std::optional<std::string_view> field = param_str(item, "field");
        if (!field)
            return std::unexpected(
                CommandError::invalid(kInsertPivot, "a field object needs `field`"));
        // Stays empty when no function is named, so only an unrecognised name is an error.
        std::optional<model::PivotFunc> func;
        if (const auto name = param_str(item, "func")) {
            func = pivot_func_from_name(*name);
            if (!func)
                return std::unexpected(CommandError::invalid_fmt(
                    kInsertPivot, "unknown function `" + std::string(*name) + "`"));
        }
        std::optional<std::string_view> caption;
        caption = param_str(item, "name");
        // The field has to be added before the grouping below, because apply_group looks for it in
        // the pivot's own areas.
        if (auto ok = add(pivot, source, *field, area, func, caption); !ok) return ok;
        if (area != "rows" && area != "columns") continue;
        // For {"field": "Day", "group": "months"} in "rows", Day is added first and then gets its
        // date_group. A name that yields no grouping leaves the added field as it is.
        if (const auto group = param_str(item, "group")) {
            const PivotGroupChoice choice = pivot_group_from_name(*group);
            if (choice.kind == PivotGroupName::Group)
                apply_group(pivot, source, *field, choice.group);
        }
    }
    return {};
}

// Matches the source column and not the caption, unlike value_position_by_name.
bool values_have_field(std::span<const model::PivotValue> values, std::string_view field) {
    return std::any_of(values.begin(), values.end(), [&](const model::PivotValue& v) {
        return eq_ignore_ascii_case(v.source_col, field);
    });
}

std::optional<std::size_t> value_position_by_name(std::span<const model::PivotValue> values,
                                                  std::string_view name) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (eq_ignore_ascii_case(values[i].name, name)) return i;
    return std::nullopt;
}

bool filters_have_field(std::span<const model::PivotFilter> filters, std::string_view field) {
    return std::any_of(filters.begin(), filters.end(), [&](const model::PivotFilter& f) {
        return eq_ignore_ascii_case(f.source_col, field);
    });
}

// The result points into `fields`, so it must not be used after that vector grows or loses an
// element.
model::PivotField* find_area_field(std::vector<model::PivotField>& fields, std::string_view field) {
    for (model::PivotField& f : fields)
        if (eq_ignore_ascii_case(f.source_col, field)) return &f;
    return nullptr;
}

CommandError not_in_values_error(std::string_view field) {
    return CommandError::invalid_fmt(command_ids::kPivotMoveField,
                                     "`" + std::string(field) + "` isn't in the values area");
}

CommandError not_in_area_error(std::string_view field, std::string_view area) {
    return CommandError::invalid_fmt(
        command_ids::kPivotMoveField,
        "`" + std::string(field) + "` isn't in the " + std::string(area) + " area");
}

}  // namespace calvix::engine
