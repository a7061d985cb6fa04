// engine/command_families/insert/chart_recommend.h — the chart types that suit the shape of
// the selected data, best first: the data is laid out as a new chart would
// be, then the series count, the point count, the orientation, the labels
// and the signs of the numbers pick one of a few fixed lists.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

struct ChartRecommendation {
    std::string_view type;
    std::string_view subtype;  // empty: the type's first kind
    std::string_view label;
};

// The recommendations for the areas of "range" (or the selection); never
// empty. Reads the published workbook only.
[[nodiscard]] calvix::Expected<std::vector<ChartRecommendation>, CommandError> recommend_charts(
    const Engine& engine, const nlohmann::json& params);

// "insert.chartRecommendations": [{type, subtype, label}] best first.
CommandResult chart_recommendations(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
