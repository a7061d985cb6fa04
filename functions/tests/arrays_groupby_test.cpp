// functions/tests/arrays_groupby_test.cpp — GROUPBY and PIVOTBY: grouping by
// key text, the aggregations and their empty and error cells, header modes,
// totals, sort numbers, the filter, callables, the layout of the two-way
// table, and the order in which argument failures surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/arrays/groupby_aggregate.h"
#include "functions/tests/arrays_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

FunctionArg keys_bab() {
    return col({txt("b"), txt("a"), txt("B")});
}

TEST(GroupBy, GroupsByKeyTextAndSorts) {
    const FunctionArg values = col({num(1), num(2), num(3)});
    // Sums a 2, b 4: the same order by key and by value; {1;5;3} gives
    // a 5, b 4, which the two disagree on.
    const FunctionArg other = col({num(1), num(5), num(3)});
    expect_calls({
        {"GROUPBY", {keys_bab(), values, t("SUM")}, "{\"a\",2;\"b\",4;\"Total\",6}"},
        {"GROUPBY",
         {keys_bab(), values, t("SUM"), omitted(), omitted(), n(-1)},
         "{\"b\",4;\"a\",2;\"Total\",6}"},
        {"GROUPBY",
         {keys_bab(), other, t("SUM"), omitted(), omitted(), n(2)},
         "{\"b\",4;\"a\",5;\"Total\",9}"},
        {"GROUPBY",
         {keys_bab(), other, t("SUM"), omitted(), omitted(), n(-2)},
         "{\"a\",5;\"b\",4;\"Total\",9}"},
        // Beyond the last output column the key order stays; 0 sorts by keys.
        {"GROUPBY",
         {keys_bab(), other, t("SUM"), omitted(), omitted(), n(3)},
         "{\"a\",5;\"b\",4;\"Total\",9}"},
        {"GROUPBY",
         {keys_bab(), other, t("SUM"), omitted(), omitted(), n(0)},
         "{\"a\",5;\"b\",4;\"Total\",9}"},
        // Blank keys sort last in either direction; numbers before texts.
        {"GROUPBY",
         {col({blank(), num(2), txt("x"), num(10)}), col({num(1), num(2), num(3), num(4)}),
          t("SUM"), omitted(), omitted(), n(-1)},
         "{\"x\",3;10,4;2,2;<empty>,1;\"Total\",10}"},
    });
}

TEST(GroupBy, SeveralKeyAndValueColumns) {
    // Keys (region, kind), values (amount, count).
    const FunctionArg keys = table(
        4, 2, {txt("n"), txt("y"), txt("s"), txt("x"), txt("n"), txt("x"), txt("n"), txt("y")});
    const FunctionArg values =
        table(4, 2, {num(1), num(10), num(2), num(20), num(3), num(30), num(4), num(40)});
    expect_calls({
        {"GROUPBY",
         {keys, values, t("SUM")},
         "{\"n\",\"x\",3,30;\"n\",\"y\",5,50;\"s\",\"x\",2,20;\"Total\",<empty>,10,100}"},
        // Sort by the second key descending, ties by all keys ascending.
        {"GROUPBY",
         {keys, values, t("SUM"), omitted(), omitted(), n(-2)},
         "{\"n\",\"y\",5,50;\"n\",\"x\",3,30;\"s\",\"x\",2,20;\"Total\",<empty>,10,100}"},
        // Sort by the fourth output column (the second value column).
        {"GROUPBY",
         {keys, values, t("SUM"), omitted(), omitted(), n(4)},
         "{\"s\",\"x\",2,20;\"n\",\"x\",3,30;\"n\",\"y\",5,50;\"Total\",<empty>,10,100}"},
    });
}

TEST(GroupBy, FunctionNamesAndNumbers) {
    const FunctionArg keys = col({txt("k"), txt("k"), txt("k")});
    const FunctionArg values = col({num(1), num(4), num(10)});
    struct Case {
        FunctionArg function;
        const char* expected;
    };
    const std::string sum = "{\"k\",15;\"Total\",15}";
    const std::string median = "{\"k\",4;\"Total\",4}";
    const Case cases[] = {
        {n(9), sum.c_str()},        {n(109), sum.c_str()},
        {t("sum"), sum.c_str()},    {t("_xlfn.sum"), sum.c_str()},
        {t("SUM"), sum.c_str()},    {n(9.9), sum.c_str()},
        {n(12), median.c_str()},    {t("Median"), median.c_str()},
        {n(112), "#VALUE!"},        {n(0), "#VALUE!"},
        {n(13), "#VALUE!"},         {t("TOTAL"), "#VALUE!"},
        {t("_xlfn."), "#VALUE!"},   {t("_XLFN._XLFN.SUM"), "#VALUE!"},
        {b(true), "#VALUE!"},       {omitted(), "#VALUE!"},
        {e(ErrorKind::NA), "#N/A"}, {row({txt("MAX"), txt("MIN")}), "{\"k\",10;\"Total\",10}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.function.value));
        EXPECT_EQ(show(call_named("GROUPBY", {keys, values, c.function})), c.expected);
    }
}

TEST(GroupBy, EachAggregation) {
    // Group p: 2, 4, 'x', TRUE, blank; group q: 'y' only; group r: 3 and #N/A.
    const FunctionArg keys =
        col({txt("p"), txt("p"), txt("p"), txt("q"), txt("p"), txt("r"), txt("r"), txt("p")});
    const FunctionArg values = col(
        {num(2), num(4), txt("x"), txt("y"), boolean(true), num(3), err(ErrorKind::NA), blank()});
    struct Case {
        const char* function;
        const char* expected;
    };
    const Case cases[] = {
        {"SUM", "{\"p\",6;\"q\",0;\"r\",#N/A;\"Total\",#N/A}"},
        {"COUNT", "{\"p\",2;\"q\",0;\"r\",1;\"Total\",3}"},
        {"COUNTA", "{\"p\",4;\"q\",1;\"r\",2;\"Total\",7}"},
        {"AVERAGE", "{\"p\",3;\"q\",#DIV/0!;\"r\",#N/A;\"Total\",#N/A}"},
        {"MAX", "{\"p\",4;\"q\",0;\"r\",#N/A;\"Total\",#N/A}"},
        {"MIN", "{\"p\",2;\"q\",0;\"r\",#N/A;\"Total\",#N/A}"},
        {"PRODUCT", "{\"p\",8;\"q\",0;\"r\",#N/A;\"Total\",#N/A}"},
        {"MEDIAN", "{\"p\",3;\"q\",#NUM!;\"r\",#N/A;\"Total\",#N/A}"},
        {"VAR.S", "{\"p\",2;\"q\",#DIV/0!;\"r\",#N/A;\"Total\",#N/A}"},
        {"VAR.P", "{\"p\",1;\"q\",#DIV/0!;\"r\",#N/A;\"Total\",#N/A}"},
        {"STDEV", "{\"p\",1.4142135623731;\"q\",#DIV/0!;\"r\",#N/A;\"Total\",#N/A}"},
        {"STDEVP", "{\"p\",1;\"q\",#DIV/0!;\"r\",#N/A;\"Total\",#N/A}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(show(call_named("GROUPBY", {keys, values, t(c.function)})), c.expected);
    }
    // One number: the sample variance has no spread to measure.
    EXPECT_EQ(show(call_named("GROUPBY", {col({txt("k")}), col({num(5)}), t("VAR")})),
              "{\"k\",#DIV/0!;\"Total\",#DIV/0!}");
    // A product beyond the doubles is #NUM!, not infinity.
    EXPECT_EQ(show(call_named("GROUPBY", {col({txt("k"), txt("k")}), col({num(1e200), num(1e200)}),
                                          t("PRODUCT"), omitted(), n(0)})),
              "{\"k\",#NUM!}");
}

TEST(GroupBy, HeaderModes) {
    // The first row is all text and the second is not: a header row.
    const FunctionArg keys = col({txt("Name"), txt("b"), txt("a"), txt("b")});
    const FunctionArg values = col({txt("Amount"), num(1), num(2), num(3)});
    expect_calls({
        {"GROUPBY", {keys, values, t("SUM")}, "{\"Name\",\"Amount\";\"a\",2;\"b\",4;\"Total\",6}"},
        {"GROUPBY",
         {keys, values, t("SUM"), n(3)},
         "{\"Name\",\"Amount\";\"a\",2;\"b\",4;\"Total\",6}"},
        {"GROUPBY", {keys, values, t("SUM"), n(1)}, "{\"a\",2;\"b\",4;\"Total\",6}"},
        // Mode 0: the first row is a record; Sum passes its text over.
        {"GROUPBY", {keys, values, t("SUM"), n(0)}, "{\"a\",2;\"b\",4;\"Name\",0;\"Total\",6}"},
        {"GROUPBY",
         {keys, values, t("SUM"), n(2)},
         "{\"Field 1\",\"Value 1\";\"a\",2;\"b\",4;\"Name\",0;\"Total\",6}"},
        {"GROUPBY", {keys, values, t("SUM"), n(4)}, "#VALUE!"},
        {"GROUPBY", {keys, values, t("SUM"), n(-1)}, "#VALUE!"},
        {"GROUPBY", {keys, values, t("SUM"), n(1e16)}, "#NUM!"},
        {"GROUPBY", {keys, values, t("SUM"), t("headers")}, "#VALUE!"},
        // A second row that is text too: no header row is guessed.
        {"GROUPBY",
         {col({txt("k"), txt("k")}), col({txt("x"), txt("y")}), t("COUNTA")},
         "{\"k\",2;\"Total\",2}"},
    });
}

TEST(GroupBy, TotalsFilterAndShapes) {
    const FunctionArg values = col({num(1), num(2), num(3)});
    expect_calls({
        {"GROUPBY", {keys_bab(), values, t("SUM"), omitted(), n(0)}, "{\"a\",2;\"b\",4}"},
        {"GROUPBY",
         {keys_bab(), values, t("SUM"), n(2), n(-1)},
         "{\"Field 1\",\"Value 1\";\"Total\",6;\"a\",2;\"b\",4}"},
        {"GROUPBY",
         {keys_bab(), values, t("SUM"), omitted(), n(2)},
         "{\"a\",2;\"b\",4;\"Total\",6}"},
        {"GROUPBY",
         {keys_bab(), values, t("SUM"), omitted(), omitted(), omitted(),
          col({boolean(true), boolean(false), num(1)})},
         "{\"b\",4;\"Total\",4}"},
        // A filter shorter than the records excludes those beyond its end.
        {"GROUPBY",
         {keys_bab(), values, t("SUM"), omitted(), omitted(), omitted(),
          col({boolean(true), boolean(true)})},
         "{\"a\",2;\"b\",1;\"Total\",3}"},
        {"GROUPBY",
         {keys_bab(), values, t("SUM"), omitted(), omitted(), omitted(),
          col({boolean(true), txt("x"), boolean(true)})},
         "#VALUE!"},
        {"GROUPBY",
         {keys_bab(), values, t("SUM"), omitted(), omitted(), omitted(), e(ErrorKind::Ref)},
         "#REF!"},
        // field_relationship is never read, whatever it holds.
        {"GROUPBY",
         {keys_bab(), values, t("SUM"), omitted(), omitted(), omitted(), omitted(),
          e(ErrorKind::NA)},
         "{\"a\",2;\"b\",4;\"Total\",6}"},
        // Nothing to show.
        {"GROUPBY", {keys_bab(), values, t("SUM"), omitted(), n(0), omitted(), b(false)}, "#CALC!"},
        {"GROUPBY", {col({txt("a"), txt("b")}), values, t("SUM")}, "#VALUE!"},
        {"GROUPBY", {e(ErrorKind::Div0), values, t("NOPE")}, "#DIV/0!"},
        {"GROUPBY", {keys_bab(), values, t("NOPE"), e(ErrorKind::NA)}, "#VALUE!"},
        {"GROUPBY", {keys_bab(), values, t("SUM"), e(ErrorKind::NA), t("x")}, "#N/A"},
    });
}

TEST(GroupBy, Callables) {
    const FunctionArg keys = col({txt("b"), txt("a"), txt("b")});
    const FunctionArg values = col({num(1), num(2), num(3)});
    // LAMBDA(x, ROWS(x)): each group's record count.
    CallableContext rows_of(
        [](const Value& x) { return num(static_cast<double>(x.as_array().rows)); });
    EXPECT_EQ(show(call_named_in("GROUPBY", {keys, values, omitted()}, rows_of)),
              "{\"a\",1;\"b\",2;\"Total\",3}");
    // The group arrives as a column in record order; the function argument
    // itself is not read.
    CallableContext joined([](const Value& x) {
        std::string out;
        for (const Value& v : x.as_array().data) out += v.display_text();
        return txt(out);
    });
    EXPECT_EQ(show(call_named_in("GROUPBY", {keys, values, t("not a function")}, joined)),
              "{\"a\",\"2\";\"b\",\"13\";\"Total\",\"123\"}");
    // A callable the context cannot apply to one value fills each cell with
    // the context's answer.
    CallableContext two_params([](const Value&) { return err(ErrorKind::Value); });
    EXPECT_EQ(show(call_named_in("GROUPBY", {keys, values, omitted()}, two_params)),
              "{\"a\",#VALUE!;\"b\",#VALUE!;\"Total\",#VALUE!}");
}

TEST(PivotBy, LayoutAndTotals) {
    const FunctionArg rows = col({txt("a"), txt("b"), txt("a"), txt("b"), txt("a")});
    const FunctionArg cols = col({txt("x"), txt("x"), txt("y"), txt("y"), txt("x")});
    const FunctionArg values = col({num(1), num(2), num(3), num(4), num(5)});
    expect_calls({
        {"PIVOTBY",
         {rows, cols, values, t("SUM")},
         "{<empty>,\"x\",\"y\",\"Total\";\"a\",6,3,9;\"b\",2,4,6;\"Total\",8,7,15}"},
        // Totals first, or none.
        {"PIVOTBY",
         {rows, cols, values, t("SUM"), omitted(), n(-1), omitted(), n(-1)},
         "{<empty>,\"Total\",\"x\",\"y\";\"Total\",15,8,7;\"a\",9,6,3;\"b\",6,2,4}"},
        {"PIVOTBY",
         {rows, cols, values, t("SUM"), omitted(), n(0), omitted(), n(0)},
         "{<empty>,\"x\",\"y\";\"a\",6,3;\"b\",2,4}"},
        // Sort numbers of each side.
        {"PIVOTBY",
         {rows, cols, values, t("SUM"), omitted(), n(0), n(-1), n(0), n(-1)},
         "{<empty>,\"y\",\"x\";\"b\",4,2;\"a\",3,6}"},
        // Beyond the key columns a sort number sorts by all keys ascending.
        {"PIVOTBY",
         {rows, cols, values, t("SUM"), omitted(), n(0), n(-5), n(0), n(2)},
         "{<empty>,\"x\",\"y\";\"a\",6,3;\"b\",2,4}"},
        // Shown headers: the key header names of the row fields only.
        {"PIVOTBY",
         {rows, cols, values, t("SUM"), n(2), n(0), omitted(), n(0)},
         "{<empty>,\"x\",\"y\";\"Field 1\",\"Value 1\",\"Value 1\";\"a\",6,3;\"b\",2,4}"},
    });
}

TEST(PivotBy, EmptyCellsTwoValueColumnsAndTwoColumnLevels) {
    expect_calls({
        // A crossing without records stays blank even under COUNT; the
        // corner counts every record.
        {"PIVOTBY",
         {col({txt("a"), txt("b")}), col({txt("x"), txt("y")}), col({num(1), num(2)}), t("COUNT")},
         "{<empty>,\"x\",\"y\",\"Total\";\"a\",1,<empty>,1;\"b\",<empty>,1,1;\"Total\",1,1,2}"},
        // Two value columns: a value header row, and each column key repeats.
        {"PIVOTBY",
         {col({txt("a"), txt("a")}), col({txt("x"), txt("y")}),
          table(2, 2, {num(1), num(10), num(2), num(20)}), t("SUM")},
         "{<empty>,\"x\",\"x\",\"y\",\"y\",\"Total\",\"Total\";"
         "<empty>,\"Value 1\",\"Value 2\",\"Value 1\",\"Value 2\",\"Value 1\",\"Value 2\";"
         "\"a\",1,10,2,20,3,30;\"Total\",1,10,2,20,3,30}"},
        // Two column fields: one header row per level, the total blank below.
        {"PIVOTBY",
         {col({txt("a"), txt("a")}), table(2, 2, {txt("x"), num(1), txt("x"), num(2)}),
          col({num(5), num(6)}), t("SUM"), omitted(), n(0)},
         "{<empty>,\"x\",\"x\",\"Total\";<empty>,1,2,<empty>;\"a\",5,6,11}"},
    });
}

TEST(PivotBy, FailuresAndTheCellCap) {
    const FunctionArg three = col({txt("a"), txt("b"), txt("a")});
    const FunctionArg values = col({num(1), num(2), num(3)});
    expect_calls({
        {"PIVOTBY", {three, col({txt("x"), txt("y")}), values, t("SUM")}, "#VALUE!"},
        {"PIVOTBY", {three, three, e(ErrorKind::Div0), t("SUM")}, "#DIV/0!"},
        {"PIVOTBY", {three, three, values, t("SUMS")}, "#VALUE!"},
        {"PIVOTBY",
         {three, three, values, t("SUM"), omitted(), omitted(), omitted(), omitted(),
          e(ErrorKind::NA)},
         "#N/A"},
        {"PIVOTBY",
         {three, three, values, t("SUM"), omitted(), omitted(), omitted(), n(1e16)},
         "#NUM!"},
        {"PIVOTBY",
         {three, three, values, t("SUM"), omitted(), omitted(), omitted(), omitted(), omitted(),
          col({txt("no"), num(1), num(1)})},
         "#VALUE!"},
        // relative_to is never read.
        {"PIVOTBY",
         {col({txt("a")}), col({txt("x")}), col({num(1)}), t("SUM"), omitted(), n(0), omitted(),
          n(0), omitted(), omitted(), e(ErrorKind::Ref)},
         "{<empty>,\"x\";\"a\",1}"},
    });
    // 4,000 row groups by 2,500 column groups (and a total column) is
    // 4,002 x 2,502 cells, beyond ten million.
    std::vector<Value> row_keys;
    std::vector<Value> col_keys;
    std::vector<Value> ones;
    for (int i = 0; i < 4000; ++i) {
        row_keys.push_back(num(i));
        col_keys.push_back(num(i % 2500));
        ones.push_back(num(1));
    }
    EXPECT_EQ(show(call_named("PIVOTBY", {col(row_keys), col(col_keys), col(ones), t("SUM")})),
              "#NUM!");
}

TEST(Aggregation, ParsedFromNamesAndNumbers) {
    EXPECT_EQ(parse_aggregation(txt("stdev.p")), Aggregation::StdevP);
    EXPECT_EQ(parse_aggregation(txt("VARP")), Aggregation::VarP);
    EXPECT_EQ(parse_aggregation(num(101)), Aggregation::Average);
    EXPECT_EQ(parse_aggregation(num(111)), Aggregation::VarP);
    EXPECT_EQ(parse_aggregation(arr(1, 1, {num(3)})), Aggregation::CountA);
    EXPECT_EQ(parse_aggregation(Value()).error(), ErrorKind::Value);
    EXPECT_EQ(parse_aggregation(txt("_XLFN.")).error(), ErrorKind::Value);
}

}  // namespace
}  // namespace calvix::functions
