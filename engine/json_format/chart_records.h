// engine/json_format/chart_records.h — charts with their series and
// trendlines in the JSON form.
//
// A chart keeps only texts that name its data (formulas and references); the
// readers keep them as written and check nothing in them. The writers write
// every key, an empty optional field as null. A trendline's intercept or
// width that is not finite is written as null and so reads back empty; its
// "forward" and "backward" have no such form and fail the save instead.
#pragma once

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/objects/chart.h"

namespace calvix::engine {

class JsonValueWriter;

// "Linear" or {"Linear": null} for the kinds without data; {"Polynomial":
// order} and {"MovingAverage": period} for the two that carry a number.
JsonResult<model::TrendlineKind> read_trendline_kind(JsonReader& reader);
JsonResult<model::Trendline> read_trendline(JsonReader& reader);
JsonResult<model::Series> read_series(JsonReader& reader);
JsonResult<model::Chart> read_chart(JsonReader& reader);

void write_trendline(JsonWriter& writer, const model::Trendline& trendline);
void write_trendline(JsonValueWriter& writer, const model::Trendline& trendline);
void write_series(JsonWriter& writer, const model::Series& series);
void write_series(JsonValueWriter& writer, const model::Series& series);
void write_chart(JsonWriter& writer, const model::Chart& chart);
void write_chart(JsonValueWriter& writer, const model::Chart& chart);

}  // namespace calvix::engine
