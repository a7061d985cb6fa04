// engine/command_families/pivot/pivot_fields.h — the field lists of "insert.pivotTable"
// and the name lookups the pivot commands make in an existing pivot's areas.
// Field names compare ASCII case-insensitively (A–Z match a–z, other bytes
// exactly).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/function_ref.h"
#include "engine/command_kit/command_error.h"
#include "model/objects/pivot_table.h"

namespace calvix::engine {

// One column of the source range, as the analysis of "insert.pivotTable"
// gives it.
struct PivotSourceField {
    std::string name;
    bool is_date = false;
};

// Adds the named field to an area ("rows", "columns", "values", "filters")
// with an optional summary function and caption; the pivot family supplies it.
using AddPivotField = FunctionRef<calvix::Expected<void, CommandError>(
    model::PivotTable& pivot, std::span<const PivotSourceField> source, std::string_view field,
    std::string_view area, std::optional<model::PivotFunc> func,
    std::optional<std::string_view> caption)>;

// Adds every field of one area's list (names or {field, func?, name?,
// group?}) through `add`; the first error ends the call.
[[nodiscard]] calvix::Expected<void, CommandError> parse_pivot_area_fields(
    model::PivotTable& pivot, std::span<const PivotSourceField> source, const nlohmann::json& list,
    std::string_view area, AddPivotField add);

bool values_have_field(std::span<const model::PivotValue> values, std::string_view field);
// The position of the first value field captioned `name`.
std::optional<std::size_t> value_position_by_name(std::span<const model::PivotValue> values,
                                                  std::string_view name);
bool filters_have_field(std::span<const model::PivotFilter> filters, std::string_view field);
model::PivotField* find_area_field(std::vector<model::PivotField>& fields, std::string_view field);

// The errors of "pivot.moveField" for a field that is not where it was said
// to be.
CommandError not_in_values_error(std::string_view field);
CommandError not_in_area_error(std::string_view field, std::string_view area);

}  // namespace calvix::engine
