// engine/command_families/extra/chart/chart_elements.cpp — trendline_arg and
// add_chart_element.
#include "engine/command_families/extra/chart/chart_elements.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "chart/trend/trend_draw.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/extra/chart/chart_move.h"
#include "engine/command_families/extra/objects/ink_shapes.h"
#include "engine/command_families/insert/chart_edit.h"
#include "engine/command_families/insert/object_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/limits.h"
#include "model/sheet_objects.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
using model::ChartKind;
using model::TrendlineKind;

// Switches one named chart element on or off, and turns parameters into trendlines.
// add_chart_element reads the element, state and position, then hands switch_element to
// commit_chart_edit as the edit. Trendlines take a further step through edit_trendlines, which
// picks the target series and calls trendline_arg for the line to add. Errors found inside the
// edit, such as an unknown element, travel back through the commit.
constexpr std::string_view kSubject = command_ids::kChartAddElement;

// A non-negative integer saturated at 4,294,967,295 and brought within
// [lo, hi]; `lo` otherwise.
std::uint32_t bounded_count(const Json& params, const char* key, std::uint32_t lo,
                            std::uint32_t hi) {
    // A value present but out of range is clamped rather than refused: with bounds 2 and 6, 9
    // becomes 6 and 1 becomes 2.
    const Json* v = param_member(params, key);
    const auto n = v ? saturated_id(*v) : std::nullopt;
    return n ? std::clamp(*n, lo, hi) : lo;
}

// Reads a forecast length capped at kMaxTrendlinePeriods. Absent, zero, negative and non-finite
// values all give 0, which means no extension.
double periods(const Json& params, const char* key) {
    const auto v = param_f64(params, key);
    return v && *v > 0 && std::isfinite(*v) ? std::min(*v, kMaxTrendlinePeriods) : 0;
}

// Outside combo charts the chart's kind decides for all its series. In a combo each series' own
// kind decides, and a series with no kind, or marked Combo itself, is accepted.
bool series_carries(const model::Chart& chart, const model::Series& s) noexcept {
    if (chart.kind != ChartKind::Combo) return chart::draws_trendlines(chart.kind);
    return !s.kind || *s.kind == ChartKind::Combo || chart::draws_trendlines(*s.kind);
}

// Works on the series named by "series", or on the whole chart when that is absent or not usable
// as an index. An index past the end is an error in both directions, on and off.
[[nodiscard]] calvix::Expected<void, CommandError> edit_trendlines(model::Chart& chart,
                                                                   const Json& params, bool on) {
    std::vector<std::size_t> targets;
    const auto it = params.is_object() ? params.find("series") : params.end();
    if (const auto index = it == params.end() ? std::nullopt : saturated_id(*it)) {
        if (*index >= chart.series.size())
            return std::unexpected(CommandError::invalid(kSubject, "no such series"));
        targets.push_back(*index);
    } else {
        for (std::size_t i = 0; i < chart.series.size(); ++i) targets.push_back(i);
    }
    // Removal returns before the type is parsed and before the kind filter, so it needs no valid
    // "type" and also clears lines on series that could not receive new ones.
    if (!on) {
        for (const std::size_t i : targets) chart.series[i].trendlines.clear();
        return {};
    }
    auto line = trendline_arg(params);
    if (!line) return std::unexpected(line.error());
    // Series that can't carry a trendline are dropped quietly while others remain. It is an error
    // only when none is left, as when the one named series is unsuitable.
    std::erase_if(targets, [&](std::size_t i) { return !series_carries(chart, chart.series[i]); });
    if (targets.empty())
        return std::unexpected(CommandError::invalid(
            kSubject, "trendlines need a 2-D column, bar, line, area, scatter or bubble series"));
    // Lines are appended, so adding twice gives a series two trendlines.
    for (const std::size_t i : targets) chart.series[i].trendlines.push_back(*line);
    return {};
}

[[nodiscard]] calvix::Expected<void, CommandError> switch_element(model::Chart& chart,
                                                                  std::string_view element,
                                                                  const Json& params, bool on,
                                                                  std::string_view position) {
    if (element == "title") {
        // Off stores an empty title rather than resetting the optional. On keeps existing text and
        // fills in the default only when the title is unset or empty.
        if (!on)
            chart.title = std::string();
        else if (!chart.title || chart.title->empty())
            chart.title = std::string("Chart Title");
    } else if (element == "legend") {
        // Off wins over any position, and an unrecognised position falls to the bottom.
        chart.legend = !on                   ? model::LegendPos::None
                       : position == "right" ? model::LegendPos::Right
                       : position == "left"  ? model::LegendPos::Left
                       : position == "top"   ? model::LegendPos::Top
                                             : model::LegendPos::Bottom;
    } else if (element == "dataLabels") {
        chart.data_labels = on;
    } else if (element == "gridlines") {
        chart.gridlines = on;
    } else if (element == "axisTitles") {
        // On fills only the missing titles, so custom text survives. Off discards the text, and
        // switching on again then brings the defaults.
        if (on) {
            if (!chart.x_title) chart.x_title = default_axis_title();
            if (!chart.y_title) chart.y_title = default_axis_title();
        } else {
            chart.x_title.reset();
            chart.y_title.reset();
        }
    } else if (element == "smooth") {
        for (model::Series& s : chart.series) s.smooth = on;
    } else if (element == "trendline") {
        return edit_trendlines(chart, params, on);
    } else {
        return std::unexpected(
            CommandError::invalid_fmt(kSubject, "unknown element `" + std::string(element) + "`"));
    }
    return {};
}

}  // namespace

// Reads the options common to all types first, then lets "type" choose the kind and its own extra
// option. A missing type means linear; an unknown one is an error.
calvix::Expected<model::Trendline, CommandError> trendline_arg(const Json& params) {
    const std::string_view type = param_str(params, "type").value_or("linear");
    model::Trendline line;
    line.forward = periods(params, "forward");
    line.backward = periods(params, "backward");
    line.display_equation = param_bool(params, "displayEquation").value_or(false);
    line.display_r_squared = param_bool(params, "displayRSquared").value_or(false);
    if (type == "linear") {
        line.kind.data = TrendlineKind::Linear{};
    } else if (type == "exponential") {
        line.kind.data = TrendlineKind::Exponential{};
    } else if (type == "logarithmic") {
        line.kind.data = TrendlineKind::Logarithmic{};
    } else if (type == "polynomial") {
        // The order is held within 2 to 6, so narrowing it to eight bits loses nothing.
        line.kind.data = TrendlineKind::Polynomial{
            static_cast<std::uint8_t>(bounded_count(params, "order", 2, 6))};
    } else if (type == "power") {
        line.kind.data = TrendlineKind::Power{};
    } else if (type == "movingAverage") {
        line.kind.data = TrendlineKind::MovingAverage{bounded_count(params, "period", 2, 255)};
    } else if (type == "linearForecast") {
        line.kind.data = TrendlineKind::Linear{};
        // A forecast is a linear line that must reach forward: a length absent or rejected by
        // periods becomes 2, while a given 5 stays 5.
        if (line.forward == 0) line.forward = 2;
    } else {
        return std::unexpected(CommandError::invalid_fmt(
            kSubject, "unknown trendline type `" + std::string(type) + "`"));
    }
    return line;
}

// Empty parameters switch the title on, since the defaults are "title" and true.
CommandResult add_chart_element(Engine& engine, const Json& params) {
    const std::string element(param_str(params, "element").value_or("title"));
    const bool on = param_bool(params, "on").value_or(true);
    const std::string position(param_str(params, "position").value_or("bottom"));
    return commit_chart_edit(engine, params, [&](model::Chart& chart) {
        return switch_element(chart, element, params, on, position);
    });
}

}  // namespace calvix::engine
