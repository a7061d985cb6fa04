// engine/command_families/insert/chart_kind.h — the chart kind a type and subtype text name,
// as chart commands, pivot charts and the chart pane take them.
#pragma once

#include <string_view>

#include "model/objects/chart.h"

namespace calvix::engine {

// Both texts compared exactly; a subtype the type does not know gives the
// type's first kind, an unknown type ColumnClustered. Never fails.
model::ChartKind chart_kind_from_name(std::string_view type, std::string_view subtype) noexcept;

}  // namespace calvix::engine
