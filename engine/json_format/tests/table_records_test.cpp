// Tables, autofilters and filter criteria: exact text of the criteria,
// defaults, round trips in every form and the refusals.
#include "engine/json_format/table_records.h"

#include <gtest/gtest.h>

#include "engine/json_format/filter_records.h"
#include "engine/json_format/tests/object_samples.h"
#include "engine/json_format/tests/object_test_util.h"

namespace calvix::engine {
namespace {

using testing::every_criterion;
using testing::expect_round_trip;
using testing::failure;
using testing::full_table;
using testing::read_back;
using testing::written;
using testing::written_value;
using Criterion = model::FilterCriterion;

// These lambdas turn the record functions into objects the test helpers can take as arguments. The
// writing ones accept any writer type through auto&, so the same lambda serves helpers that use
// different writers.
constexpr auto kReadTable = [](JsonReader& r) { return read_table(r); };
constexpr auto kReadColumn = [](JsonReader& r) { return read_table_column(r); };
constexpr auto kReadFilter = [](JsonReader& r) { return read_auto_filter(r); };
constexpr auto kReadCriterion = [](JsonReader& r) { return read_filter_criterion(r); };
constexpr auto kWriteTable = [](auto& w, const model::Table& t) { write_table(w, t); };
constexpr auto kWriteFilter = [](auto& w, const model::AutoFilter& f) { write_auto_filter(w, f); };
constexpr auto kWriteCriterion = [](auto& w, const Criterion& c) { write_filter_criterion(w, c); };

TEST(TableRecords, CriteriaAreWrittenAsOneKeyObjects) {
    // The expected texts pair by position with this list, so a criterion added to
    // every_criterion() needs its text at the same index below.
    const auto list = every_criterion();
    const std::string_view expected[] = {
        R"({"Values":{"blanks":true,"values":["East","West"]}})",
        R"({"Custom":{"a":[">=","100"],"and":true,"b":null}})",
        R"({"Custom":{"a":["beginsWith","a"],"and":false,"b":["<>","b*"]}})",
        R"({"Top10":{"bottom":true,"count":10,"percent":true}})",
        R"({"AboveAverage":false})",
        R"({"FillColor":{"Rgb":16711680}})",
        R"({"FontColor":{"Theme":[1,500]}})",
        R"({"Icon":{"id":0,"set":"3Arrows"}})",
        R"({"Icon":{"id":null,"set":"5Quarters"}})",
    };
    // The first check compares content, with keys in alphabetical order: Top10 shows bottom,
    // count, percent. The second writes the criterion as text and reads it back to an equal one.
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(written_value(list[i].second, kWriteCriterion), expected[i]);
        EXPECT_EQ(read_back(written(list[i].second, kWriteCriterion), kReadCriterion),
                  list[i].second);
    }
    // Here the written text itself is compared, which fixes the indentation and the writer's own
    // key order: bottom, percent, count. That is also the order of the values in the braces and in
    // the array form, so changing it would alter how positional input is understood.
    EXPECT_EQ(written(Criterion{Criterion::Top10{false, true, 10}}, kWriteCriterion), R"({
  "Top10": {
    "bottom": false,
    "percent": true,
    "count": 10
  }
})");
}

TEST(TableRecords, RoundTripsInEveryForm) {
    expect_round_trip(full_table(), kReadTable, kWriteTable);
    // The opposite of the full table: one column with a name and a totals function, and its four
    // optional fields unset, so absent values have to survive as absent.
    model::Table bare;
    bare.columns.push_back(model::TableColumn{"A", model::TotalsFunction::Sum, std::nullopt,
                                              std::nullopt, std::nullopt, std::nullopt});
    expect_round_trip(bare, kReadTable, kWriteTable);
    expect_round_trip(model::AutoFilter{RangeRef{{4, 2}, {19, 5}}, every_criterion()}, kReadFilter,
                      kWriteFilter);
    // Runs from the first cell to the last one of the grid, so a bounds check that was off by one
    // at the far corner would refuse it. The criteria are empty here, which must read back as an
    // empty list.
    expect_round_trip(model::AutoFilter{RangeRef{{0, 0}, {kLastRow, kLastCol}}, {}}, kReadFilter,
                      kWriteFilter);
}

TEST(TableRecords, TableWithoutFilterWritesEmptyValues) {
    // An unset filter is written as an empty list, whereas the other two fields become null. The
    // fragment includes the closing brace, so it also proves that these three keys come last and
    // in this order.
    const std::string text = written(model::Table{}, kWriteTable);
    EXPECT_NE(text.find(R"(  "filter": [],
  "table_type": null,
  "connection_id": null
})"),
              std::string::npos)
        << text;
}

TEST(TableRecords, AbsentKeysTakeTheirDefaults) {
    const std::string range = R"({"start": {"row": 0, "col": 0}, "end": {"row": 3, "col": 1}})";
    // Twelve of the table's fifteen elements, the shortest array accepted. The three left off are
    // filter, table_type and connection_id, and the checks below expect them empty. The Refusals
    // test drops one more element and the read fails.
    const std::string twelve = R"([1, "T", )" + range +
                               R"(, true, false, [], "TableStyleLight1", true, false, false,
                               false, true])";
    const auto table = read_back(twelve, kReadTable);
    EXPECT_TRUE(table.filter.empty());
    EXPECT_FALSE(table.table_type.has_value());
    EXPECT_FALSE(table.connection_id.has_value());
    EXPECT_TRUE(table.filter_button);

    // Four of a column's six elements are enough, with the last two taken as unset; three are
    // refused further down. The object form may leave out even more, as the next check gives just
    // name and totals, the latter as a map with null.
    const auto column = read_back(R"(["Total", "Sum", null, null])", kReadColumn);
    EXPECT_EQ(column, (model::TableColumn{"Total", model::TotalsFunction::Sum, std::nullopt,
                                          std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(read_back(R"({"name": "x", "totals": {"Sum": null}})", kReadColumn).totals,
              model::TotalsFunction::Sum);

    // Without b the second condition is unset. This leniency belongs to the object form: an array
    // for Custom must have all three elements, as a case in Refusals shows.
    const auto custom =
        read_back(R"({"Custom": {"a": [">=", "5"], "and": false}})", kReadCriterion);
    EXPECT_EQ(custom, (Criterion{Criterion::Custom{{">=", "5"}, std::nullopt, false}}));
    EXPECT_EQ(read_back(R"({"Icon": {"set": "3Arrows"}})", kReadCriterion),
              (Criterion{Criterion::Icon{"3Arrows", std::nullopt}}));
    // The array is read by position as bottom, percent, count, so false, true, 10 asks for the top
    // ten percent.
    EXPECT_EQ(read_back(R"({"Top10": [false, true, 10]})", kReadCriterion),
              (Criterion{Criterion::Top10{false, true, 10}}));
}

TEST(TableRecords, Refusals) {
    // A valid range shared by many cases, so that their errors come from another field.
    const std::string range = R"({"start": {"row": 0, "col": 0}, "end": {"row": 3, "col": 1}})";
    // Eleven elements, one short of what a table needs. The message still names fifteen, the full
    // number of fields, not the twelve that would have been enough.
    const std::string eleven =
        R"([1, "T", )" + range + R"(, true, false, [], "S", true, false, false, false])";
    // Wrapping the readers gives them one common type, so cases for four kinds of record fit in a
    // single table.
    const auto table = testing::failing(kReadTable);
    const auto column = testing::failing(kReadColumn);
    const auto filter = testing::failing(kReadFilter);
    const auto criterion = testing::failing(kReadCriterion);
    // Several cases sit right at a limit. Null as the thirteenth element is refused although
    // leaving filter out is fine, so the default covers absence and not null. Column 16384 is one
    // past the end of a grid whose columns count from 0 to 16383. A range from row 5 to row 3 has
    // valid cells but runs backwards. A criterion given as a bare string names a known variant but
    // lacks its content, and the message says which kind of content was expected.
    const testing::Refusal cases[] = {
        {table, eleven, "invalid length 11, expected struct Table with 15 elements"},
        {table,
         R"([1, "T", {"start": {"row": 5, "col": 0}, "end": {"row": 3, "col": 1}}, true, false,
            [], "S", true, false, false, false, true])",
         "invalid value: range from row 5, column 0 to row 3, column 1, expected a range whose "
         "start lies at or before its end"},
        {table,
         R"([1, "T", )" + range +
             R"(, true, false, [], "S", true, false, false, false, true, null])",
         "invalid type: null, expected a sequence"},
        {column, R"(["Total", "Sum", null])",
         "invalid length 3, expected struct TableColumn with 6 elements"},
        {column, R"({"name": "x", "totals": "sum"})",
         "unknown variant `sum`, expected one of `None`, `Average`, `Count`, `CountNums`, `Max`, "
         "`Min`, `Sum`, `StdDev`, `Var`, `Custom`"},
        {column, R"({"name": "x", "totals": null})", "expected value"},
        {column, R"({"name": "x", "totals": "Sum", "xml": {"map_id": 1, "xpath": "/a",
                      "data_type": "string"}})",
         "missing field `denormalized`"},
        {filter, R"({"range": )" + range + "}", "missing field `criteria`"},
        {filter, R"({"range": )" + range + R"(, "criteria": [{"column": 0}]})",
         "invalid type: map, expected a tuple of size 2"},
        {filter, R"({"range": )" + range + R"(, "criteria": [[0]]})",
         "invalid length 1, expected a tuple of size 2"},
        {filter,
         R"({"range": {"start": {"row": 0, "col": 0}, "end": {"row": 0, "col": 16384}},
             "criteria": []})",
         "invalid value: cell at row 0, column 16384, expected a cell of the grid of 1048576 "
         "rows and 16384 columns"},
        {criterion, R"({"Values": {"values": ["a", "b"]}})", "missing field `blanks`"},
        {criterion, R"({"Custom": [[">=", "5"], null]})",
         "invalid length 2, expected struct variant FilterCriterion::Custom with 3 elements"},
        {criterion, R"("Values")", "invalid type: unit variant, expected struct variant"},
        {criterion, R"("AboveAverage")", "invalid type: unit variant, expected newtype variant"},
        {criterion, R"({"Icon": {"set": "x", "id": -1}})",
         "invalid value: integer `-1`, expected u32"},
        {criterion, R"({"Color": true})",
         "unknown variant `Color`, expected one of `Values`, `Custom`, `Top10`, `AboveAverage`, "
         "`FillColor`, `FontColor`, `Icon`"},
        {criterion, "7", "expected value"},
    };
    // Runs each case's text through its own wrapped reader and compares the message.
    testing::expect_refusals(cases);
}

}  // namespace
}  // namespace calvix::engine
