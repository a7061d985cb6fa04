// Charts, series and trendlines: round trips in every form, the defaults of
// short forms, trendline kinds and the refusals.
#include "engine/json_format/chart_records.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/json_format/tests/object_samples.h"
#include "engine/json_format/tests/object_test_util.h"

namespace calvix::engine {
namespace {

using testing::expect_refusals;
using testing::expect_round_trip;
using testing::failing;
using testing::failure;
using testing::full_chart;
using testing::read_back;
using testing::Refusal;
using testing::trendline;
using testing::written;

// Wraps each read function in a plain callable object, so that helpers such as read_back and
// failing can take it as an argument and deduce the record type from what it returns.
constexpr auto kReadChart = [](JsonReader& r) { return read_chart(r); };
constexpr auto kReadSeries = [](JsonReader& r) { return read_series(r); };
constexpr auto kReadTrendline = [](JsonReader& r) { return read_trendline(r); };
constexpr auto kReadKind = [](JsonReader& r) { return read_trendline_kind(r); };
// The record type is fixed but the writer is generic, so the helper that runs the lambda decides
// which writer it fills.
constexpr auto kWriteChart = [](auto& w, const model::Chart& c) { write_chart(w, c); };
constexpr auto kWriteSeries = [](auto& w, const model::Series& s) { write_series(w, s); };
constexpr auto kWriteTrendline = [](auto& w, const model::Trendline& t) { write_trendline(w, t); };

// The chart runs once filled and once with nothing set, because a field can survive with a value
// and still be lost when empty, or the reverse.
TEST(ChartRecords, RoundTripsInEveryForm) {
    expect_round_trip(full_chart(), kReadChart, kWriteChart);
    expect_round_trip(model::Chart{}, kReadChart, kWriteChart);
    // The index is unchecked, so full_chart must keep at least one series. The element belongs to
    // a temporary chart that lives until the end of this statement, which outlasts the call.
    expect_round_trip(full_chart().series[0], kReadSeries, kWriteSeries);
    expect_round_trip(trendline({model::TrendlineKind::Power{}}), kReadTrendline, kWriteTrendline);
}

TEST(ChartRecords, EmptyFieldsAreWrittenAsNull) {
    const std::string text = written(model::Chart{}, kWriteChart);
    // Empty text fields keep their key and hold null. The search includes the space after the
    // colon, so it matches the spaced file text and would miss a compact form.
    for (std::string_view key : {"title", "x_title", "y_title", "source", "pivot"})
        EXPECT_NE(text.find("\"" + std::string(key) + "\": null"), std::string::npos) << key;
    // The expected text spans a line break with two spaces of indent, so it pins three things at
    // once: quartiles comes directly before trendlines, the default method is Exclusive, and no
    // trendlines is an empty list, not null.
    const std::string series = written(model::Series{}, kWriteSeries);
    EXPECT_NE(series.find(R"("quartiles": "Exclusive",
  "trendlines": [])"),
              std::string::npos)
        << series;
    // A kind without a number is written as a bare string, although the reader also takes the
    // object form with null.
    const std::string line = written(model::Trendline{}, kWriteTrendline);
    EXPECT_NE(line.find(R"("kind": "Linear")"), std::string::npos) << line;
    EXPECT_NE(line.find(R"("intercept": null)"), std::string::npos) << line;
}

TEST(ChartRecords, ShortFormsTakeTheirDefaults) {
    const std::string anchor = R"({"cell": {"row": 0, "col": 0}, "dx": 0, "dy": 0,
                                   "width": 10, "height": 10})";
    // Only what differs from a default chart is set here. The five fields that stay empty (title,
    // x_title, y_title, source and pivot) are the ones the object below leaves out: 9 keys given
    // and 5 absent make the 14 of a full chart.
    model::Chart expected;
    expected.id = 3;
    expected.kind = model::ChartKind::Pie;
    expected.anchor.width = expected.anchor.height = 10;
    expected.legend = model::LegendPos::None;
    const std::string object = R"({"id": 3, "kind": "Pie", "anchor": )" + anchor +
                               R"(, "series": [], "legend": "None", "data_labels": false,
                                  "gridlines": false, "style": 0, "by_rows": false})";
    EXPECT_EQ(read_back(object, kReadChart), expected);
    // Arrays go by position, so an empty field needs a null to hold its place and only the tail
    // can be dropped. These 13 elements end with by_rows, leaving out the last of 14. The legend
    // is given as an object here and as a string above, and both must read the same.
    const std::string array13 = R"([3, "Pie", )" + anchor +
                                R"(, null, [], {"None": null}, false, false, 0, null, null,
                                   null, false])";
    EXPECT_EQ(read_back(array13, kReadChart), expected);

    model::Series series;
    series.values = "B2:B4";
    EXPECT_EQ(read_back(R"({"values": "B2:B4", "secondary": false})", kReadSeries), series);
    // Seven of the ten elements are enough, and the last three take their defaults. The seventh
    // may be null but has to be there: the six-element row in the refusals below fails.
    EXPECT_EQ(read_back(R"([null, null, "B2:B4", null, null, false, null])", kReadSeries), series);

    // Stops one element earlier than array13, before by_rows, which has no default in the array
    // form. The message still names the full count of 14, not the 13 that would do.
    const std::string array12 =
        R"([3, "Pie", )" + anchor + R"(, null, [], "None", false, false, 0, null, null, null])";
    // A trendline has no short array: 9 of its 10 elements are refused. With 11 the record is
    // already complete, so the surplus is reported as trailing characters and not as a wrong
    // length.
    const Refusal cases[] = {
        {failing(kReadChart), array12, "invalid length 12, expected struct Chart with 14 elements"},
        {failing(kReadSeries), R"([null, null, "B2:B4", null, null, false])",
         "invalid length 6, expected struct Series with 10 elements"},
        {failing(kReadTrendline), R"(["Linear", null, 0, 0, null, false, false, null, null])",
         "invalid length 9, expected struct Trendline with 10 elements"},
        {failing(kReadTrendline),
         R"(["Linear", null, 0, 0, null, false, false, null, null, null, 1])",
         "trailing characters"},
    };
    expect_refusals(cases);
}

TEST(ChartRecords, TrendlineKinds) {
    using K = model::TrendlineKind;
    // Kinds without a number read from a bare string or from an object whose value is null.
    // Polynomial and MovingAverage carry a number, so they need the object form. 255 is the
    // largest u8 and must still be taken.
    const struct {
        std::string_view text;
        K kind;
    } reads[] = {
        {R"("Linear")", {K::Linear{}}},
        {R"({"Linear": null})", {K::Linear{}}},
        {R"("Exponential")", {K::Exponential{}}},
        {R"("Logarithmic")", {K::Logarithmic{}}},
        {R"({"Power": null})", {K::Power{}}},
        {R"({"Polynomial": 2})", {K::Polynomial{2}}},
        {R"({"Polynomial": 255})", {K::Polynomial{255}}},
        {R"({"MovingAverage": 3})", {K::MovingAverage{3}}},
    };
    for (const auto& c : reads) EXPECT_EQ(read_back(c.text, kReadKind), c.kind) << c.text;

    // Covers both mismatches of shape: a number kind given as a bare string, and a plain kind
    // given a number. 256 is one past u8, 2.5 is not rounded, an object may hold just one kind,
    // and names are case-sensitive.
    const Refusal refusals[] = {
        {failing(kReadKind), R"("Polynomial")",
         "invalid type: unit variant, expected newtype variant"},
        {failing(kReadKind), R"("MovingAverage")",
         "invalid type: unit variant, expected newtype variant"},
        {failing(kReadKind), R"({"Polynomial": 256})", "invalid value: integer `256`, expected u8"},
        {failing(kReadKind), R"({"Polynomial": 2.5})",
         "invalid type: floating point `2.5`, expected u8"},
        {failing(kReadKind), R"({"Linear": 0})",
         "invalid type: integer `0`, expected unit variant"},
        {failing(kReadKind), R"({"Polynomial": 2, "Linear": null})", "expected value"},
        {failing(kReadKind), R"("linear")",
         "unknown variant `linear`, expected one of `Linear`, `Exponential`, `Logarithmic`, "
         "`Polynomial`, `Power`, `MovingAverage`"},
        {failing(kReadKind), "null", "expected value"},
    };
    expect_refusals(refusals);
}

TEST(ChartRecords, FieldRefusals) {
    // Starts from a written default chart and changes one field, so a refusal can only come from
    // that field. The value is JSON text, so a string needs its own quotes. A misspelt key would
    // be added as a new member and leave the intended field as it was.
    const auto chart_with = [](std::string_view key, std::string_view value) {
        nlohmann::json chart = nlohmann::json::parse(written(model::Chart{}, kWriteChart));
        chart[std::string(key)] = nlohmann::json::parse(value);
        return chart.dump();
    };
    const auto series_with = [](std::string_view key, std::string_view value) {
        nlohmann::json series = nlohmann::json::parse(written(model::Series{}, kWriteSeries));
        series[std::string(key)] = nlohmann::json::parse(value);
        return series.dump();
    };
    // Erasing a key that is not there does nothing and gives no error, so the key must match the
    // written name exactly or the record stays complete and reads without a refusal.
    const auto without = [](const auto& record, auto write, std::string_view key) {
        nlohmann::json value = nlohmann::json::parse(written(record, write));
        value.erase(std::string(key));
        return value.dump();
    };
    // 4294967296 is 2^32, one past the largest u32. Rows count from zero, so 1048576 is the first
    // row beyond the grid. The repeated id is spelt out by hand because a parsed nlohmann object
    // keeps a key once and could not hold the duplicate.
    const Refusal cases[] = {
        {failing(kReadChart), without(model::Chart{}, kWriteChart, "legend"),
         "missing field `legend`"},
        {failing(kReadChart), chart_with("kind", "null"), "expected value"},
        {failing(kReadChart), chart_with("legend", "2"), "expected value"},
        {failing(kReadChart), chart_with("title", "5"),
         "invalid type: integer `5`, expected a string"},
        {failing(kReadChart), chart_with("id", "4294967296"),
         "invalid value: integer `4294967296`, expected u32"},
        {failing(kReadChart), chart_with("series", "null"),
         "invalid type: null, expected a sequence"},
        {failing(kReadChart), chart_with("anchor", R"({"cell": {"row": 1048576, "col": 0},
            "dx": 0, "dy": 0, "width": 1, "height": 1})"),
         "invalid value: cell at row 1048576, column 0, expected a cell of the grid of 1048576 "
         "rows and 16384 columns"},
        {failing(kReadSeries), without(model::Series{}, kWriteSeries, "values"),
         "missing field `values`"},
        {failing(kReadSeries), series_with("quartiles", "null"), "expected value"},
        {failing(kReadSeries), series_with("quartiles", R"("inclusive")"),
         "unknown variant `inclusive`, expected `Exclusive` or `Inclusive`"},
        {failing(kReadSeries), series_with("trendlines", "null"),
         "invalid type: null, expected a sequence"},
        {failing(kReadTrendline), without(model::Trendline{}, kWriteTrendline, "forward"),
         "missing field `forward`"},
        {failing(kReadChart), R"({"id": 1, "id": 1})", "duplicate field `id`"},
    };
    expect_refusals(cases);

    // The optional fields that take null as none, and numbers read as floats.
    const model::Series series = read_back(series_with("kind", "null"), kReadSeries);
    EXPECT_FALSE(series.kind.has_value());
    // An enum without a payload also reads from the object form with null, as the chart's legend
    // does.
    EXPECT_EQ(read_back(series_with("quartiles", R"({"Inclusive": null})"), kReadSeries).quartiles,
              model::QuartileMethod::Inclusive);
    nlohmann::json line = nlohmann::json::parse(written(model::Trendline{}, kWriteTrendline));
    // Stores a JSON integer, which dumps as 2 with no decimal point. A float field takes it as
    // 2.0, while an integer field refuses a float, as Polynomial does with 2.5.
    line["forward"] = 2;
    line["dash"] = "LgDashDotDot";
    const model::Trendline read = read_back(line.dump(), kReadTrendline);
    EXPECT_EQ(read.forward, 2.0);
    EXPECT_EQ(read.dash, model::LineDash::LgDashDotDot);
    // Pins the number behind the name: adding or moving an enumerator ahead of this one would
    // change it.
    EXPECT_EQ(static_cast<int>(*read.dash), 6);
}

TEST(ChartRecords, NumbersThatAreNotFinite) {
    // An intercept or width that is not finite is written as null and reads
    // back empty; a forward or backward distance fails the save.
    model::Trendline line;
    line.intercept = std::numeric_limits<double>::quiet_NaN();
    line.width = std::numeric_limits<float>::infinity();
    // Uses the writer directly, because the test has to look at failure() as well as the text.
    JsonWriter writer;
    write_trendline(writer, line);
    EXPECT_FALSE(writer.failure().has_value());
    const model::Trendline back = read_back(writer.text(), kReadTrendline);
    EXPECT_FALSE(back.intercept.has_value());
    EXPECT_FALSE(back.width.has_value());

    // The NaN intercept and infinite width are still set, but they were just written without a
    // failure, so the distance alone accounts for the one expected next.
    line.backward = -std::numeric_limits<double>::infinity();
    // A fresh writer keeps the earlier text and state out of this check.
    JsonWriter failing_writer;
    write_trendline(failing_writer, line);
    // Has to be an ASSERT, since the next line dereferences the optional. That line looks for part
    // of the message, enough to show that it names the kind of record.
    ASSERT_TRUE(failing_writer.failure().has_value());
    EXPECT_NE(failing_writer.failure()->find("a chart's trendline"), std::string::npos);
}

}  // namespace
}  // namespace calvix::engine
