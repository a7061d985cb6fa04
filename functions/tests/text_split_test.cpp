// functions/tests/text_split_test.cpp — the delimiter matcher, TEXTSPLIT,
// VALUETOTEXT and ARRAYTOTEXT.
#include <gtest/gtest.h>

#include <string>

#include "core/unicode.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"
#include "functions/text/delimiters.h"

namespace calvix::functions::testing {
namespace {

// Tables of calls pair a function name and its arguments with the expected result spelled as text,
// so array shape, element kind and error are all compared in one string. The matcher is tested
// apart from them, through find_delimiters itself, where the exact spans are visible. In the
// tables, written marks an argument typed in the formula and cells one read from cells.
const Value kTextSplitNA = err(ErrorKind::NA);

TEST(FindDelimiters, ForwardAndBackwardScansDiffer) {
    // Matches are half-open {start, end} character offsets. Going forward, "aa" is taken at 0 and
    // the one character left at 2 cannot match again; going backward, it is taken at 1 and index 0
    // is left over.
    const DelimiterList aa{U"aa"};
    EXPECT_EQ(find_delimiters(U"aaa", aa, false, false), (std::vector<DelimiterMatch>{{0, 2}}));
    EXPECT_EQ(find_delimiters(U"aaa", aa, false, true), (std::vector<DelimiterMatch>{{1, 3}}));
    // The longest delimiter matching at a position wins, in either order.
    const DelimiterList dashes{U"-", U"--"};
    // At index 1 both delimiters fit, and "--" gives {1, 3} where "-" would give two matches. The
    // backward scan also returns its matches in ascending order, which callers that index the list
    // rely on.
    EXPECT_EQ(find_delimiters(U"a--b-", dashes, false, false),
              (std::vector<DelimiterMatch>{{1, 3}, {4, 5}}));
    EXPECT_EQ(find_delimiters(U"a--b-", dashes, false, true),
              (std::vector<DelimiterMatch>{{1, 3}, {4, 5}}));
    // No non-empty delimiter: an empty match at every position.
    EXPECT_EQ(find_delimiters(U"ab", {U""}, false, false),
              (std::vector<DelimiterMatch>{{0, 0}, {1, 1}, {2, 2}}));
    // Folding maps one character to one character, so positions are kept.
    EXPECT_EQ(find_delimiters(U"xÉy", {U"é"}, true, false), (std::vector<DelimiterMatch>{{1, 2}}));
    // Full lowercasing of this letter gives two characters, an i and a combining dot, which would
    // shift every later offset.
    EXPECT_EQ(fold_char(U'İ'), U'i');
    EXPECT_EQ(fold_char(U'Z'), U'z');
}

// The arguments run text, column delimiter, row delimiter, ignore-empty, match mode, padding;
// written(Value()) holds the place of one left out. "a,b;c,d,e" splits into rows of two and three,
// so the short row is padded to three with #N/A or with the sixth argument.
TEST(TextSplit, Cases) {
    // An empty text still yields one empty piece; with ignore-empty on, no piece remains and the
    // result is #CALC!.
    expect_calls({
        {"TEXTSPLIT",
         {written(txt("a,b;c,d,e")), written(txt(",")), written(txt(";"))},
         "{\"a\",\"b\",#N/A;\"c\",\"d\",\"e\"}"},
        {"TEXTSPLIT",
         {written(txt("a,b;c,d,e")), written(txt(",")), written(txt(";")), written(Value()),
          written(Value()), written(txt("-"))},
         "{\"a\",\"b\",\"-\";\"c\",\"d\",\"e\"}"},
        {"TEXTSPLIT", {written(txt("a,,b")), written(txt(","))}, "{\"a\",\"\",\"b\"}"},
        {"TEXTSPLIT",
         {written(txt("a,,b")), written(txt(",")), written(Value()), written(boolean(true))},
         "{\"a\",\"b\"}"},
        {"TEXTSPLIT",
         {written(txt("aXbxc")), written(txt("x")), written(Value()), written(boolean(false)),
          written(num(1))},
         "{\"a\",\"b\",\"c\"}"},
        {"TEXTSPLIT",
         {written(txt("aXbxc")), written(txt("x")), written(Value()), written(boolean(false)),
          written(num(0))},
         "{\"aXb\",\"c\"}"},
        {"TEXTSPLIT",
         {written(txt("a--b")), written(arr(1, 2, {txt("-"), txt("--")}))},
         "{\"a\",\"b\"}"},
        {"TEXTSPLIT", {written(txt("a--b")), written(txt("-"))}, "{\"a\",\"\",\"b\"}"},
        {"TEXTSPLIT", {written(txt("abc")), written(txt(""))}, "#VALUE!"},
        {"TEXTSPLIT",
         {written(txt("")), written(txt(",")), written(Value()), written(boolean(true))},
         "#CALC!"},
        {"TEXTSPLIT", {written(txt("")), written(txt(","))}, "{\"\"}"},
        {"TEXTSPLIT", {written(txt("a;b")), written(Value()), written(txt(";"))}, "{\"a\";\"b\"}"},
        // Digits stay text.
        {"TEXTSPLIT", {written(txt("1 2")), written(txt(" "))}, "{\"1\",\"2\"}"},
        {"TEXTSPLIT",
         {written(txt("a,b")), written(txt(",")), written(Value()), written(boolean(false)),
          written(num(2))},
         "#VALUE!"},
        {"TEXTSPLIT", {written(txt("a,b")), written(arr(1, 2, {txt(","), kTextSplitNA}))}, "#N/A"},
        {"TEXTSPLIT", {written(kTextSplitNA), written(txt(","))}, "#N/A"},
        // A blank cell is a given delimiter argument, an empty one: no
        // delimiter at all.
        {"TEXTSPLIT", {written(txt("ab")), cells(Value())}, "#VALUE!"},
    });
}

// The outermost quotes in each expected string only mark a text result and double nothing inside
// it. Strict a"b is therefore "a""b" within one more pair.
TEST(ValueToText, Cases) {
    // An error as the value becomes its literal as text, while an error as the format is returned
    // as an error. A format of 2 fails even when the value is itself an error, because the format
    // is read first.
    expect_calls({
        {"VALUETOTEXT", {written(txt("a\"b")), written(num(1))}, "\"\"a\"\"b\"\""},
        {"VALUETOTEXT", {written(txt("a\"b")), written(num(0))}, "\"a\"b\""},
        {"VALUETOTEXT", {written(kTextSplitNA)}, "\"#N/A\""},
        {"VALUETOTEXT", {written(kTextSplitNA), written(num(1))}, "\"#N/A\""},
        {"VALUETOTEXT", {written(boolean(true)), written(num(1))}, "\"TRUE\""},
        {"VALUETOTEXT", {written(kTextSplitNA), written(num(2))}, "#VALUE!"},
        {"VALUETOTEXT", {written(num(0.5)), written(err(ErrorKind::Div0))}, "#DIV/0!"},
        {"VALUETOTEXT", {written(num(1.0 / 3.0))}, "\"0.333333333333333\""},
        {"VALUETOTEXT", {cells(Value())}, "\"\""},
    });
}

TEST(ArrayToText, Cases) {
    // Filled row by row: 1 and "a", then TRUE and #N/A. Concise output joins all four with the
    // same separator, so only the strict form shows where a row ends.
    const Value grid = arr(2, 2, {num(1), txt("a"), boolean(true), kTextSplitNA});
    expect_calls({
        {"ARRAYTOTEXT", {written(grid)}, "\"1, a, TRUE, #N/A\""},
        {"ARRAYTOTEXT", {written(grid), written(num(1))}, "\"{1,\"a\";TRUE,#N/A}\""},
        {"ARRAYTOTEXT", {written(txt("x")), written(num(1))}, "\"{\"x\"}\""},
        {"ARRAYTOTEXT", {written(grid), written(num(-1))}, "#VALUE!"},
        {"ARRAYTOTEXT", {cells(arr(1, 3, {txt("a"), Value(), txt("b")}))}, "\"a, , b\""},
    });
    // Each element is checked against the byte budget as it is appended.
    const Value big = txt(std::string(40000, 'x'));
    // The joined text would take 160,006 bytes: four times 40,000 plus three two-byte separators.
    // The call fails as a whole and does not return a shortened text.
    EXPECT_EQ(show(call_named("ARRAYTOTEXT", {written(arr(1, 4, {big, big, big, big}))})),
              "#VALUE!");
}

}  // namespace
}  // namespace calvix::functions::testing
