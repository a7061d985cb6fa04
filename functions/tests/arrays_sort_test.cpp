// functions/tests/arrays_sort_test.cpp — SORT and SORTBY: the order of mixed
// kinds in both directions, stability of equal keys, several keys, sorting
// columns, the argument checks and the order in which errors surface, and a
// randomized comparison with a plain reading of the ordering rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "functions/arrays/sort_key.h"
#include "functions/tests/arrays_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// {3; 'b'; TRUE; #N/A; blank; 1; 'A'}
FunctionArg mixed() {
    return col({num(3), txt("b"), boolean(true), err(ErrorKind::NA), blank(), num(1), txt("A")});
}

// Two columns: a key with ties and the input position, to see stability.
FunctionArg tied() {
    return table(6, 2,
                 {num(2), txt("p1"), txt("x"), txt("p2"), num(2), txt("p3"), txt("X"), txt("p4"),
                  err(ErrorKind::Div0), txt("p5"), err(ErrorKind::Null), txt("p6")});
}

TEST(Sort, MixedKindsInBothDirections) {
    expect_calls({
        {"SORT", {mixed()}, "{1;3;\"A\";\"b\";TRUE;#N/A;<empty>}"},
        {"SORT", {mixed(), n(1), n(-1)}, "{#N/A;TRUE;\"b\";\"A\";3;1;<empty>}"},
        // FALSE before TRUE; blanks last in either direction; an empty text
        // is a text, not a blank.
        {"SORT",
         {col({boolean(true), blank(), txt(""), boolean(false), num(-1)})},
         "{-1;\"\";FALSE;TRUE;<empty>}"},
        {"SORT",
         {col({boolean(true), blank(), txt(""), boolean(false), num(-1)}), n(1), n(-1)},
         "{TRUE;FALSE;\"\";-1;<empty>}"},
    });
}

TEST(Sort, EqualKeysKeepTheirInputOrder) {
    // Texts equal ignoring case, and errors of any kinds, are ties.
    expect_calls({
        {"SORT",
         {tied()},
         "{2,\"p1\";2,\"p3\";\"x\",\"p2\";\"X\",\"p4\";#DIV/0!,\"p5\";#NULL!,\"p6\"}"},
        {"SORT",
         {tied(), n(1), n(-1)},
         "{#DIV/0!,\"p5\";#NULL!,\"p6\";\"x\",\"p2\";\"X\",\"p4\";2,\"p1\";2,\"p3\"}"},
        // Numbers that compare_values finds equal (within 1e-13) are ties too.
        {"SORT",
         {table(3, 2, {num(1 + 1e-15), txt("a"), num(0.5), txt("b"), num(1), txt("c")})},
         "{0.5,\"b\";1,\"a\";1,\"c\"}"},
    });
}

// Infinite keys leave the sort by buckets, whose span they would make
// infinite, for the comparator's.
TEST(Sort, InfiniteKeysAreSortedByTheComparator) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Value> keys;
    for (int i = 0; i < 200; ++i) keys.push_back(num(static_cast<double>((i * 37) % 200)));
    keys[17] = num(inf);
    keys[90] = num(-inf);
    const Value sorted = call_named("SORT", {col(keys)});
    ASSERT_TRUE(sorted.is_array());
    const Array& a = sorted.as_array();
    ASSERT_EQ(a.rows, keys.size());
    EXPECT_EQ(a.at(0, 0).as_number(), -inf);
    EXPECT_EQ(a.at(a.rows - 1, 0).as_number(), inf);
    for (std::size_t r = 2; r + 1 < a.rows; ++r)
        EXPECT_LT(a.at(r - 1, 0).as_number(), a.at(r, 0).as_number()) << r;
}

// Numbers a few of the smallest doubles apart: the buckets' scale over so
// small a span must stay finite.
TEST(Sort, KeysAtTheSmallestDoublesSortInOrder) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    std::vector<Value> keys;
    for (int i = 0; i < 64; ++i) keys.push_back(num(tiny * ((i * 7) % 64)));
    const Value sorted = call_named("SORT", {col(keys)});
    ASSERT_TRUE(sorted.is_array());
    const Array& a = sorted.as_array();
    ASSERT_EQ(a.rows, keys.size());
    for (std::size_t r = 1; r < a.rows; ++r)
        EXPECT_LE(a.at(r - 1, 0).as_number(), a.at(r, 0).as_number()) << r;
}

TEST(Sort, SeveralKeysAndRepeatedIndexes) {
    // {1,'b';2,'a';1,'a';2,'b'}
    const FunctionArg t4 =
        table(4, 2, {num(1), txt("b"), num(2), txt("a"), num(1), txt("a"), num(2), txt("b")});
    expect_calls({
        {"SORT", {t4, row({num(2), num(1)})}, "{1,\"a\";2,\"a\";1,\"b\";2,\"b\"}"},
        {"SORT",
         {t4, row({num(1), num(2)}), row({num(-1), num(1)})},
         "{2,\"a\";2,\"b\";1,\"a\";1,\"b\"}"},
        // One order for all keys.
        {"SORT", {t4, row({num(1), num(2)}), n(-1)}, "{2,\"b\";2,\"a\";1,\"b\";1,\"a\"}"},
        // A column listed twice decides only at its first place.
        {"SORT",
         {t4, row({num(1), num(1), num(2)}), row({num(1), num(-1), num(-1)})},
         "{1,\"b\";1,\"a\";2,\"b\";2,\"a\"}"},
        // Text indexes and orders read as numbers; fractions truncate.
        {"SORT", {t4, t("2"), n(-1.7)}, "{1,\"b\";2,\"b\";2,\"a\";1,\"a\"}"},
    });
}

TEST(Sort, ByColumnsSortsTheColumnsByARow) {
    // {3,1,2;'c','a','b'}
    const FunctionArg wide = table(2, 3, {num(3), num(1), num(2), txt("c"), txt("a"), txt("b")});
    expect_calls({
        {"SORT", {wide, n(1), n(1), b(true)}, "{1,2,3;\"a\",\"b\",\"c\"}"},
        {"SORT", {wide, n(2), n(-1), b(true)}, "{3,2,1;\"c\",\"b\",\"a\"}"},
        {"SORT", {wide, omitted(), omitted(), n(1)}, "{1,2,3;\"a\",\"b\",\"c\"}"},
        // Without by_col the index names a column and the rows move.
        {"SORT", {wide, n(3), n(-1)}, "{\"c\",\"a\",\"b\";3,1,2}"},
        // With by_col, an index beyond the rows is refused.
        {"SORT", {wide, n(3), n(1), b(true)}, "#VALUE!"},
    });
}

TEST(Sort, ArgumentFailures) {
    const FunctionArg t2 = table(2, 2, {num(2), num(1), num(1), num(2)});
    expect_calls({
        {"SORT", {t2, row({num(1), num(2)}), row({num(1), num(-1), num(1)})}, "#VALUE!"},
        {"SORT", {t2, n(1), n(0)}, "#VALUE!"},
        {"SORT", {t2, n(0)}, "#VALUE!"},
        {"SORT", {t2, n(3)}, "#VALUE!"},
        {"SORT", {t2, n(1e16)}, "#VALUE!"},
        {"SORT", {t2, t("first")}, "#VALUE!"},
        {"SORT", {t2, e(ErrorKind::Ref)}, "#REF!"},
        {"SORT", {t2, row({num(1), err(ErrorKind::Div0)})}, "#DIV/0!"},
        // A blank cell is read, not omitted: index 0.
        {"SORT", {t2, blank_cell()}, "#VALUE!"},
        {"SORT", {e(ErrorKind::NA)}, "#N/A"},
        // by_col is read before the index and order.
        {"SORT", {t2, n(9), n(0), e(ErrorKind::Name)}, "#NAME?"},
        {"SORT", {t2, n(9), n(0), t("maybe")}, "#VALUE!"},
        // The index is read before the order.
        {"SORT", {t2, e(ErrorKind::Num), e(ErrorKind::NA)}, "#NUM!"},
        // A scalar is a one-cell array.
        {"SORT", {n(4)}, "{4}"},
    });
}

TEST(SortBy, RowsColumnsAndSeveralKeys) {
    expect_calls({
        {"SORTBY",
         {col({txt("a"), txt("b"), txt("c")}), col({num(3), num(1), num(2)})},
         "{\"b\";\"c\";\"a\"}"},
        // Ties on the first by_array are broken by the second, descending.
        {"SORTBY",
         {col({num(1), num(2), num(3), num(4)}), col({txt("x"), txt("y"), txt("x"), txt("y")}),
          n(1), col({num(10), num(20), num(30), num(40)}), n(-1)},
         "{3;1;4;2}"},
        // A by_array that is one row as wide as the array sorts columns.
        {"SORTBY",
         {table(2, 3, {txt("a"), txt("b"), txt("c"), num(1), num(2), num(3)}),
          row({num(3), num(1), num(2)})},
         "{\"b\",\"c\",\"a\";2,3,1}"},
        // Ties keep input order, descending too; blanks go last.
        {"SORTBY",
         {col({txt("p1"), txt("p2"), txt("p3"), txt("p4")}), col({num(1), blank(), num(1), num(2)}),
          n(-1)},
         "{\"p4\";\"p1\";\"p3\";\"p2\"}"},
        // The order reads as a number and truncates; an omitted order is 1.
        {"SORTBY", {col({txt("a"), txt("b")}), col({num(2), num(1)}), t("-1.9")}, "{\"a\";\"b\"}"},
        {"SORTBY", {col({txt("a"), txt("b")}), col({num(2), num(1)}), omitted()}, "{\"b\";\"a\"}"},
        // A one-column array with a one-cell by_array: its only column stays.
        {"SORTBY", {col({num(2), num(1)}), n(5)}, "{2;1}"},
    });
}

TEST(SortBy, ShapesAndErrors) {
    const FunctionArg three = col({num(1), num(2), num(3)});
    expect_calls({
        {"SORTBY", {three, col({num(1), num(2)})}, "#VALUE!"},
        {"SORTBY",
         {three, col({num(3), num(2), num(1)}), n(1), row({num(1), num(2), num(3)})},
         "#VALUE!"},
        {"SORTBY",
         {table(2, 2, {num(1), num(2), num(3), num(4)}), row({num(1), num(2), num(3)})},
         "#VALUE!"},
        {"SORTBY",
         {table(2, 2, {num(1), num(2), num(3), num(4)}),
          table(2, 2, {num(1), num(2), num(3), num(4)})},
         "#VALUE!"},
        {"SORTBY", {three, col({num(3), num(2), num(1)}), n(0)}, "#VALUE!"},
        {"SORTBY", {three, col({num(3), num(2), num(1)}), n(2)}, "#VALUE!"},
        {"SORTBY", {three, col({num(3), num(2), num(1)}), t("down")}, "#VALUE!"},
        {"SORTBY", {three, e(ErrorKind::Div0)}, "#DIV/0!"},
        {"SORTBY", {e(ErrorKind::NA), col({num(3), num(2), num(1)})}, "#N/A"},
        // Errors surface in argument order: the bad order comes before the
        // error in the later by_array, and before any shape check.
        {"SORTBY", {three, col({num(1), num(2)}), n(2), e(ErrorKind::NA)}, "#VALUE!"},
        {"SORTBY", {three, col({num(1), num(2)}), n(1), e(ErrorKind::NA)}, "#N/A"},
        // Errors inside the arrays are sorted, not returned.
        {"SORTBY", {three, col({err(ErrorKind::NA), num(2), num(1)})}, "{3;2;1}"},
    });
}

// A plain reading of the order: blanks last, then kinds number < text <
// logical < error, numbers by value, texts by their ASCII lowercase form,
// errors all equal; descending reverses all but the blanks. The values are
// chosen so that this is a strict weak order (no numbers within 1e-13), so
// any stable sort by it gives the one right answer.
std::tuple<int, int, double, std::string> plain_key(const Value& v, int order) {
    if (v.is_empty()) return {1, 0, 0.0, ""};
    int kind = 0;
    double number = 0.0;
    std::string text;
    switch (v.kind()) {
        case ValueKind::Number:
            number = v.as_number();
            break;
        case ValueKind::Text:
            kind = 1;
            for (char c : v.as_text()) text += static_cast<char>(std::tolower(c));
            break;
        case ValueKind::Bool:
            kind = 2;
            number = v.as_bool() ? 1 : 0;
            break;
        default:
            kind = 3;
            break;
    }
    if (order > 0) return {0, kind, number, text};
    // Descending: reverse each part (texts by complementing their bytes, with
    // a terminator so a prefix still sorts after the longer text).
    std::string reversed;
    for (char c : text) reversed += static_cast<char>(255 - static_cast<unsigned char>(c));
    reversed += static_cast<char>(255);
    return {0, -kind, -number, reversed};
}

TEST(Sort, RandomColumnsAgreeWithThePlainOrder) {
    std::mt19937 rng(20251218);
    const char* words[] = {"a", "A", "ab", "b", "B", "", "ba", "Zz", "z"};
    const ErrorKind errors[] = {ErrorKind::NA, ErrorKind::Div0, ErrorKind::Value};
    for (int round = 0; round < 40; ++round) {
        const std::size_t rows = 1 + rng() % 60;
        std::vector<Value> data;
        std::vector<Value> keys;
        for (std::size_t r = 0; r < rows; ++r) {
            Value key;
            switch (rng() % 5) {
                case 0:
                    key = num(static_cast<double>(rng() % 7) - 3);
                    break;
                case 1:
                    key = txt(words[rng() % std::size(words)]);
                    break;
                case 2:
                    key = boolean(rng() % 2 == 0);
                    break;
                case 3:
                    key = err(errors[rng() % std::size(errors)]);
                    break;
                default:
                    break;  // blank
            }
            keys.push_back(key);
            data.push_back(key);
            data.push_back(num(static_cast<double>(r)));
        }
        const int order = round % 2 == 0 ? 1 : -1;
        std::vector<std::size_t> expected(rows);
        for (std::size_t r = 0; r < rows; ++r) expected[r] = r;
        std::stable_sort(expected.begin(), expected.end(), [&](std::size_t x, std::size_t y) {
            return plain_key(keys[x], order) < plain_key(keys[y], order);
        });
        const Value sorted = call_named("SORT", {table(rows, 2, data), n(1), n(order)});
        ASSERT_TRUE(sorted.is_array());
        std::vector<std::size_t> got;
        for (std::size_t r = 0; r < rows; ++r)
            got.push_back(static_cast<std::size_t>(sorted.as_array().at(r, 1).as_number()));
        EXPECT_EQ(got, expected) << "round " << round;
        // SORTBY by the key column gives the same rows.
        EXPECT_TRUE(call_named("SORTBY", {table(rows, 2, data), col(keys), n(order)}).eq(sorted));
    }
}

TEST(SortKeyCompare, BlanksAndErrorsWhateverTheOrder) {
    const Value one = num(1);
    const Value na = err(ErrorKind::NA);
    const Value div0 = err(ErrorKind::Div0);
    for (SortOrder order : {SortOrder{1}, SortOrder{-1}}) {
        EXPECT_EQ(sort_key_compare(blank(), one, order), Ordering::Greater);
        EXPECT_EQ(sort_key_compare(one, blank(), order), Ordering::Less);
        EXPECT_EQ(sort_key_compare(blank(), blank(), order), Ordering::Equal);
        EXPECT_EQ(sort_key_compare(na, div0, order), Ordering::Equal);
        // A blank against an empty text or 0 is no tie, unlike compare_values.
        EXPECT_EQ(sort_key_compare(blank(), txt(""), order), Ordering::Greater);
        EXPECT_EQ(sort_key_compare(num(0), blank(), order), Ordering::Less);
    }
    EXPECT_EQ(sort_key_compare(one, na, 1), Ordering::Less);
    EXPECT_EQ(sort_key_compare(one, na, -1), Ordering::Greater);
}

}  // namespace
}  // namespace calvix::functions
