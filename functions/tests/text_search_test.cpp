// functions/tests/text_search_test.cpp — FIND, SEARCH, REPLACE, TEXTBEFORE
// and TEXTAFTER, and the wildcard matcher under SEARCH.
#include <gtest/gtest.h>

#include <string>

#include "functions/criteria/wildcard.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions::testing {
namespace {

// Checks position search, replacement by position and splitting at a delimiter, mostly as rows for
// expect_calls. Positions given to and returned by the functions are 1-based and count characters,
// while the wildcard matcher beneath SEARCH is also called directly and returns a zero-based
// offset. Several rows combine a bad argument with an error value to fix the order in which
// arguments are checked.
const Value kTextSearchNA = err(ErrorKind::NA);

// FIND respects case and SEARCH does not. A start of 3.5 fails on "abc" although c stands at 3, so
// it is not simply truncated, and a start below 1 fails too.
TEST(FindAndSearch, Cases) {
    // In SEARCH, ? stands for one character, * for a run, and ~ makes the next one literal. A
    // leading * does not pull the result to the front: "*c" in "abc" reports 3, where c stands.
    expect_calls({
        {"FIND", {written(txt("b")), written(txt("abc"))}, "2"},
        {"FIND", {written(txt("B")), written(txt("abc"))}, "#VALUE!"},
        {"SEARCH", {written(txt("B")), written(txt("abc"))}, "2"},
        {"FIND", {written(txt("a")), written(txt("abca")), written(num(2))}, "4"},
        {"FIND", {written(txt("")), written(txt("abc")), written(num(3))}, "3"},
        {"FIND", {written(txt("")), written(txt("abc")), written(num(4))}, "#VALUE!"},
        {"FIND", {written(txt("")), written(txt("")), written(num(1))}, "1"},
        {"FIND", {written(txt("c")), written(txt("abc")), written(num(3.5))}, "#VALUE!"},
        {"FIND", {written(txt("c")), written(txt("abc")), written(num(0.5))}, "#VALUE!"},
        {"FIND", {written(txt("😀b")), written(txt("aé😀b"))}, "3"},
        {"FINDB", {written(txt("b")), written(txt("éb"))}, "2"},
        {"FIND", {written(kTextSearchNA), written(err(ErrorKind::Div0))}, "#N/A"},
        {"SEARCH", {written(txt("b?d")), written(txt("abcd"))}, "2"},
        {"SEARCH", {written(txt("~?")), written(txt("ab?"))}, "3"},
        {"SEARCH", {written(txt("~?")), written(txt("abc"))}, "#VALUE!"},
        {"SEARCH", {written(txt("*c")), written(txt("abc"))}, "3"},
        {"SEARCH", {written(txt("a*d")), written(txt("xAbcD"))}, "2"},
        {"SEARCH", {written(txt("*")), written(txt("abc")), written(num(2))}, "2"},
        {"SEARCH", {written(txt("É")), written(txt("café"))}, "4"},
        {"SEARCH", {written(txt("c?f")), written(txt("naïve café"))}, "7"},
        {"SEARCH", {written(txt("~*")), written(txt("a*b"))}, "2"},
        {"SEARCH", {written(txt("b")), written(txt("abcb")), written(num(3))}, "4"},
        {"SEARCH", {written(txt("**")), written(txt(""))}, "#VALUE!"},
    });
}

TEST(WildcardSearch, GivesUpAfterItsStepBudget) {
    // Each start position costs about pattern × text steps: far beyond the
    // budget for a long text of a's and a pattern that never matches.
    const std::string text(32767, 'a');
    std::string pattern;
    // Forty "*a" pairs give the matcher many ways to split the run of a's, and the final b, which
    // the text lacks, makes all of them fail.
    for (int i = 0; i < 40; ++i) pattern += "*a";
    pattern += "b";
    // Running out of steps gives the same result as finding nothing, so callers cannot tell the
    // two apart.
    EXPECT_EQ(wildcard_search(pattern, text, 0), std::nullopt);
    // An ordinary pattern still matches, at offset 2, where the first a stands.
    EXPECT_EQ(wildcard_search("a*b", "xxayyb", 0), std::optional<std::size_t>(2));
}

// A start past the end appends, and a count of 0 inserts without removing anything. A start of 0
// fails before the count is read, so the #N/A there is not reported. A count of 1e15 is cut to
// what remains.
TEST(Replace, Cases) {
    expect_calls({
        {"REPLACE",
         {written(txt("abcdef")), written(num(3)), written(num(2)), written(txt("X"))},
         "\"abXef\""},
        {"REPLACE",
         {written(txt("abcdef")), written(num(10)), written(num(2)), written(txt("X"))},
         "\"abcdefX\""},
        {"REPLACE",
         {written(txt("abcdef")), written(num(3)), written(num(0)), written(txt("X"))},
         "\"abXcdef\""},
        {"REPLACE",
         {written(txt("aé😀b")), written(num(2)), written(num(2)), written(txt("-"))},
         "\"a-b\""},
        {"REPLACE",
         {written(txt("abc")), written(num(0)), written(kTextSearchNA), written(txt("X"))},
         "#VALUE!"},
        {"REPLACE",
         {written(txt("abc")), written(num(1)), written(num(-1)), written(txt("X"))},
         "#VALUE!"},
        {"REPLACE",
         {written(txt("abc")), written(num(2)), written(num(1e15)), written(txt("X"))},
         "\"aX\""},
        {"REPLACE",
         {written(txt("héllo")), written(num(2)), written(num(3)), written(txt("EY"))},
         "\"hEYo\""},
        {"REPLACEB",
         {written(txt("abc")), written(num(1)), written(num(1)), written(kTextSearchNA)},
         "#N/A"},
    });
}

// Instances count from the front, or from the back when negative, and the direction changes which
// overlapping match is found: "aa" in "aaa" is taken at the first character going forward, leaving
// "a", but at the second going backward, leaving nothing.
TEST(TextBeforeAfter, Cases) {
    // A true fifth argument lets the edge of the text act as a delimiter: its end when counting
    // forward, so TEXTBEFORE returns all of "abc", and its start when counting backward, so
    // TEXTAFTER does. Several delimiters share one count in text order: in "a-b;c" the second
    // instance is the semicolon, whatever order the array lists them in. An instance of 0, or 4 on
    // a three-character text, is #VALUE!, not #N/A.
    expect_calls({
        {"TEXTBEFORE", {written(txt("a-b-c")), written(txt("-"))}, "\"a\""},
        {"TEXTBEFORE", {written(txt("a-b-c")), written(txt("-")), written(num(2))}, "\"a-b\""},
        {"TEXTBEFORE", {written(txt("a-b-c")), written(txt("-")), written(num(-1))}, "\"a-b\""},
        {"TEXTAFTER", {written(txt("a-b-c")), written(txt("-")), written(num(-1))}, "\"c\""},
        {"TEXTAFTER", {written(txt("aaa")), written(txt("aa"))}, "\"a\""},
        {"TEXTAFTER", {written(txt("aaa")), written(txt("aa")), written(num(-1))}, "\"\""},
        {"TEXTBEFORE", {written(txt("abc")), written(txt("x"))}, "#N/A"},
        {"TEXTBEFORE",
         {written(txt("abc")), written(txt("x")), written(Value()), written(Value()),
          written(Value()), written(txt("none"))},
         "\"none\""},
        {"TEXTBEFORE",
         {written(txt("abc")), written(txt("x")), written(num(1)), written(num(0)),
          written(boolean(true))},
         "\"abc\""},
        {"TEXTAFTER",
         {written(txt("abc")), written(txt("x")), written(num(1)), written(num(0)),
          written(boolean(true))},
         "\"\""},
        {"TEXTAFTER",
         {written(txt("abc")), written(txt("x")), written(num(-1)), written(num(0)),
          written(boolean(true))},
         "\"abc\""},
        {"TEXTBEFORE", {written(txt("abc")), written(txt(""))}, "\"\""},
        {"TEXTAFTER", {written(txt("abc")), written(txt(""))}, "\"abc\""},
        {"TEXTBEFORE", {written(txt("abc")), written(txt("")), written(num(-1))}, "\"abc\""},
        {"TEXTBEFORE",
         {written(txt("AxB")), written(txt("X")), written(num(1)), written(num(1))},
         "\"A\""},
        {"TEXTBEFORE", {written(txt("abc")), written(txt("b")), written(num(4))}, "#VALUE!"},
        {"TEXTBEFORE", {written(txt("abc")), written(txt("b")), written(num(0))}, "#VALUE!"},
        {"TEXTBEFORE",
         {written(txt("abc")), written(txt("b")), written(num(1)), written(num(2))},
         "#VALUE!"},
        // An empty place for the instance means the first.
        {"TEXTBEFORE", {written(txt("a-b-c")), written(txt("-")), written(Value())}, "\"a\""},
        {"TEXTBEFORE",
         {written(txt("a-b;c")), written(arr(1, 2, {txt(";"), txt("-")})), written(num(2))},
         "\"a-b\""},
        {"TEXTBEFORE",
         {written(txt("")), written(txt("x")), written(num(1)), written(num(0)),
          written(boolean(true))},
         "\"\""},
        {"TEXTAFTER", {written(txt("x")), written(kTextSearchNA)}, "#N/A"},
    });
}

}  // namespace
}  // namespace calvix::functions::testing
