// engine/command_families/pivot/pivot_placement.h — putting fields of a pivot table into
// its rows, columns, values and filters, taking them out, and moving the
// Σ Values pseudo-field; with the area names and value captions they use.
// Everything works on a working copy of one PivotTable and its cache.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "model/objects/pivot_table.h"

namespace calvix::engine {

struct PivotCache;

// "Σ Values": the pseudo-field of the value fields among rows or columns.
inline constexpr std::string_view kValuesPseudoField = "\xCE\xA3 Values";

// A canonical area name ("rows", "columns", "values", "filters") from the
// parameter text; InvalidParams with `command` as subject otherwise.
[[nodiscard]] calvix::Expected<std::string, CommandError> parse_pivot_area(
    std::string_view command, std::optional<std::string_view> text);

// "Sum of Sales": the caption label of the function, " of ", the field.
std::string default_value_caption(model::PivotFunc func, std::string_view field);
// The caption, or it with the first free number 2 to 9999 appended.
std::string unique_value_caption(const model::PivotTable& pivot, std::string_view caption,
                                 std::optional<std::size_t> skip);

// The field's stored name: a calculated field's or the cache's spelling.
[[nodiscard]] calvix::Expected<std::string, CommandError> resolve_field_name(
    std::string_view command, const model::PivotTable& pivot, const PivotCache& cache,
    std::string_view field);

struct PlaceRequest {
    std::string_view command;
    std::string_view field;
    std::string_view area;  // canonical
    std::optional<std::size_t> position;
    std::optional<std::string_view> caption;
    std::optional<model::PivotFunc> func;
};

[[nodiscard]] calvix::Expected<void, CommandError> place_field(model::PivotTable& pivot,
                                                               const PivotCache& cache,
                                                               const PlaceRequest& request);

// Removes the field's entry from one area; its source_col.
[[nodiscard]] calvix::Expected<std::string, CommandError> take_from_area(std::string_view command,
                                                                         model::PivotTable& pivot,
                                                                         std::string_view field,
                                                                         std::string_view area);

std::optional<std::size_t> find_value_field(std::span<const model::PivotValue> values,
                                            std::string_view text);
bool is_values_pseudo_field(const PivotCache& cache, std::string_view field);

// Moves Σ Values between rows and columns; {"field", "to"}.
[[nodiscard]] calvix::Expected<nlohmann::json, CommandError> move_values_field(
    std::string_view command, model::PivotTable& pivot, std::string_view from, std::string_view to,
    std::optional<std::size_t> position);

// Taking an axis entry out and putting one in, with the bookkeeping of the
// Σ Values position.
void remove_axis_entry(model::PivotTable& pivot, bool rows, std::size_t index);
void insert_axis_field(model::PivotTable& pivot, bool rows, model::PivotField field,
                       std::optional<std::size_t> position);

}  // namespace calvix::engine
