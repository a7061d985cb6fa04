// engine/command_families/forecast/forecast_sheet.h — "data.forecastSheet": a timeline and
// its values turned into a new sheet of exponential-smoothing forecasts with
// confidence bounds, statistics, a table and a chart. Private to engine/cmd.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/value.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;
struct Transaction;

// One point of the history: its timeline value and its value (a Number, or
// Empty where the value is missing).
struct HistoryPoint {
    double timeline = 0;
    Value value;
};

enum class ChartChoice : std::uint8_t { Line, Column };

// Everything the new sheet is made from, read and checked before the
// workbook is touched.
struct ForecastPlan {
    std::vector<HistoryPoint> points;  // sorted by timeline
    std::size_t fitted = 0;            // leading points the model is fit to
    std::size_t periods = 0;
    std::vector<double> dates;         // the timeline values after the history
    std::vector<std::string> headers;  // 3, or 5 with the bounds
    std::string arg_tail;              // "1,1", "12,0", "1,1,7"
    double confidence = 0.95;
    bool confidence_interval = true;
    bool statistics = false;
    ChartChoice chart = ChartChoice::Line;
    std::string timeline_format = "General";
    std::string values_format = "General";
    std::string sheet_name;
    std::string table_name;
    std::uint32_t table_id = 0;
    std::uint32_t chart_id = 0;
    std::size_t insert_before = 0;
};

// The parameters and the source read into a plan, or the refusal; nothing
// is changed.
[[nodiscard]] calvix::Expected<ForecastPlan, CommandError> make_forecast_plan(
    const Engine& engine, const nlohmann::json& params);

// The edit: the sheet built and inserted before the planned sheet, active,
// with A1 selected; gives the index it took.
[[nodiscard]] calvix::Expected<std::size_t, CommandError> write_forecast_sheet(
    Transaction& tx, const ForecastPlan& plan);

// {…} → {sheet, table, chart, history, periods, fitted}.
CommandResult forecast_sheet(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
