// engine/command_families/pivot/charts/pivot_recommend.h — the ready-made pivot layouts
// proposed for a source: its fields sorted into categories, measures and
// dates, and a fixed list of patterns filled in order.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/limits.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

struct PivotCache;

// Appends {"index", "title", "rows", "columns", "values"} while the list
// holds fewer than five suggestions.
void push_pivot_suggestion(nlohmann::json& list, std::string title, nlohmann::json rows,
                           nlohmann::json columns, nlohmann::json values);

// True for a field that is not numeric and has 1 to 1,000 distinct items,
// fewer than the records once there are three or more.
bool is_category_field(const model::Workbook& workbook, const PivotCache& cache, std::size_t field);

// The suggestions for the source read into `cache` (at most five).
nlohmann::json recommend_pivots(const model::Workbook& workbook, const PivotCache& cache);

}  // namespace calvix::engine
