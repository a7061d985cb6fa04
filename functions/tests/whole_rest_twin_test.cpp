// functions/tests/whole_rest_twin_test.cpp — the functions that read an
// array's rest themselves (a whole column's used block plus one repeated
// value) give what they give over the array written out element by
// element: a table of calls per family over small and whole-column arrays
// whose rest is a number among, above or below the stored ones, a tie, a
// blank, a text, a logical or an error.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "functions/tests/rest_twin.h"

namespace calvix::functions {
namespace {

using testing::rest_column;
using testing::twin_difference;

// Input columns from rest_inputs are crossed with tables of TwinCase, whose builders turn one
// column into a full argument list. expect_twins runs each pair through twin_difference and
// collects the differences in one string. The written-out call is the reference, so the tests
// check agreement between two forms and hold no expected results. Helpers such as beside, across
// and filter_beside derive further arguments from the same column, keeping its rest, so that the
// shapes line up. Whole columns are used just where a case asks for them.
struct RestInput {
    std::string label;
    Value value;
    bool whole = false;  // a whole column
};

Value num(double x) {
    return Value::number(x);
}

// The stored block {3;1;2;1;blank;"t"} (texts and blanks among the numbers
// where `plain`, else {3;1;2;1}) under every kind of rest, short (9 rows)
// and a whole column.
std::vector<RestInput> rest_inputs(bool plain) {
    // The 1 is stored twice, so there is a tie even before the rest adds one.
    const std::vector<Value> stored =
        plain ? std::vector<Value>{num(3), num(1), num(2), num(1)}
              : std::vector<Value>{num(3), num(1),  num(2),
                                   num(1), Value(), Value::text_from_str("t")};
    struct Rest {
        const char* label;
        Value rest;
        bool whole_too;
    };
    // 0 and -1 lie below the stored numbers, 2 equals one of them and 7 lies above them all. Only
    // 0 and blank are also built as whole columns, which makes ten inputs in all.
    const Rest rests[] = {
        {"0", num(0), true},
        {"2", num(2), false},
        {"-1", num(-1), false},
        {"7", num(7), false},
        {"blank", Value(), true},
        {"text", Value::text_from_str("x"), false},
        {"TRUE", Value::boolean(true), false},
        {"#DIV/0!", Value::error(ErrorKind::Div0), false},
    };
    std::vector<RestInput> out;
    for (const Rest& r : rests) {
        // The height counts stored and rest rows together: six stored values leave three rows of
        // rest, the four plain ones leave five.
        out.push_back({std::string("short rest ") + r.label, rest_column(stored, 9, r.rest)});
        if (r.whole_too)
            out.push_back({std::string("whole rest ") + r.label,
                           rest_column(stored, 1'048'576, r.rest), true});
    }
    return out;
}

using Build = std::function<std::vector<FunctionArg>(const Value&)>;

// The arguments are a builder and not a finished list, because they are made anew from each input
// column.
struct TwinCase {
    const char* function;
    Build args;
    // Over whole columns too: written out, each call costs a million
    // elements, so a few cases a family take them.
    bool whole = false;
};

// Every case over every input agrees with the written-out call.
void expect_twins(const std::vector<TwinCase>& cases, bool plain = false) {
    // Differences are gathered and checked once at the end, so one failure reports all the pairs
    // that disagree and not just the first.
    std::string differ;
    for (const RestInput& input : rest_inputs(plain))
        for (const TwinCase& c : cases)
            if (c.whole || !input.whole)
                differ += twin_difference(c.function, c.args(input.value), input.label);
    EXPECT_TRUE(differ.empty()) << differ;
}

Build alone() {
    return [](const Value& a) { return std::vector<FunctionArg>{{a, false}}; };
}
Build with_after(Value extra) {
    // The extra value is captured by copy, as the builder runs later in expect_twins, when this
    // function's parameter no longer exists. The loops below capture their variables by copy for
    // the same reason.
    return [extra](const Value& a) { return std::vector<FunctionArg>{{a, false}, {extra, false}}; };
}

TEST(ArrayRestTwins, Extremes) {
    // Neither extra number can win: -5 is below every number in the inputs and 10 is above them. A
    // numeric result must still come from the column although another argument follows it.
    expect_twins({
        {"MAX", alone(), true},
        {"MIN", alone(), true},
        {"MAXA", alone()},
        {"MINA", alone()},
        {"MAX", with_after(num(-5))},
        {"MIN", with_after(num(10))},
    });
}

// The column beside `keys` (a rest_inputs column): its stored elements 101,
// 102, … and the same rest, side by side with it; across when `row`.
Value beside(const Value& keys, bool row) {
    const Array& k = keys.as_array();
    std::vector<Value> data;
    // Here rows counts the stored rows alone; those covered by the rest are in more_rows. The loop
    // therefore does as little work for a whole column as for a short one.
    for (std::size_t r = 0; r < k.rows; ++r) {
        data.push_back(k.data[r]);
        // Each stored row gets its own partner, so a lookup's result tells which row was hit: the
        // first 1 gives 102 and the second 104.
        data.push_back(num(101 + double(r)));
    }
    Array table = *Array::from_vec(k.rows, 2, std::move(data));
    if (row) table = table.transpose();
    // Transposing turns the column's further rows into further columns, so the count moves to the
    // other parameter. The rest fills both key and partner, so a hit in the rest returns the rest
    // itself.
    return with_rest(Value::from_array(std::move(table)), row ? 0 : k.more_rows,
                     row ? k.more_rows : 0, k.rest());
}

// The column as a row.
Value across(const Value& keys) {
    const Array& k = keys.as_array();
    // Only the stored elements are laid out as a row; the rest then extends it to the right
    // instead of downwards.
    return with_rest(Value::from_array(Array::row_of(k.data)), 0, k.more_rows, k.rest());
}

std::vector<FunctionArg> plain(std::vector<Value> values) {
    std::vector<FunctionArg> args;
    for (Value& v : values) args.push_back({std::move(v), false});
    return args;
}

const Value kWanted[] = {num(1),
                         num(2),
                         num(0),
                         num(7),
                         num(-1),
                         num(2.5),
                         Value::text_from_str("x"),
                         Value::text_from_str("?"),
                         Value::boolean(true)};

TEST(ArrayRestTwins, Matches) {
    std::vector<TwinCase> cases;
    for (const Value& v : kWanted) {
        // On the whole columns, 2 is found in the stored block, while 0 is found only in the rest,
        // or not at all when the rest is blank.
        const bool whole = v.is_number() && (v.as_number() == 0 || v.as_number() == 2);
        // Types 1 and -1 expect sorted data, which the block 3, 1, 2, 1 is not. Both forms must
        // agree even then.
        for (double type : {0.0, 1.0, -1.0})
            cases.push_back({"MATCH",
                             [v, type](const Value& a) {
                                 return plain({v, a, num(type)});
                             },
                             whole});
        cases.push_back({"MATCH", [v](const Value& a) { return plain({v, across(a), num(0)}); }});
        // All sixteen pairs of modes run on the short inputs. Whole columns take only exact
        // matching, with search modes 1, -1 and -2.
        for (double match_mode : {0.0, -1.0, 1.0, 2.0})
            for (double search_mode : {1.0, -1.0, 2.0, -2.0})
                cases.push_back({"XMATCH",
                                 [v, match_mode, search_mode](const Value& a) {
                                     return plain({v, a, num(match_mode), num(search_mode)});
                                 },
                                 whole && match_mode == 0 && search_mode != 2});
        cases.push_back({"XMATCH", [v](const Value& a) {
                             return plain({v, across(a), num(0), num(-1)});
                         }});
    }
    expect_twins(cases);
}

TEST(ArrayRestTwins, Lookups) {
    std::vector<TwinCase> cases;
    for (const Value& v : kWanted) {
        const bool whole = v.is_number() && (v.as_number() == 0 || v.as_number() == 2);
        for (bool sorted : {false, true}) {
            cases.push_back(
                {"VLOOKUP",
                 [v, sorted](const Value& a) {
                     return plain({v, beside(a, false), num(2), Value::boolean(sorted)});
                 },
                 whole});
            cases.push_back({"HLOOKUP", [v, sorted](const Value& a) {
                                 return plain({v, beside(a, true), num(2), Value::boolean(sorted)});
                             }});
        }
        // The table has two columns, so asking for the third tests that both forms fail alike.
        cases.push_back({"VLOOKUP", [v](const Value& a) {
                             return plain({v, beside(a, false), num(3), Value::boolean(false)});
                         }});
        // Over whole columns only the backward search runs: it starts in the rest and must get
        // past it to reach a stored key.
        for (double match_mode : {0.0, -1.0, 1.0})
            for (double search_mode : {1.0, -1.0, 2.0})
                cases.push_back({"XLOOKUP",
                                 [v, match_mode, search_mode](const Value& a) {
                                     return plain({v, a, beside(a, false),
                                                   Value::text_from_str("none"), num(match_mode),
                                                   num(search_mode)});
                                 },
                                 whole && match_mode == 0 && search_mode == -1});
        cases.push_back({"XLOOKUP", [v](const Value& a) {
                             return plain({v, across(a), beside(a, true)});
                         }});
        // A return array of another height.
        cases.push_back({"XLOOKUP", [v](const Value& a) {
                             return plain({v, a, Value::from_array(Array::column_of({num(1)}))});
                         }});
    }
    expect_twins(cases);
}

TEST(ArrayRestTwins, OrderStatistics) {
    std::vector<TwinCase> cases = {
        {"MEDIAN", alone(), true},    {"MEDIAN", with_after(num(100))},
        {"MODE.SNGL", alone(), true}, {"MODE", alone()},
        {"MODE.MULT", alone()},       {"MODE.SNGL", with_after(num(3))},
    };
    // Places at the ends, inside the rest's run and past the whole.
    for (double k : {1.0, 2.0, 3.0, 5.0, 8.0, 9.0, 10.0, 1'048'576.0, 0.0}) {
        // With the mixed block and a numeric rest, a short input holds seven numbers, four stored
        // and three from the rest, so place 8 is already past the end. The plain block makes it
        // nine, with 10 past the end. Place 1,048,576 is the last one of a plain whole column
        // whose rest is 0.
        cases.push_back({"LARGE", with_after(num(k)), k == 1'048'576.0});
        cases.push_back({"SMALL", with_after(num(k))});
    }
    for (double k : {0.0, 0.1, 0.25, 0.5, 0.9, 0.999999, 1.0}) {
        // In a plain whole column with rest 0, the zero-based position is 1,048,575 * 0.999999,
        // about 1,048,573.95. The sorted numbers there go from 1 to 2, so the result, about 1.95,
        // is interpolated among stored values just above the long run of zeros.
        cases.push_back({"PERCENTILE.INC", with_after(num(k)), k == 0.999999});
        cases.push_back({"PERCENTILE.EXC", with_after(num(k))});
        cases.push_back({"PERCENTILE", with_after(num(k))});
    }
    for (double q : {0.0, 1.0, 2.0, 3.0, 4.0}) {
        cases.push_back({"QUARTILE.INC", with_after(num(q))});
        cases.push_back({"QUARTILE.EXC", with_after(num(q))});
        cases.push_back({"QUARTILE", with_after(num(q))});
    }
    // 4 occurs in no input, so it covers ranking a number that is absent.
    for (double x : {0.0, 1.0, 2.0, 3.0, 7.0, -1.0, 4.0}) {
        for (double order : {0.0, 1.0}) {
            const auto rank_of = [x, order](const Value& a) {
                return plain({num(x), a, num(order)});
            };
            cases.push_back({"RANK.EQ", rank_of, x == 0.0 && order == 0.0});
            cases.push_back({"RANK.AVG", rank_of});
            cases.push_back({"RANK", rank_of});
        }
    }
    // The bins 0 and 2 equal rests, which tests a whole run sitting on a bin's edge, and a rest of
    // 7 falls beyond the last bin. Below, the single bin -3 lies under every number, and one call
    // passes the column as the bins.
    const Value bins = Value::from_array(Array::column_of({num(0), num(1.5), num(2), num(5)}));
    cases.push_back({"FREQUENCY", with_after(bins), true});
    cases.push_back({"FREQUENCY", with_after(Value::from_array(Array::column_of({num(-3)})))});
    cases.push_back({"FREQUENCY", [](const Value& a) { return plain({num(2), a}); }});
    cases.push_back({"FREQUENCY", [](const Value& a) {
                         return plain({a, Value::text_from_str("x")});
                     }});
    expect_twins(cases);
    // Numbers only, so that a rest among them makes ties and runs.
    expect_twins(cases, true);
}

// A filter as tall as `keys`: its stored rows alternate, its rest `rest`.
Value filter_beside(const Value& keys, bool rest) {
    const Array& k = keys.as_array();
    std::vector<Value> stored;
    // Rows 0, 2 and 4 are kept. This drops both stored 1s, so their group disappears entirely.
    for (std::size_t r = 0; r < k.rows; ++r) stored.push_back(Value::boolean(r % 2 == 0));
    return rest_column(std::move(stored), k.full_rows(), Value::boolean(rest));
}

TEST(ArrayRestTwins, Groupings) {
    std::vector<TwinCase> cases;
    for (double function : {9.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 12.0}) {
        // The other function numbers run on short inputs only, to bound the cost.
        const bool whole = function == 9.0;
        cases.push_back({"GROUPBY",
                         [function](const Value& a) {
                             return plain({a, beside(a, false), num(function)});
                         },
                         whole});
        cases.push_back({"PIVOTBY",
                         [function](const Value& a) {
                             return plain({a, beside(a, false), a, num(function)});
                         },
                         whole});
    }
    // Headers, totals, sorting by keys and by values, a filter that keeps
    // or drops the rest.
    for (double sort : {1.0, -1.0, 2.0, -3.0}) {
        // There is one key column and two value columns, so sort 1 and -1 order by the key, while
        // 2 and -3 name the value columns; the sign gives the direction.
        for (double total : {0.0, 1.0, -1.0})
            cases.push_back({"GROUPBY", [sort, total](const Value& a) {
                                 return plain({a, beside(a, false), Value::text_from_str("SUM"),
                                               num(0), num(total), num(sort)});
                             }});
    }
    for (bool keep : {false, true}) {
        cases.push_back(
            {"GROUPBY", [keep](const Value& a) {
                 return plain({a, a, num(9), num(0), num(1), num(1), filter_beside(a, keep)});
             }});
        cases.push_back({"PIVOTBY", [keep](const Value& a) {
                             return plain({a, a, a, num(2), num(0), num(1), num(1), num(1), num(1),
                                           filter_beside(a, keep)});
                         }});
    }
    // Two key columns: distinct partners keep the stored rows in separate groups, while the rest
    // rows, equal in both columns, fall into one.
    cases.push_back({"GROUPBY", [](const Value& a) {
                         return plain({beside(a, false), a, num(3), num(3)});
                     }});
    // Shapes that do not line up.
    cases.push_back(
        {"GROUPBY", [](const Value& a) {
             return plain({a, Value::from_array(Array::column_of({num(1), num(2)})), num(9)});
         }});
    expect_twins(cases);
    expect_twins(cases, true);
}

}  // namespace
}  // namespace calvix::functions
