// Pivot tables and their fields: every absent key takes the value of a new
// record, null only where a field may be empty, round trips in every form
// and the refusals.
#include "engine/json_format/pivot_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/json_format/tests/object_samples.h"
#include "engine/json_format/tests/object_test_util.h"

namespace calvix::engine {
namespace {

using testing::expect_refusals;
using testing::expect_round_trip;
using testing::failing;
using testing::full_pivot;
using testing::read_back;
using testing::read_status;
using testing::Refusal;
using testing::written;

// Checks that pivot tables, their fields, values, filters and calculated fields survive being
// written and read, and that bad input is refused with an exact message. The lambdas adapt the
// read and write functions so that the shared helpers can take them as arguments.
// `expect_round_trip` drives them through both writers and the array form, `read_back` yields
// records to compare with fresh ones, and `failing` turns a reader into a function returning its
// error text. The tests share no state, so their order does not matter.
constexpr auto kReadTable = [](JsonReader& r) { return read_pivot_table(r); };
constexpr auto kReadField = [](JsonReader& r) { return read_pivot_field(r); };
constexpr auto kReadValue = [](JsonReader& r) { return read_pivot_value(r); };
constexpr auto kReadFilter = [](JsonReader& r) { return read_pivot_filter(r); };
// The writer parameter is `auto&` because `expect_round_trip` calls the same lambda through
// `written` and through `written_value`, one for each writer.
constexpr auto kWriteTable = [](auto& w, const model::PivotTable& p) { write_pivot_table(w, p); };
constexpr auto kWriteValue = [](auto& w, const model::PivotValue& v) { write_pivot_value(w, v); };
constexpr auto kWriteFilter = [](auto& w, const model::PivotFilter& f) {
    write_pivot_filter(w, f);
};

TEST(PivotRecords, RoundTripsInEveryForm) {
    expect_round_trip(full_pivot(), kReadTable, kWriteTable);
    expect_round_trip(model::PivotTable{}, kReadTable, kWriteTable);
    // The loop names the data member of the returned temporary directly, which keeps the whole
    // table alive until the loop ends.
    for (const model::PivotValue& value : full_pivot().values)
        expect_round_trip(value, kReadValue, kWriteValue);
    for (const model::PivotFilter& filter : full_pivot().filters)
        expect_round_trip(filter, kReadFilter, kWriteFilter);
}

TEST(PivotRecords, EmptyFieldsAreWrittenAsNull) {
    const std::string table = written(model::PivotTable{}, kWriteTable);
    EXPECT_NE(table.find(R"("last_range": null)"), std::string::npos) << table;
    EXPECT_NE(table.find(R"("values_position": null)"), std::string::npos) << table;
    EXPECT_NE(table.find(R"("layout": "Compact")"), std::string::npos) << table;
    // Counts the top-level keys, so a field added to the writer fails here until the number is
    // raised; the 21-value array in Refusals depends on the same count.
    EXPECT_EQ(nlohmann::json::parse(table).size(), 20u);
    // Every item passes: null; no item passes: an empty list.
    EXPECT_NE(
        written(model::PivotFilter{"Year", std::nullopt}, kWriteFilter).find(R"("selected": null)"),
        std::string::npos);
    // The two states must stay distinct in the text: a filter that selects nothing would turn into
    // one that passes everything if an empty list were written as null.
    EXPECT_NE(written(model::PivotFilter{"Year", std::vector<std::string>{}}, kWriteFilter)
                  .find(R"("selected": [])"),
              std::string::npos);
    EXPECT_NE(written(model::PivotValue{}, kWriteValue).find(R"("number_format": null)"),
              std::string::npos);
}

TEST(PivotRecords, AbsentKeysTakeTheValuesOfANewRecord) {
    // The table is compared with `default_pivot()`, whereas fields, values and filters below are
    // compared with value-initialized records.
    const model::PivotTable fresh = model::PivotTable::default_pivot();
    // An empty array counts as every value absent, null stands for an empty optional field, and
    // unknown keys are skipped together with whatever is nested in them.
    for (std::string_view text : {"{}", "[]", R"({"last_range": null, "values_position": null})",
                                  R"({"unknown": {"deep": [1, {"x": null}]}, "other": 5})"})
        EXPECT_EQ(read_back(text, kReadTable), fresh) << text;

    model::PivotTable named = fresh;
    named.id = 12;
    named.name = "Report";
    // The array form goes by position and may stop early: 12 lands in `id`, "Report" in `name`,
    // and the rest keep their defaults.
    EXPECT_EQ(read_back(R"([12, "Report"])", kReadTable), named);

    EXPECT_EQ(read_back("{}", kReadField), model::PivotField{});
    model::PivotField region;
    region.source_col = "Region";
    EXPECT_EQ(read_back(R"(["Region"])", kReadField), region);
    EXPECT_EQ(read_back("{}", kReadValue), model::PivotValue{});
    // A variant may also be given as an object with its name as the key and null as the value. The
    // result equals a new record, so `Sum` is also the default function.
    EXPECT_EQ(read_back(R"({"func": {"Sum": null}, "number_format": null})", kReadValue),
              model::PivotValue{});
    EXPECT_EQ(read_back(R"({"func": "CountNumbers"})", kReadValue).func,
              model::PivotFunc::CountNumbers);
    EXPECT_EQ(read_back("{}", kReadFilter), model::PivotFilter{});
    // The expected value is an optional that holds an empty vector, so a reader that returned an
    // empty optional would fail.
    EXPECT_EQ(read_back(R"({"selected": []})", kReadFilter).selected,
              std::optional<std::vector<std::string>>(std::vector<std::string>{}));
    EXPECT_EQ(read_back(R"({"layout": {"Tabular": null}, "style": ""})", kReadTable).layout,
              model::PivotLayout::Tabular);
    // Position 0 is a real value: an empty optional does not compare equal to `0u`, so reading it
    // as "not set" would fail.
    EXPECT_EQ(read_back(R"({"values_position": 0})", kReadTable).values_position, 0u);
}

TEST(PivotRecords, Refusals) {
    // The first twenty values fill the twenty fields in written order, ending with the null before
    // the 1. The reader therefore fails on the twenty-first value itself and not on a type
    // mismatch earlier on.
    const std::string twenty_one =
        R"([0, "P", "", {"row": 0, "col": 0}, [], [], [], [], "Compact", true, true, true, true,
            true, "S", true, null, [], false, null, 1])";
    // Limits are probed one step outside: 4294967296 is one more than a 32-bit unsigned integer
    // holds, and column 16384 is one past the last of 16384 columns counted from 0. Null is
    // refused for plain strings, booleans and lists, and variant names are case-sensitive.
    // Messages are compared in full up to the position, so rewording one in the reader means
    // changing it here.
    const Refusal cases[] = {
        {failing(kReadTable), twenty_one, "trailing characters"},
        {failing(kReadTable), R"({"id": 4294967296})",
         "invalid value: integer `4294967296`, expected u32"},
        {failing(kReadTable), R"({"id": -1})", "invalid value: integer `-1`, expected u32"},
        {failing(kReadTable), R"({"id": 1.5})", "invalid type: floating point `1.5`, expected u32"},
        {failing(kReadTable), R"({"values_position": -1})",
         "invalid value: integer `-1`, expected usize"},
        {failing(kReadTable), R"({"layout": "compact"})",
         "unknown variant `compact`, expected one of `Compact`, `Outline`, `Tabular`"},
        {failing(kReadTable), R"({"layout": null})", "expected value"},
        {failing(kReadTable), R"({"layout": {"Compact": 1}})",
         "invalid type: integer `1`, expected unit variant"},
        {failing(kReadTable), R"({"name": null})", "invalid type: null, expected a string"},
        {failing(kReadTable), R"({"subtotals": null})", "invalid type: null, expected a boolean"},
        {failing(kReadTable), R"({"rows": null})", "invalid type: null, expected a sequence"},
        {failing(kReadTable), R"({"style": "A", "style": "A"})", "duplicate field `style`"},
        {failing(kReadTable), "5", "invalid type: integer `5`, expected struct PivotTable"},
        {failing(kReadTable), R"({"values": ["Amount"]})",
         "invalid type: string \"Amount\", expected struct PivotValue"},
        {failing(kReadTable), R"({"anchor": {"row": 0, "col": 16384}})",
         "invalid value: cell at row 0, column 16384, expected a cell of the grid of 1048576 rows "
         "and 16384 columns"},
        {failing(kReadTable),
         R"({"last_range": {"start": {"row": 5, "col": 0}, "end": {"row": 1, "col": 0}}})",
         "invalid value: range from row 5, column 0 to row 1, column 0, expected a range whose "
         "start lies at or before its end"},
        {failing(kReadField), R"(["a", "Asc", "None", [], [], 1])", "trailing characters"},
        {failing(kReadValue), R"(["a", "Sum", "", "Normal", null, 1])", "trailing characters"},
        {failing(kReadFilter), R"(["a", null, 1])", "trailing characters"},
        {failing(kReadField), R"({"date_group": 1})", "expected value"},
        {failing(kReadField), R"({"source_col": "a", "source_col": "a"})",
         "duplicate field `source_col`"},
        {failing(kReadField), R"({"collapsed_items": [null]})",
         "invalid type: null, expected a string"},
        {failing(kReadValue), R"({"func": "sum"})",
         "unknown variant `sum`, expected one of `Sum`, `Count`, `Average`, `Max`, `Min`, "
         "`Product`, `CountNumbers`, `StdDev`, `StdDevP`, `Var`, `VarP`"},
        {failing(kReadFilter), R"({"selected": [5]})",
         "invalid type: integer `5`, expected a string"},
    };
    expect_refusals(cases);
}

TEST(PivotRecords, CalculatedField) {
    struct Case {
        std::string_view text;
        model::PivotCalcField field;
    };
    // Missing members become empty strings, in the object form and in an array that stops early.
    // The null under `other` does no harm because that key is unknown and its value is skipped.
    const Case read[] = {
        {"{}", {}},
        {"[]", {}},
        {R"(["Tax"])", {"Tax", ""}},
        {R"({"formula": "=Sales*0.1", "other": null})", {"", "=Sales*0.1"}},
        {R"(["Tax", "=Sales*0.1"])", {"Tax", "=Sales*0.1"}},
    };
    for (const Case& c : read) EXPECT_EQ(read_back(c.text, read_pivot_calc_field), c.field);

    // The double quotes in the name must come out escaped, while the apostrophes in the formula
    // stay as they are.
    const model::PivotCalcField field{"Tax \"net\"", "='Net Sales'*0.1"};
    JsonWriter writer;
    write_pivot_calc_field(writer, field);
    EXPECT_EQ(writer.text(),
              "{\n  \"name\": \"Tax \\\"net\\\"\",\n  \"formula\": \"='Net Sales'*0.1\"\n}");
    EXPECT_EQ(read_back(writer.text(), read_pivot_calc_field), field);

    // These two checks keep the position. Column 13 is the last letter of `null`, so a wrong type
    // is reported where the value ends; column 12 below is the opening quote of "c", the first
    // character that does not belong.
    EXPECT_EQ(read_status(R"({"name": null})", read_pivot_calc_field),
              "invalid type: null, expected a string at line 1 column 13");
    EXPECT_EQ(read_status(R"(["a", "b", "c"])", read_pivot_calc_field),
              "trailing characters at line 1 column 12");
}

}  // namespace
}  // namespace calvix::engine
