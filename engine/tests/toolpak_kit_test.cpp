// engine/tests/toolpak_kit_test.cpp — the Data Analysis tools' shared kit:
// grid writes, flag, grouping, number and confidence readers, input ranges,
// splitting into variables, numbers of cells, the two-sample reader and the
// catalogue call.
#include "engine/command_families/analysis/toolpak_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/tests/toolpak_fixture.h"

namespace calvix::engine::test {
namespace {

TEST(ToolPakGrid, TextRowSkipsEmptyTextsAndStatRowSkipsEmptyValues) {
    ReportGrid g;
    // An empty text writes nothing but still takes up its column, so `Rank` lands in column 3 and
    // column 2 stays unset.
    put_text_row(g, 0, 1, {"Point", "", "Rank"});
    EXPECT_TRUE(is_text(g, 0, 1, "Point"));
    EXPECT_EQ(at(g, 0, 2), nullptr);
    EXPECT_TRUE(is_text(g, 0, 3, "Rank"));
    put_stat_row(g, 2, "Mean", N(1), Value());
    EXPECT_TRUE(is_text(g, 2, 0, "Mean"));
    EXPECT_TRUE(is_num(g, 2, 1, 1));
    EXPECT_EQ(at(g, 2, 2), nullptr);
    // Writing the same row again replaces the earlier value and fills the second column that was
    // skipped before.
    put_stat_row(g, 2, "Mean", N(3), N(4));
    EXPECT_TRUE(is_num(g, 2, 1, 3));
    EXPECT_TRUE(is_num(g, 2, 2, 4));
}

TEST(ToolPakGrid, NumberValueRule) {
    // Negative zero compares equal to zero, so only the sign bit can show that it was turned into
    // plain zero.
    EXPECT_FALSE(std::signbit(number_value(-0.0).as_number()));
    // Infinity and NaN have no place in a cell, so both become `#NUM!`.
    EXPECT_TRUE(number_value(1.0 / 0.0 * 1).eq(E(ErrorKind::Num)));
    EXPECT_TRUE(number_value(std::nan("")).eq(E(ErrorKind::Num)));
    EXPECT_TRUE(number_value(2.5).eq(N(2.5)));
}

TEST(ToolPakParams, GroupedByRows) {
    // Every text here that begins with `row` in any case groups by rows. The shorter `ro` and `r`,
    // other words, an empty text and a number don't.
    const std::pair<Json, bool> cases[] = {
        {"rows", true}, {"ROWS", true}, {"row", true},      {"rowwise", true}, {"row-wise", true},
        {"ro", false},  {"r", false},   {"columns", false}, {"", false},       {1, false},
    };
    for (const auto& [value, want] : cases)
        EXPECT_EQ(grouped_by_rows(Json{{"groupedBy", value}}), want) << value.dump();
}

TEST(ToolPakParams, NumberReader) {
    // Percent signs are dropped without dividing by 100, so `95 %` reads as 95. `1e400` is too
    // large for a double and gives no value, and true is not taken for 1.
    const std::pair<Json, std::optional<double>> cases[] = {
        {" 0.05 ", 0.05}, {"7%%", 7.0}, {12, 12.0},     {12.5, 12.5},  {"abc", {}},
        {true, {}},       {"", {}},     {"95 %", 95.0}, {"1e400", {}}, {Json::object(), {}},
    };
    for (const auto& [value, want] : cases)
        EXPECT_EQ(param_number(Json{{"k", value}}, "k"), want) << value.dump();
    EXPECT_EQ(param_number(Json::object(), "k"), std::nullopt);
}

TEST(ToolPakParams, ConfidenceLevel) {
    // A value below 1 is read as a fraction, so 0.9 becomes 90. The value 1 itself stays 1
    // percent.
    const std::pair<Json, std::optional<double>> ok[] = {
        {0.9, 90.0}, {90, 90.0}, {1, 1.0}, {"95%", 95.0}};
    for (const auto& [value, want] : ok) {
        auto got = read_confidence_level(Json{{"confidence", value}});
        ASSERT_TRUE(got) << value.dump();
        // The result has two layers: the outer one tells whether reading failed, the inner one
        // whether a level was given at all. Hence the double dereference below.
        ASSERT_TRUE(got->has_value());
        EXPECT_NEAR(**got, *want, 1e-12) << value.dump();
    }
    // Both ends are excluded: 0 and 100 are refused like a negative level.
    for (const Json& bad : {Json(0), Json(100), Json(-5)}) {
        auto got = read_confidence_level(Json{{"confidence", bad}});
        EXPECT_EQ(error_text(got),
                  std::string(kInvalid) + "the confidence level must be between 0 and 100")
            << bad.dump();
    }
    // A missing level is a success without a value, so callers can tell it from a bad one.
    auto absent = read_confidence_level(Json::object());
    ASSERT_TRUE(absent);
    EXPECT_FALSE(absent->has_value());
}

using ToolPakRanges = ToolPakTest;

TEST_F(ToolPakRanges, InputRangeKeysAndLimits) {
    load({});
    // The first key that holds a text is the one taken, even if that text is blank, so the usable
    // `input` is never reached.
    auto empty_stops =
        read_input_range(engine, Json{{"range", " "}, {"input", "A1:B2"}}, {"range", "input"});
    EXPECT_EQ(error_text(empty_stops), std::string(kInvalid) + "missing `range` (the input range)");
    // A value that is no text is passed over, and the next key is used. Column index 1 below is B,
    // the end of A1:B2.
    auto skipped =
        read_input_range(engine, Json{{"range", 5}, {"input", "A1:B2"}}, {"range", "input"});
    ASSERT_TRUE(skipped) << error_text(skipped);
    EXPECT_EQ(skipped->range.end.col, 1u);
    // Ten columns by 100,001 rows are 1,000,010 cells, just over the limit; with 100,000 rows the
    // range meets it exactly and is accepted.
    auto too_large = read_input_range(engine, Json{{"range", "A1:J100001"}}, {"range", "input"});
    EXPECT_EQ(error_text(too_large),
              std::string(kInvalid) + "the input range is too large (1000000 cells at most)");
    EXPECT_TRUE(read_input_range(engine, Json{{"range", "A1:J100000"}}, {"range", "input"}));
    // When none of the keys is present, the message names the first one in the list.
    auto none = read_input_range(engine, Json::object(), {"inputY", "y"});
    EXPECT_EQ(error_text(none), std::string(kInvalid) + "missing `inputY` (the input range)");
}

TEST(ToolPakRangesNoBook, NoWorkbook) {
    Engine engine;
    auto got = read_input_range(engine, Json{{"range", "A1"}}, {"range"});
    EXPECT_EQ(error_text(got), "no workbook open");
    EXPECT_EQ(error_text(split_series(engine, 0, RangeRef{}, false, false, column_name_tight)),
              "no workbook open");
}

TEST_F(ToolPakRanges, SplitByColumnsWithLabels) {
    load({{"A1", {T("Height"), N(1), N(2)}},
          {"B1", {B, N(3), N(4)}},
          {"C1", {E(ErrorKind::NA), N(5), N(6)}}});
    // The first row gives the names and only the rows below it are data. A blank label falls back
    // to the numbered name of its position, and an error is named by its display text.
    auto vars = split_series(engine, 0, *parse_range_ref("A1:C3"), false, true, column_name_spaced);
    ASSERT_TRUE(vars);
    ASSERT_EQ(vars->size(), 3u);
    EXPECT_EQ((*vars)[0].name, "Height");
    EXPECT_EQ((*vars)[1].name, "Column 2");
    EXPECT_EQ((*vars)[2].name, "#N/A");
    ASSERT_EQ((*vars)[1].values.size(), 2u);
    EXPECT_TRUE((*vars)[1].values[1].eq(N(4)));
    // Read by rows, A2:C3 gives two variables, the second being 2, 4, 6. The fallback name says
    // `Column` even for a row; the spacing comes from the naming function passed in.
    auto rows = split_series(engine, 0, *parse_range_ref("A2:C3"), true, false, column_name_tight);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[1].name, "Column2");
    EXPECT_TRUE((*rows)[1].values[2].eq(N(6)));
}

TEST_F(ToolPakRanges, SpilledValuesAreRead) {
    model::Workbook book;
    (void)book.sheet_mut(0).set_cell(0, 0, formula_cell("=SEQUENCE(3)"));
    open(engine, std::move(book));  // the document calculates its workbook fully
    // Only A1 has a formula; A2 and A3 show spilled results. The third value is therefore 3 only
    // if the reader looks at calculated values and not at stored cells.
    auto vars = split_series(engine, 0, *parse_range_ref("A1:A3"), false, false, column_name_tight);
    ASSERT_TRUE(vars);
    EXPECT_TRUE((*vars)[0].values[2].eq(N(3))) << (*vars)[0].values[2].display_text();
}

TEST(ToolPakNumbers, BlanksSkippedOrRefused) {
    const Value values[] = {N(1), B, N(3)};
    // Skipping drops the blank altogether, so the result is shorter than the input and positions
    // no longer match.
    auto skipped = numbers_of(values, true);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(*skipped, (std::vector<double>{1, 3}));
    EXPECT_EQ(error_text(numbers_of(values, false)), "Input range contains non-numeric data.");
    // The flag covers blanks only. Text, booleans and errors are refused even when blanks may be
    // skipped.
    for (const Value& bad : {T("x"), Value::boolean(true), E(ErrorKind::NA)}) {
        const Value one[] = {bad};
        EXPECT_EQ(error_text(numbers_of(one, true)), "Input range contains non-numeric data.");
    }
}

TEST_F(ToolPakRanges, SeriesReaders) {
    load({{"A1", {N(1), N(2)}}, {"B1", {N(3), N(4)}}, {"D1", {N(7), N(8), N(9)}, true}});
    EXPECT_EQ(error_text(read_series(engine, Json{{"range", "A1:B2"}})),
              "Input range must be a single row or column.");
    // A single row is as good as a single column, and the range may come under `input` as well as
    // `range`.
    auto row = read_series(engine, Json{{"input", "D1:F1"}});
    ASSERT_TRUE(row);
    EXPECT_EQ(*row, (std::vector<double>{7, 8, 9}));
    // With labels the first cell is taken as a heading, so 7 is left out although it is a number.
    auto labelled = read_series(engine, Json{{"range", "D1:F1"}, {"labels", true}});
    ASSERT_TRUE(labelled);
    EXPECT_EQ(*labelled, (std::vector<double>{8, 9}));
    EXPECT_EQ(error_text(read_named_series(engine, Json{{"range1", "A1:B2"}}, "range1", "V")),
              "Input range must be a single row or column.");
}

TEST_F(ToolPakRanges, VariableSetLimitAndNames) {
    load({{"A1", {N(1), N(2)}}, {"B1", {N(3), B}}});
    // IW is column 257, one more than allowed. The range has only 771 cells, so it is the count of
    // variables that stops it and not the size of the range.
    EXPECT_EQ(error_text(read_variable_set(engine, Json{{"range", "A1:IW3"}})),
              std::string(kInvalid) + "too many variables (256 at most)");
    // B2 is blank, and this reader refuses blanks instead of skipping them.
    EXPECT_EQ(error_text(read_variable_set(engine, Json{{"range", "A1:B2"}})),
              "Input range contains non-numeric data.");
    auto vars = read_variable_set(engine, Json{{"range", "A1:A2"}});
    ASSERT_TRUE(vars);
    EXPECT_EQ((*vars)[0].name, "Column 1");
}

TEST_F(ToolPakRanges, TwoRanges) {
    load({{"A1", {N(1), B, N(3), N(4)}}, {"B1", {N(2), N(2), N(4), N(5)}}, {"C1", {N(1), T("x")}}});
    const Json p{{"range1", "A1:A4"}, {"range2", "B1:B4"}};
    EXPECT_EQ(error_text(read_two_ranges(engine, p, false)),
              "Input range contains non-numeric data.");
    // With blanks skipped, A1:A4 keeps 1, 3 and 4. Without labels the two sides get numbered
    // names.
    auto skipped = read_two_ranges(engine, p, true);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->first.numbers.size(), 3u);
    EXPECT_EQ(skipped->first.name, "Variable 1");
    EXPECT_EQ(skipped->second.name, "Variable 2");
    // A1:A2 has two cells, but only one number is left after the blank is skipped; the minimum
    // applies to the numbers and not to the cells.
    EXPECT_EQ(
        error_text(read_two_ranges(engine, Json{{"range1", "A1:A2"}, {"range2", "B1:B4"}}, true)),
        "Each input range needs at least two numbers.");
    // C1:C2 would also leave only one number, but the text in C2 is found first and decides the
    // message.
    EXPECT_EQ(
        error_text(read_two_ranges(engine, Json{{"range1", "C1:C2"}, {"range2", "B1:B4"}}, true)),
        "Input range contains non-numeric data.");
    EXPECT_EQ(error_text(read_two_ranges(engine, Json{{"range1", "A1:A4"}}, true)),
              std::string(kInvalid) + "missing `range2` (the input range)");
}

TEST(ToolPakStats, VarianceAndPearson) {
    // The sum of squares is divided by one less than the count, so a single value has no variance
    // and gives NaN.
    EXPECT_TRUE(std::isnan(sample_variance(std::vector<double>{5})));
    // The mean is 3 and the squares add up to 1 + 1 = 2, divided by 2 - 1.
    EXPECT_DOUBLE_EQ(sample_variance(std::vector<double>{2, 4}), 2);
    EXPECT_TRUE(pearson_value(std::vector<double>{1, 2, 3}, std::vector<double>{2, 4, 6}).eq(N(1)));
    // A constant series has no spread, so the coefficient would divide by zero. Two empty series
    // end the same way.
    EXPECT_TRUE(pearson_value(std::vector<double>{1, 1, 1}, std::vector<double>{2, 4, 6})
                    .eq(E(ErrorKind::Div0)));
    EXPECT_TRUE(pearson_value({}, {}).eq(E(ErrorKind::Div0)));
}

TEST(ToolPakStats, TotalOrderSortSmallAndLarge) {
    // Runs the same checks on a short and a long input, so that both sizes are held to the order
    // given by `total_less`.
    for (std::size_t n : {7u, 5000u}) {
        std::vector<double> x;
        for (std::size_t i = 0; i < n; ++i) {
            // Gives a fixed, scattered sequence between -504.5 and 503.5. The remainders repeat
            // after 1009 steps, so the long input contains many equal values.
            const double v = static_cast<double>((i * 7919) % 1009) - 504.5;
            x.push_back(i % 3 == 0 ? -v : v);
        }
        // Plants both zeros and a huge negative number. In the total order -0.0 comes before 0.0,
        // which an ordinary comparison can't tell.
        x[1] = -0.0;
        x[2] = 0.0;
        x[4] = -1e300;
        std::vector<double> want = x;
        std::ranges::sort(want, total_less);
        sort_total_order(x);
        ASSERT_EQ(x.size(), want.size());
        // Compares bit patterns, because `==` would accept 0.0 and -0.0 in the wrong order.
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(x[i]), std::bit_cast<std::uint64_t>(want[i]))
                << n << " at " << i;
    }
}

TEST(ToolPakCatalogue, CallsByName) {
    // An unknown function name gives an error value, not a crash or a failed call, so callers only
    // need to look at the value.
    EXPECT_TRUE(call_catalogue_function("NO.SUCH.FUNCTION", 1, 2).eq(E(ErrorKind::Name)));
    EXPECT_TRUE(call_catalogue_function("T.DIST.RT", std::numeric_limits<double>::infinity(), 3)
                    .eq(E(ErrorKind::Num)));
    // At zero the two tails together cover the whole distribution, so the probability is 1.
    const Value p = call_catalogue_function("T.DIST.2T", 0, 5);
    ASSERT_TRUE(p.is_number());
    EXPECT_DOUBLE_EQ(p.as_number(), 1.0);
    // A probability of 2 lies outside 0 to 1, so the function returns an error.
    EXPECT_TRUE(call_catalogue_function("F.INV.RT", 2, 1, 1).is_error());
}

TEST(ToolPakCatalogue, HostHasNoClockNoDiceAnd1900Dates) {
    // The time is fixed at 0 and the random number at 0.5, so calls made through this host give
    // the same result on every run.
    const Value now = call_catalogue_function("NOW", {});
    ASSERT_TRUE(now.is_number());
    EXPECT_EQ(now.as_number(), 0.0);
    const Value rand = call_catalogue_function("RAND", {});
    ASSERT_TRUE(rand.is_number());
    EXPECT_EQ(rand.as_number(), 0.5);
    // In the 1900 date system serial 1 is 1 January 1900, and that year takes 366 serials because
    // it counts a 29 February. Serial 367 is therefore 1 January 1901; counted from 1904 it would
    // fall in 1905.
    const Value year = call_catalogue_function("YEAR", std::vector<Value>{N(367)});
    ASSERT_TRUE(year.is_number());
    EXPECT_EQ(year.as_number(), 1901.0);
}

}  // namespace
}  // namespace calvix::engine::test
