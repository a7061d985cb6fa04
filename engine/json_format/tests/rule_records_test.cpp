// Conditional formats (every rule variant and threshold) and data
// validations: exact text, round trips in every form and the refusals.
#include "engine/json_format/rule_records.h"

#include <gtest/gtest.h>

#include "engine/json_format/tests/object_samples.h"
#include "engine/json_format/tests/object_test_util.h"

namespace calvix::engine {
namespace {

using testing::every_rule;
using testing::expect_round_trip;
using testing::failure;
using testing::read_back;
using testing::red_bold;
using testing::written;
using testing::written_value;
using Rule = model::CfRule;
using Threshold = model::CfValueKind;

// The lambdas turn the read and write functions into objects that the test helpers can take as
// arguments. Those that write have a generic writer parameter, so one lambda fits both writers.
constexpr auto kReadRule = [](JsonReader& r) { return read_cf_rule(r); };
constexpr auto kReadFormat = [](JsonReader& r) { return read_cond_format(r); };
constexpr auto kReadValidation = [](JsonReader& r) { return read_validation(r); };
constexpr auto kWriteRule = [](auto& w, const Rule& r) { write_cf_rule(w, r); };
constexpr auto kWriteFormat = [](auto& w, const model::CondFormat& f) { write_cond_format(w, f); };
constexpr auto kWriteValidation = [](auto& w, const model::Validation& v) {
    write_validation(w, v);
};

// Wrapping each sample rule in a conditional format tests the rule and its container together. The
// second range starts and ends at the same cell, the smallest a range can be.
TEST(RuleRecords, EveryRuleRoundTripsInEveryForm) {
    for (const Rule& rule : every_rule()) {
        expect_round_trip(
            model::CondFormat{
                {RangeRef{{0, 0}, {9, 2}}, RangeRef{{20, 1}, {20, 1}}}, rule, 7, true},
            kReadFormat, kWriteFormat);
    }
    // The other extremes: no ranges, the largest 32-bit priority and a false stop flag. The index
    // depends on the order of the samples in every_rule().
    expect_round_trip(model::CondFormat{{}, every_rule()[7], 4294967295u, false}, kReadFormat,
                      kWriteFormat);
}

TEST(RuleRecords, RulesAreWrittenWithEveryField) {
    // Values sort their keys; the style is left out by giving rules without one.
    const Rule bar{Rule::DataBar{Threshold{Threshold::Min{}}, Threshold{Threshold::Number{0}},
                                 model::Color::rgb(255), false, true}};
    EXPECT_EQ(written_value(bar, kWriteRule),
              R"({"DataBar":{"color":{"Rgb":255},"gradient":false,"max":{"Number":0.0},)"
              R"("min":"Min","show_value":true}})");
    // A stop is written as an array of two, threshold and color, and not as an object with keys.
    // Refusals holds the reading side of this: a map or a single element there is an error.
    const Rule scale{
        Rule::ColorScale{{{Threshold{Threshold::Percentile{50}}, model::Color::rgb(255)},
                          {Threshold{Threshold::Max{}}, model::Color::automatic()}}}};
    EXPECT_EQ(written_value(scale, kWriteRule),
              R"({"ColorScale":{"stops":[[{"Percentile":50.0},{"Rgb":255}],["Max","Auto"]]}})");
    // The text writer keeps the field order, here set, thresholds, reverse, show_value. An empty
    // list stays on one line as [].
    EXPECT_EQ(written(Rule{Rule::IconSet{"3Arrows", {}, false, true}}, kWriteRule), R"({
  "IconSet": {
    "set": "3Arrows",
    "thresholds": [],
    "reverse": false,
    "show_value": true
  }
})");
    const std::string cell_is = written(every_rule()[1], kWriteRule);
    // The comparison stops at the opening brace of the style, so the contents of a style can
    // change without touching this test. The absent operand b is still written, as null.
    EXPECT_TRUE(cell_is.starts_with(R"({
  "CellIs": {
    "op": "Greater",
    "a": "$A$1",
    "b": null,
    "style": {)"))
        << cell_is;
    const std::string duplicate = written_value(Rule{Rule::Duplicate{}}, kWriteRule);
    // The prefix {"Duplicate":{"style":{ is 23 characters long. It shows that a default style is
    // written as an object and not dropped.
    EXPECT_EQ(duplicate.substr(0, 23), R"({"Duplicate":{"style":{)");
    const std::string format =
        written_value(model::CondFormat{{}, Rule{Rule::ColorScale{}}, 2, false}, kWriteFormat);
    EXPECT_EQ(
        format,
        R"({"priority":2,"ranges":[],"rule":{"ColorScale":{"stops":[]}},"stop_if_true":false})");
}

// The round trip runs with f2 absent and again with f2 set, since null and a string take different
// paths. The quotes inside f1 also make the text need escaping.
TEST(RuleRecords, ValidationRoundTripsAndWritesEveryKey) {
    model::Validation v;
    v.ranges = {RangeRef{{1, 1}, {5, 1}}};
    v.kind = model::ValidationKind::List;
    v.op = model::CfOperator::Equal;
    v.f1 = "\"a,b\"";
    v.allow_blank = v.in_cell_dropdown = v.show_error = true;
    v.error_title = "Oops";
    v.error_style = model::ErrorStyle::Warning;
    expect_round_trip(v, kReadValidation, kWriteValidation);
    v.f2 = "9";
    expect_round_trip(v, kReadValidation, kWriteValidation);
    // A default validation still writes all of its keys: enumerations by name, empty strings as ""
    // and the absent f2 as null.
    EXPECT_EQ(written(model::Validation{}, kWriteValidation), R"({
  "ranges": [],
  "kind": "Any",
  "op": "Between",
  "f1": "",
  "f2": null,
  "allow_blank": false,
  "in_cell_dropdown": false,
  "input_title": "",
  "input_message": "",
  "show_input": false,
  "error_title": "",
  "error_message": "",
  "error_style": "Stop",
  "show_error": false
})");
}

TEST(RuleRecords, AbsentOptionalOperandsReadEmpty) {
    // The style passed in is ignored; it is there because the helper wants a record. The lambda
    // writes a Blanks rule, so the variable `style` holds the text of a whole rule.
    const std::string style = written(model::Style{}, [](auto& w, const model::Style&) {
        write_cf_rule(w, Rule{Rule::Blanks{}});
    });
    const auto blanks = read_back(style, kReadRule);
    EXPECT_EQ(blanks, Rule{Rule::Blanks{}});
    // A data bar in array form, mixing the ways to write a variant: {"Min": null} and the bare
    // "Auto" are both units, while Formula carries its text.
    EXPECT_EQ(
        read_back(R"({"DataBar": [{"Min": null}, {"Formula": "$B$1"}, "Auto", true, false]})",
                  kReadRule),
        (Rule{Rule::DataBar{Threshold{Threshold::Min{}}, Threshold{Threshold::Formula{"$B$1"}},
                            model::Color::automatic(), true, false}}));
    // The line breaks are part of the raw string and count as white space between keys. The key f2
    // is missing on purpose.
    const std::string validation = R"({"ranges": [], "kind": "Whole", "op": "Less", "f1": "3",
        "allow_blank": true, "in_cell_dropdown": false, "input_title": "", "input_message": "",
        "show_input": false, "error_title": "", "error_message": "", "error_style": "Stop",
        "show_error": true})";
    EXPECT_FALSE(read_back(validation, kReadValidation).f2.has_value());
}

// Rule variants carry fields, so a bare "Blanks" is refused, and so is an empty array, which lacks
// the style. Rows count from 0, so 1048576 is one past the last row of the grid. Values are
// refused as they are read: the last case lacks most of its keys, yet the bad range is what gets
// reported. The case without stop_if_true shows that {"ColorScale": [[]]} is itself a valid rule
// with no stops.
TEST(RuleRecords, Refusals) {
    const auto rule = testing::failing(kReadRule);
    // The three readers return different types, and the wrapper lets them stand in one table
    // beside their text and message.
    const auto format = testing::failing(kReadFormat);
    const auto validation = testing::failing(kReadValidation);
    const testing::Refusal cases[] = {
        {rule, R"("Blanks")", "invalid type: unit variant, expected struct variant"},
        {rule, R"({"Colorscale": {"stops": []}})",
         "unknown variant `Colorscale`, expected one of `CellIs`, `Expression`, `ContainsText`, "
         "`NotContainsText`, `BeginsWith`, `EndsWith`, `Blanks`, `NoBlanks`, `Errors`, "
         "`NoErrors`, `Duplicate`, `Unique`, `Top10`, `AboveAverage`, `TimePeriod`, `ColorScale`, "
         "`DataBar`, `IconSet`"},
        {rule, R"({"CellIs": ["Equal", "1", null]})",
         "invalid length 3, expected struct variant CfRule::CellIs with 4 elements"},
        {rule, R"({"Blanks": []})",
         "invalid length 0, expected struct variant CfRule::Blanks with 1 element"},
        {rule, R"({"Expression": {"formula": "TRUE"}})", "missing field `style`"},
        {rule, R"({"AboveAverage": [false, false, 256, {}]})",
         "invalid value: integer `256`, expected u8"},
        {rule, R"({"ColorScale": {"stops": [{"Min": "Auto"}]}})",
         "invalid type: map, expected a tuple of size 2"},
        {rule, R"({"ColorScale": {"stops": [["Min"]]}})",
         "invalid length 1, expected a tuple of size 2"},
        {rule, R"({"IconSet": ["3Arrows", ["Number"], false, false]})",
         "invalid type: unit variant, expected newtype variant"},
        {rule, R"({"IconSet": ["3Arrows", [{"Min": 1}], false, false]})",
         "invalid type: integer `1`, expected unit variant"},
        {rule, R"({"IconSet": ["3Arrows", ["Median"], false, false]})",
         "unknown variant `Median`, expected one of `Min`, `Max`, `Number`, `Percent`, "
         "`Percentile`, `Formula`"},
        {rule, R"({"CellIs": {"op": "GreaterThan", "a": "1", "style": {}}})",
         "unknown variant `GreaterThan`, expected one of `Between`, `NotBetween`, `Equal`, "
         "`NotEqual`, `Greater`, `Less`, `GreaterOrEqual`, `LessOrEqual`"},
        {format,
         R"({"ranges": [{"start": {"row": 0, "col": 0}, "end": {"row": 1048576, "col": 0}}],
             "rule": {"Blanks": [{}]}, "priority": 1, "stop_if_true": false})",
         "invalid value: cell at row 1048576, column 0, expected a cell of the grid of 1048576 "
         "rows and 16384 columns"},
        {format, R"({"ranges": [], "rule": {"ColorScale": [[]]}, "priority": 1})",
         "missing field `stop_if_true`"},
        {validation, R"({"ranges": [], "kind": "Whole", "op": "Less", "f1": "3",
            "allow_blank": true, "in_cell_dropdown": false, "input_message": "",
            "show_input": false, "error_title": "", "error_message": "", "error_style": "Stop",
            "show_error": true})",
         "missing field `input_title`"},
        {validation,
         R"({"ranges": [{"start": {"row": 3, "col": 3}, "end": {"row": 3, "col": 2}}]})",
         "invalid value: range from row 3, column 3 to row 3, column 2, expected a range whose "
         "start lies at or before its end"},
    };
    testing::expect_refusals(cases);
}

TEST(RuleRecords, ThresholdThatIsNotFiniteFailsTheSave) {
    JsonWriter writer;
    write_cf_rule(writer, Rule{Rule::DataBar{Threshold{Threshold::Number{1.0 / 0.0}},
                                             Threshold{Threshold::Max{}},
                                             {},
                                             false,
                                             false}});
    // This asks just whether a failure was recorded, so the wording of the message can change
    // freely.
    EXPECT_TRUE(writer.failure().has_value());
}

}  // namespace
}  // namespace calvix::engine
