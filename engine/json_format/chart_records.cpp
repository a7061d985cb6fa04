// engine/json_format/chart_records.cpp — charts, series and trendlines.
#include "engine/json_format/chart_records.h"

#include <string>
#include <utility>

#include "engine/json_format/json_enum.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/optional_fields.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/shape_records.h"
#include "engine/json_format/theme_records.h"

namespace calvix::engine {

namespace {

using TrendKind = model::TrendlineKind::Kind;

// Converts charts to and from JSON as nested records: read_chart calls read_series for each
// series, which calls read_trendline for each trendline, and the writers nest in the same way.
// Each record reader gets a field index from a key table, and a switch stores that field in a
// local struct; an error from an inner reader is passed up in place of the record. The writers
// spell their keys as literals, so a new field has to enter the key table, the switch and the
// writer together. The write templates serve both JsonWriter and JsonValueWriter, which keeps the
// two forms alike.
constexpr auto kTrendlineKindNames = enum_names(TrendKind{});
// The index that read_variant_head finds in this shape is cast straight to TrendKind, and the
// writer looks names up by the same value. The names must therefore stand in the order of the
// enumerators' values, or a kind would be read as its neighbour.
constexpr EnumShape kTrendlineKindShape{"TrendlineKind", kTrendlineKindNames};

// Goes to writer.number along with forward and backward. The intercept and width do without it
// because they take the write_or_null path.
constexpr std::string_view kTrendlineRecord = "a chart's trendline";

// Wraps read_optional so that an optional text can be used as an ordinary result inside assign.
// There are two layers: the outer result holds a read error, the inner optional tells an empty
// field from a text, so an empty string stays distinct from no text.
JsonResult<std::optional<std::string>> optional_text(JsonReader& reader) {
    std::optional<std::string> text;
    auto ok = read_optional(reader, text, [&] { return reader.read_text(); });
    if (!ok) return std::unexpected(std::move(ok.error()));
    return text;
}

// Builds the kinds that have no data. Polynomial and MovingAverage would fall into the default
// branch and come out as Power, so a caller has to rule them out with carries_number or an earlier
// branch.
model::TrendlineKind plain_kind(TrendKind kind) {
    switch (kind) {
        case TrendKind::Linear:
            return {model::TrendlineKind::Linear{}};
        case TrendKind::Exponential:
            return {model::TrendlineKind::Exponential{}};
        case TrendKind::Logarithmic:
            return {model::TrendlineKind::Logarithmic{}};
        default:
            return {model::TrendlineKind::Power{}};
    }
}

// Decides the JSON form on both sides: the reader refuses a bare name for these two kinds, and the
// writer puts them in an object. A new kind with data has to be added here as well as to the
// branches that read and write its number.
bool carries_number(TrendKind kind) noexcept {
    return kind == TrendKind::Polynomial || kind == TrendKind::MovingAverage;
}

}  // namespace

// Takes both spellings of a kind. For example, "Linear" returns at once through plain_kind, while
// {"Polynomial": 3} goes on to read the 3 as the order and then ends the variant. {"Linear": 5} is
// refused, since only null may follow a kind without data.
JsonResult<model::TrendlineKind> read_trendline_kind(JsonReader& reader) {
    auto head = read_variant_head(reader, kTrendlineKindShape);
    if (!head) return std::unexpected(std::move(head.error()));
    const auto kind = static_cast<TrendKind>(head->index);
    if (!head->in_object) {
        // A bare "Polynomial" has no order to read, so it is an error and not a polynomial with
        // some default order.
        if (carries_number(kind))
            return std::unexpected(reader.error(invalid_type("unit variant", "newtype variant")));
        return plain_kind(kind);
    }
    model::TrendlineKind result;
    if (kind == TrendKind::Polynomial) {
        // The order is read as 8 bits, so 255 is the largest that fits; the period below has 32
        // bits. The braces that build each alternative would reject a narrowing conversion at
        // compile time.
        auto order = reader.read_u8();
        if (!order) return std::unexpected(std::move(order.error()));
        result.data = model::TrendlineKind::Polynomial{*order};
    } else if (kind == TrendKind::MovingAverage) {
        auto period = reader.read_u32();
        if (!period) return std::unexpected(std::move(period.error()));
        result.data = model::TrendlineKind::MovingAverage{*period};
    } else {
        // Looking at the next character first lets a number, text or object here be reported as a
        // wrong type for a unit variant. The literal call then only has to deal with a word that
        // starts with n.
        if (reader.peek() != 'n') return std::unexpected(reader.wrong_type("unit variant"));
        if (auto ok = reader.literal("null"); !ok) return std::unexpected(std::move(ok.error()));
        result = plain_kind(kind);
    }
    // Reached only by the object form, after the value has been consumed; the bare name returned
    // earlier and has no object to end.
    if (auto ok = end_variant(reader); !ok) return std::unexpected(std::move(ok.error()));
    return result;
}

// The case numbers are positions in keys::kTrendline, so reordering that table without this switch
// would store values in the wrong fields. Fields that may be empty go through read_optional or
// optional_text; the others are read directly.
JsonResult<model::Trendline> read_trendline(JsonReader& reader) {
    model::Trendline line;
    auto status = read_record(reader, keys::kTrendline, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(line.kind, read_trendline_kind(reader));
            case 1:
                return assign(line.name, optional_text(reader));
            case 2:
                return assign(line.forward, reader.read_f64());
            case 3:
                return assign(line.backward, reader.read_f64());
            case 4:
                return read_optional(reader, line.intercept, [&] { return reader.read_f64(); });
            case 5:
                return assign(line.display_equation, reader.read_bool());
            case 6:
                return assign(line.display_r_squared, reader.read_bool());
            case 7:
                return read_optional(reader, line.color, [&] { return read_color(reader); });
            case 8:
                return read_optional(reader, line.width, [&] { return reader.read_f32(); });
            // The last key of the table, dash, is handled by default so that the lambda returns on
            // every path. A key appended to the table would land here too until it gets a case of
            // its own.
            default:
                return read_optional(reader, line.dash,
                                     [&] { return read_enum<model::LineDash>(reader); });
        }
    });
    // The status of the field loop and the filled struct are joined into one result, so the caller
    // has a single thing to test.
    return finish_record(std::move(status), std::move(line));
}

// Fills a series by position in keys::kSeries. The formulas and references are kept as text, with
// no check here that categories, values and bubble_sizes agree in length.
JsonResult<model::Series> read_series(JsonReader& reader) {
    model::Series series;
    auto status = read_record(reader, keys::kSeries, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(series.name, optional_text(reader));
            case 1:
                return assign(series.categories, optional_text(reader));
            // Values is the one data text that is not optional: it is read as plain text, and the
            // writer has no null form for it.
            case 2:
                return assign(series.values, reader.read_text());
            case 3:
                return assign(series.bubble_sizes, optional_text(reader));
            case 4:
                return read_optional(reader, series.color, [&] { return read_color(reader); });
            case 5:
                return assign(series.secondary, reader.read_bool());
            // An empty kind stays empty instead of being filled from the chart, so the difference
            // between no kind and a kind equal to the chart's survives a save.
            case 6:
                return read_optional(reader, series.kind,
                                     [&] { return read_enum<model::ChartKind>(reader); });
            case 7:
                return assign(series.smooth, reader.read_bool());
            case 8:
                return assign(series.quartiles, read_enum<model::QuartileMethod>(reader));
            // Each list element is a whole trendline record, and the list keeps the order of the
            // file.
            default:
                return assign(series.trendlines, read_list<model::Trendline>(reader, [&] {
                                  return read_trendline(reader);
                              }));
        }
    });
    return finish_record(std::move(status), std::move(series));
}

// The top of the reading chain, with cases numbered by position in keys::kChart. The chart is
// judged field by field: nothing here compares its id with other charts or tests its style number
// against a range.
JsonResult<model::Chart> read_chart(JsonReader& reader) {
    model::Chart chart;
    auto status = read_record(reader, keys::kChart, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(chart.id, reader.read_u32());
            case 1:
                return assign(chart.kind, read_enum<model::ChartKind>(reader));
            case 2:
                return assign(chart.anchor, read_anchor(reader));
            case 3:
                return assign(chart.title, optional_text(reader));
            // An error in one series, or in a trendline inside it, ends the whole chart; the
            // series read before it are dropped with the local struct.
            case 4:
                return assign(chart.series, read_list<model::Series>(
                                                reader, [&] { return read_series(reader); }));
            case 5:
                return assign(chart.legend, read_enum<model::LegendPos>(reader));
            case 6:
                return assign(chart.data_labels, reader.read_bool());
            case 7:
                return assign(chart.gridlines, reader.read_bool());
            case 8:
                return assign(chart.style, reader.read_u32());
            case 9:
                return assign(chart.x_title, optional_text(reader));
            case 10:
                return assign(chart.y_title, optional_text(reader));
            case 11:
                return assign(chart.source, optional_text(reader));
            case 12:
                return assign(chart.by_rows, reader.read_bool());
            default:
                return assign(chart.pivot, optional_text(reader));
        }
    });
    return finish_record(std::move(status), std::move(chart));
}

namespace {

// Mirrors read_trendline_kind and always picks the short form where there is one: Linear becomes
// "Linear", never {"Linear": null}, while a moving average with period 5 becomes {"MovingAverage":
// 5}.
template <class Writer>
void write_trendline_kind(Writer& writer, const model::TrendlineKind& kind) {
    const TrendKind which = kind.kind();
    const std::string_view name = kTrendlineKindNames[static_cast<std::size_t>(which)];
    if (!carries_number(which)) {
        writer.string(name);
        return;
    }
    writer.begin_object();
    writer.key(name);
    // Past the carries_number test only two alternatives remain, so what is not a Polynomial must
    // be a MovingAverage. std::get would throw std::bad_variant_access for a third one.
    if (const auto* polynomial = std::get_if<model::TrendlineKind::Polynomial>(&kind.data)) {
        writer.u64(polynomial->order);
    } else {
        writer.u64(std::get<model::TrendlineKind::MovingAverage>(kind.data).period);
    }
    writer.end_object();
}

// Each key call must be followed by exactly one value, and so each optional field writes null when
// empty instead of skipping its value.
template <class Writer>
void write_trendline_to(Writer& writer, const model::Trendline& line) {
    writer.begin_object();
    writer.key("kind");
    write_trendline_kind(writer, line.kind);
    writer.key("name");
    write_optional_text(writer, line.name);
    writer.key("forward");
    writer.number(line.forward, kTrendlineRecord);
    writer.key("backward");
    writer.number(line.backward, kTrendlineRecord);
    // Not finite, these two are written as null and read back empty.
    writer.key("intercept");
    write_or_null(writer, line.intercept, [&](double v) { writer.f64(v); });
    writer.key("display_equation");
    writer.boolean(line.display_equation);
    writer.key("display_r_squared");
    writer.boolean(line.display_r_squared);
    writer.key("color");
    write_or_null(writer, line.color, [&](const model::Color& c) { write_color(writer, c); });
    writer.key("width");
    write_or_null(writer, line.width, [&](float v) { writer.f32(v); });
    writer.key("dash");
    write_or_null(writer, line.dash, [&](model::LineDash dash) { write_enum(writer, dash); });
    writer.end_object();
}

// Writes the series with its trendlines nested in place. An empty trendline list still gives an
// empty array, so the key is present either way.
template <class Writer>
void write_series_to(Writer& writer, const model::Series& series) {
    writer.begin_object();
    writer.key("name");
    write_optional_text(writer, series.name);
    writer.key("categories");
    write_optional_text(writer, series.categories);
    writer.key("values");
    writer.string(series.values);
    writer.key("bubble_sizes");
    write_optional_text(writer, series.bubble_sizes);
    writer.key("color");
    write_or_null(writer, series.color, [&](const model::Color& c) { write_color(writer, c); });
    writer.key("secondary");
    writer.boolean(series.secondary);
    writer.key("kind");
    write_or_null(writer, series.kind, [&](model::ChartKind kind) { write_enum(writer, kind); });
    writer.key("smooth");
    writer.boolean(series.smooth);
    writer.key("quartiles");
    write_enum(writer, series.quartiles);
    writer.key("trendlines");
    writer.begin_array();
    for (const model::Trendline& line : series.trendlines) write_trendline_to(writer, line);
    writer.end_array();
    writer.end_object();
}

// Writes the chart's keys in the order of read_chart's cases, which makes the two easy to compare
// when a field is added.
template <class Writer>
void write_chart_to(Writer& writer, const model::Chart& chart) {
    writer.begin_object();
    writer.key("id");
    writer.u64(chart.id);
    writer.key("kind");
    write_enum(writer, chart.kind);
    writer.key("anchor");
    write_anchor(writer, chart.anchor);
    writer.key("title");
    write_optional_text(writer, chart.title);
    writer.key("series");
    writer.begin_array();
    for (const model::Series& series : chart.series) write_series_to(writer, series);
    writer.end_array();
    writer.key("legend");
    write_enum(writer, chart.legend);
    writer.key("data_labels");
    writer.boolean(chart.data_labels);
    writer.key("gridlines");
    writer.boolean(chart.gridlines);
    writer.key("style");
    writer.u64(chart.style);
    writer.key("x_title");
    write_optional_text(writer, chart.x_title);
    writer.key("y_title");
    write_optional_text(writer, chart.y_title);
    writer.key("source");
    write_optional_text(writer, chart.source);
    writer.key("by_rows");
    writer.boolean(chart.by_rows);
    writer.key("pivot");
    write_optional_text(writer, chart.pivot);
    writer.end_object();
}

}  // namespace

// The public overloads only choose the writer type; the key names and their order live in the
// templates, so a change made there reaches both outputs.
void write_trendline(JsonWriter& writer, const model::Trendline& trendline) {
    write_trendline_to(writer, trendline);
}
void write_trendline(JsonValueWriter& writer, const model::Trendline& trendline) {
    write_trendline_to(writer, trendline);
}
void write_series(JsonWriter& writer, const model::Series& series) {
    write_series_to(writer, series);
}
void write_series(JsonValueWriter& writer, const model::Series& series) {
    write_series_to(writer, series);
}
void write_chart(JsonWriter& writer, const model::Chart& chart) {
    write_chart_to(writer, chart);
}
void write_chart(JsonValueWriter& writer, const model::Chart& chart) {
    write_chart_to(writer, chart);
}

}  // namespace calvix::engine
