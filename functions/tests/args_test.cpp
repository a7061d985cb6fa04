// functions/tests/args_test.cpp — the argument readers and collectors: absent
// arguments, empty places and blank cells, the first-element rule and how the
// plain and "A" collectors count.
#include "functions/args.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;
using Numbers = std::vector<double>;

// Either a number or an error kind, comparable in one table.
struct Read {
    // Says which of the other two members counts; the unused one holds a filler that expect_read
    // does not compare.
    bool ok;
    double number;
    ErrorKind error;
};
Read ok(double x) {
    return {true, x, ErrorKind::Null};
}
Read fail(ErrorKind e) {
    return {false, 0, e};
}

// The cast to double lets the number, integer and boolean readers share one kind of table, with
// true read as 1 and false as 0.
template <typename T>
Read as_read(const calvix::Expected<T, ErrorKind>& r) {
    return r ? ok(static_cast<double>(*r)) : fail(r.error());
}

// The ASSERT returns from this helper only, so a failed case does not keep the caller's loop from
// trying the next ones. It also guards the comparison below: past it, both sides hold the same
// kind of result.
void expect_read(const Read& got, const Read& want) {
    ASSERT_EQ(got.ok, want.ok);
    if (want.ok) {
        EXPECT_EQ(got.number, want.number);
    } else {
        EXPECT_EQ(got.error, want.error);
    }
}

TEST(ArgNumber, ValuesRead) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Value value;
        Read expected;
    };
    // The literal with Unicode spaces is split before the 7 because a hex escape takes every hex
    // digit that follows, and would swallow it. The date reads as 2 since 1900-01-01 is day 1. An
    // array is followed down to its first element, through nested arrays too, and one without
    // elements reads as 0, just like an empty value.
    const Case cases[] = {
        {"number", num(-2.5), ok(-2.5)},
        {"empty", Value(), ok(0)},
        {"text between spaces", txt("  42 "), ok(42)},
        {"text with Unicode spaces",
         txt("\xC2\xA0"
             "7\xE2\x80\x83"),
         ok(7)},
        {"percent text", txt("50%"), ok(0.5)},
        {"thousands separators", txt("1,234"), ok(1234)},
        {"date text in the 1900 system", txt("1900-01-02"), ok(2)},
        {"letters", txt("abc"), fail(ErrorKind::Value)},
        {"empty text", txt(""), fail(ErrorKind::Value)},
        {"TRUE", boolean(true), ok(1)},
        {"FALSE", boolean(false), ok(0)},
        {"error", err(ErrorKind::NA), fail(ErrorKind::NA)},
        {"array reads its first element", arr(1, 2, {num(5), num(6)}), ok(5)},
        {"nested array", arr(1, 2, {arr(1, 1, {txt("3")}), num(6)}), ok(3)},
        {"array without elements", Value::from_array(Array{}), ok(0)},
        {"array starting with an error", arr(1, 2, {err(ErrorKind::Div0), num(1)}),
         fail(ErrorKind::Div0)},
        {"infinity passes", num(inf), ok(inf)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<FunctionArg> args{written(c.value)};
        expect_read(as_read(arg_number(args, 0)), c.expected);
        // The default of 99 is expected nowhere in the table, so this shows that an argument that
        // is present, even an empty one, does not fall back to it.
        expect_read(as_read(arg_number_or(args, 0, 99)), c.expected);
    }
}

TEST(ArgNumber, AbsentEmptyPlaceAndBlankCell) {
    // A call written F(a, b, , d): its third position is an empty place.
    const std::vector<FunctionArg> args{written(num(1)), written(num(2)), written(Value()),
                                        written(num(4))};
    // Position 2 exists but is empty, so it reads as 0 and the default of 1 is not used. Position
    // 4 lies past the end and does take the default; without one, it is #VALUE!.
    expect_read(as_read(arg_number_or(args, 2, 1)), ok(0));
    expect_read(as_read(arg_number_or(args, 4, 1)), ok(1));
    expect_read(as_read(arg_number(args, 4)), fail(ErrorKind::Value));
    // Only two arguments written: the third is absent.
    const std::vector<FunctionArg> two{written(num(1)), written(num(2))};
    expect_read(as_read(arg_number_or(two, 2, 1)), ok(1));

    const std::vector<FunctionArg> blank{cells(Value())};
    // arg_omitted answers true both for the empty place and for the position past the end,
    // although arg_number_or tells the two apart.
    EXPECT_TRUE(arg_omitted(args, 2));
    EXPECT_TRUE(arg_omitted(args, 4));
    EXPECT_FALSE(arg_omitted(args, 1));
    EXPECT_FALSE(arg_omitted(blank, 0));  // a blank cell is never omitted
    expect_read(as_read(arg_number_or(blank, 0, 1)), ok(0));
}

TEST(ArgInt, TruncatesAndRefusesWhatIsNotWhole) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Value value;
        Read expected;
    };
    // Truncation goes towards zero, so -2.7 gives -2 and not -3. The limit is 2^53 in either
    // direction, with the limit itself allowed. Doubles are two apart above it, which makes
    // 9007199254740994 the first value that can be refused. NaN and infinity are #NUM!, while text
    // that is no number stays #VALUE!.
    const Case cases[] = {
        {num(-2.7), ok(-2)},
        {num(2.7), ok(2)},
        {num(9007199254740992.0), ok(9007199254740992.0)},
        {num(-9007199254740992.0), ok(-9007199254740992.0)},
        {num(9007199254740994.0), fail(ErrorKind::Num)},
        {num(nan), fail(ErrorKind::Num)},
        {num(-std::numeric_limits<double>::infinity()), fail(ErrorKind::Num)},
        {txt(" 3.9 "), ok(3)},
        {txt("x"), fail(ErrorKind::Value)},
        {err(ErrorKind::Ref), fail(ErrorKind::Ref)},
        {Value(), ok(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.display_text());
        // The temporary vector lives until the end of the full expression, by which time as_read
        // has copied the result into a Read.
        expect_read(as_read(arg_int(std::vector{written(c.value)}, 0)), c.expected);
    }
    expect_read(as_read(arg_int({}, 0)), fail(ErrorKind::Value));
}

TEST(ArgBool, ValuesRead) {
    struct Case {
        Value value;
        Read expected;
    };
    // Any case of the words is accepted, but spaces around them are not, unlike in text read as a
    // number. Numbers are true unless zero, so -3 reads as true.
    const Case cases[] = {
        {Value(), ok(0)},
        {num(0), ok(0)},
        {num(-3), ok(1)},
        {boolean(true), ok(1)},
        {txt("true"), ok(1)},
        {txt("False"), ok(0)},
        {txt(" TRUE"), fail(ErrorKind::Value)},
        {txt("yes"), fail(ErrorKind::Value)},
        {err(ErrorKind::Num), fail(ErrorKind::Num)},
        {arr(1, 2, {boolean(true), num(0)}), ok(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.display_text());
        expect_read(as_read(arg_bool(std::vector{written(c.value)}, 0)), c.expected);
        // The default is true, so the rows that expect 0 would fail if it replaced an empty value
        // or a FALSE.
        expect_read(as_read(arg_bool_or(std::vector{written(c.value)}, 0, true)), c.expected);
    }
    expect_read(as_read(arg_bool({}, 0)), fail(ErrorKind::Value));
    expect_read(as_read(arg_bool_or({}, 0, true)), ok(1));
    expect_read(as_read(arg_bool_or({}, 0, false)), ok(0));
}

TEST(ArgText, ValuesRead) {
    struct Case {
        Value value;
        std::string expected;  // "!" + literal: the error
    };
    // Text keeps its spaces, and an empty value becomes an empty string, not an error.
    const Case cases[] = {
        {txt("  a b "), "  a b "},     {boolean(true), "TRUE"},
        {boolean(false), "FALSE"},     {num(0.5), "0.5"},
        {num(1e21), "1E+21"},          {Value(), ""},
        {err(ErrorKind::NA), "!#N/A"}, {arr(2, 1, {txt("x"), txt("y")}), "x"},
    };
    for (const Case& c : cases) {
        calvix::Expected<std::string, ErrorKind> r = arg_text(std::vector{written(c.value)}, 0);
        // The "!" keeps an error apart from a text that happens to spell the same literal.
        EXPECT_EQ(r ? *r : "!" + std::string(error_literal(r.error())), c.expected);
    }
    EXPECT_FALSE(arg_text({}, 0).has_value());
    EXPECT_EQ(arg_text({}, 0).error(), ErrorKind::Value);
}

// The collectors give either a list of numbers or the error that stopped them.
struct Collected {
    // The defaulted comparison covers both members, including the order of the numbers. When error
    // is set the list is empty, as collected() and stopped() both build it that way.
    Numbers numbers;
    std::optional<ErrorKind> error;
    bool operator==(const Collected&) const = default;
};
Collected collected(const calvix::Expected<Numbers, ErrorKind>& r) {
    return r ? Collected{*r, std::nullopt} : Collected{{}, r.error()};
}
Collected numbers(Numbers n) {
    return {std::move(n), std::nullopt};
}
Collected stopped(ErrorKind e) {
    return {{}, e};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Collected. Without it a failed comparison could not show the numbers in readable form.
void PrintTo(const Collected& c, std::ostream* os) {
    if (c.error) {
        *os << error_literal(*c.error);
        return;
    }
    for (double x : c.numbers) *os << x << " ";
}

TEST(Collectors, PlainAndACounting) {
    struct Case {
        const char* what;
        std::vector<FunctionArg> args;
        // What collect_numbers and collect_numbers_a are expected to give for the same arguments.
        Collected plain, a;
    };
    const Value range = arr(1, 4, {num(3), txt("4"), boolean(false), Value()});
    // In the first case the written "2" and TRUE count as 2 and 1 for both collectors. From the
    // range, the plain one takes only the 3, while the "A" one adds 0 for the text "4" and 0 for
    // FALSE; both skip the blank. Text in a range is thus never read as a number, and what decides
    // is being an array or a cell, since an array constant behaves like a range. Only written text
    // that is no number stops with #VALUE!.
    const Case cases[] = {
        {"written values and a range",
         {written(num(1)), written(txt("2")), written(boolean(true)), cells(range)},
         numbers({1, 2, 1, 3}),
         numbers({1, 2, 1, 3, 0, 0})},
        {"a range of a number, text, TRUE and a blank",
         {cells(arr(1, 4, {num(3), txt("4"), boolean(true), Value()}))},
         numbers({3}),
         numbers({3, 0, 1})},
        {"scalars read from cells",
         {cells(txt("5")), cells(boolean(true)), cells(Value()), cells(num(2))},
         numbers({2}),
         numbers({0, 1, 2})},
        {"an array constant counts like a range",
         {written(arr(1, 3, {num(1), txt("x"), boolean(true)}))},
         numbers({1}),
         numbers({1, 0, 1})},
        {"a written text of letters",
         {written(num(1)), written(txt("abc"))},
         stopped(ErrorKind::Value),
         stopped(ErrorKind::Value)},
        {"the first error stops",
         {written(num(1)), cells(arr(1, 2, {err(ErrorKind::Div0), num(2)})),
          written(err(ErrorKind::NA))},
         stopped(ErrorKind::Div0),
         stopped(ErrorKind::Div0)},
        {"a written error",
         {written(err(ErrorKind::Ref)), written(txt("x"))},
         stopped(ErrorKind::Ref),
         stopped(ErrorKind::Ref)},
        {"nested arrays and empty elements are skipped",
         {written(arr(1, 3, {arr(1, 1, {num(9)}), Value(), num(4)}))},
         numbers({4}),
         numbers({4})},
        {"empty written places are skipped",
         {written(Value()), written(num(7))},
         numbers({7}),
         numbers({7})},
        {"nothing", {}, numbers({}), numbers({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(collected(collect_numbers(c.args)), c.plain);
        EXPECT_EQ(collected(collect_numbers_a(c.args)), c.a);
    }
}

TEST(Collectors, ValueNumbers) {
    struct Case {
        Value value;
        Collected expected;
    };
    // A lone value follows the rules of a written argument: text is parsed and TRUE is 1. Inside
    // an array text and booleans are skipped, so the 2 by 2 case leaves 1 and 4. Of two errors,
    // the first in order is reported.
    const Case cases[] = {
        {Value(), numbers({})},
        {num(4), numbers({4})},
        {txt(" 1.5 "), numbers({1.5})},
        {txt("z"), stopped(ErrorKind::Value)},
        {boolean(true), numbers({1})},
        {err(ErrorKind::Num), stopped(ErrorKind::Num)},
        {arr(2, 2, {num(1), txt("2"), boolean(true), num(4)}), numbers({1, 4})},
        {arr(1, 3, {num(1), err(ErrorKind::NA), err(ErrorKind::Div0)}), stopped(ErrorKind::NA)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.display_text());
        EXPECT_EQ(collected(value_numbers(c.value)), c.expected);
    }
}

TEST(FlattenArgs, ArraysGiveTheirElementsAsTheyAre) {
    const Value nested = arr(1, 1, {num(9)});
    const std::vector<FunctionArg> args{
        written(num(1)), cells(arr(2, 2, {txt("a"), Value(), err(ErrorKind::NA), nested})),
        written(Value())};
    const std::vector<Value> flat = flatten_args(args);
    // One scalar, four array elements and one empty argument make six. Blanks keep their places
    // and the error is passed along as an element without stopping the walk.
    ASSERT_EQ(flat.size(), 6u);
    EXPECT_TRUE(flat[0].eq(num(1)));
    EXPECT_TRUE(flat[1].eq(txt("a")));
    EXPECT_TRUE(flat[2].is_empty());
    EXPECT_TRUE(flat[3].eq(err(ErrorKind::NA)));
    // Only one level is opened: the nested array arrives as a single element that shares its
    // storage with the original.
    EXPECT_TRUE(flat[4].same_storage(nested));
    EXPECT_TRUE(flat[5].is_empty());
}

TEST(ValueAsArray, LendsArraysAndWrapsScalars) {
    const Value a = arr(2, 1, {num(1), num(2)});
    const ArrayView lent = value_as_array(a);
    // Equal addresses show that the array is lent and not copied, so the value has to outlive the
    // view.
    EXPECT_EQ(&lent.array(), &a.as_array());
    EXPECT_EQ(lent.rows(), 2u);

    // The text is a temporary that is gone after this statement. The view must therefore keep the
    // wrapped element itself for the reads below.
    const ArrayView wrapped = value_as_array(txt("x"));
    EXPECT_EQ(wrapped.rows(), 1u);
    EXPECT_EQ(wrapped.cols(), 1u);
    EXPECT_TRUE(wrapped.at(0, 0).eq(txt("x")));
}

}  // namespace
}  // namespace calvix::functions
