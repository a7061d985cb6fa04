// engine/command_families/pivot/pivot_names.h — the names by which command parameters give a
// pivot value field's summary function and a field's date grouping.
#pragma once

#include <optional>
#include <string_view>

#include "model/objects/pivot_table.h"

namespace calvix::engine {

// ASCII case-insensitive: "sum"; "count" or "counta"; "average", "avg" or
// "mean"; "max"; "min"; "product"; "countnums", "countnumbers" or "count
// numbers"; "stddev"; "stddevp"; "var"; "varp". None for any other name.
std::optional<model::PivotFunc> pivot_func_from_name(std::string_view name);

// What a grouping name asks for.
enum class PivotGroupName { NotGiven, Ungroup, Group };
struct PivotGroupChoice {
    PivotGroupName kind = PivotGroupName::NotGiven;
    model::DateGroup group = model::DateGroup::None;  // for Group
};

// ASCII case-insensitive: "years"/"year", "quarters"/"quarter",
// "months"/"month", "days"/"day" group; "none" or "ungroup" ungroup; any other
// text is not given.
PivotGroupChoice pivot_group_from_name(std::string_view name);

}  // namespace calvix::engine
