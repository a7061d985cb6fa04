// functions/tests/text_cleaning_test.cpp — PROPER, TRIM, CLEAN, SUBSTITUTE,
// REPT, EXACT and T, and the character-code functions.
#include <gtest/gtest.h>

#include <string>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions::testing {
namespace {

// Feeds text-cleaning and character-code functions small inputs and compares each result in its
// shown form, where text stands in double quotes and errors and numbers do not. That is how "12"
// as text differs from 12. Most cases are rows for expect_calls; results that are very long or
// need nested calls use call_named and show directly. The shared #N/A value serves the cases where
// an error argument must come through, or must not be looked at.
const Value kNA = err(ErrorKind::NA);

// A letter is capitalised whenever the character before it is not a letter, so digits and
// apostrophes start a new word: 2nd gives 2Nd. Upper-casing may lengthen the text, as ß becomes
// SS.
TEST(Proper, Cases) {
    expect_calls({
        {"PROPER", {written(txt("hello world"))}, "\"Hello World\""},
        {"PROPER", {written(txt("o'neil 2nd x-ray"))}, "\"O'Neil 2Nd X-Ray\""},
        {"PROPER", {written(txt("ABC DEF"))}, "\"Abc Def\""},
        {"PROPER", {written(txt("ßa"))}, "\"SSa\""},
        {"PROPER", {written(txt("éCOLE ΣΟΦΊΑ"))}, "\"École Σοφία\""},
        {"PROPER", {written(kNA)}, "#N/A"},
    });
}

// TRIM touches the plain space only; tabs and no-break spaces stay and do not join a run. CLEAN
// drops the newline and tab but keeps U+007F, U+0085 and U+00A0.
TEST(TrimAndClean, Cases) {
    expect_calls({
        {"TRIM", {written(txt("  a   b "))}, "\"a b\""},
        {"TRIM", {written(txt("   "))}, "\"\""},
        {"TRIM", {written(txt("a\tb"))}, "\"a\tb\""},
        {"TRIM", {written(txt("a\u00a0 b"))}, "\"a\u00a0 b\""},
        {"TRIM", {written(txt("é  ü"))}, "\"é ü\""},
        {"CLEAN", {written(txt("a\nb\tc"))}, "\"abc\""},
        {"CLEAN", {written(txt("a\u00a0b\x7f\u0085"))}, "\"a\u00a0b\x7f\u0085\""},
        {"CLEAN", {written(num(12))}, "\"12\""},
    });
}

// Matches are taken left to right without overlap, so aaaa holds aa twice: instance 2 gives aab
// and instance 3 changes nothing. The instance is truncated (1.9 acts as 1) and below 1 is an
// error, but a blank one replaces as if left out. An empty search text returns the input before
// the instance is looked at, even when that is #N/A.
TEST(Substitute, Cases) {
    expect_calls({
        {"SUBSTITUTE", {written(txt("aaaa")), written(txt("aa")), written(txt("b"))}, "\"bb\""},
        {"SUBSTITUTE",
         {written(txt("aaaa")), written(txt("aa")), written(txt("b")), written(num(2))},
         "\"aab\""},
        {"SUBSTITUTE",
         {written(txt("aaaa")), written(txt("aa")), written(txt("b")), written(num(3))},
         "\"aaaa\""},
        {"SUBSTITUTE",
         {written(txt("aaaa")), written(txt("aa")), written(txt("b")), written(num(0))},
         "#VALUE!"},
        {"SUBSTITUTE",
         {written(txt("aaaa")), written(txt("aa")), written(txt("b")), written(num(-1))},
         "#VALUE!"},
        {"SUBSTITUTE",
         {written(txt("aaaa")), written(txt("aa")), written(txt("b")), written(num(1.9))},
         "\"baa\""},
        {"SUBSTITUTE",
         {written(txt("banana")), written(txt("an")), written(txt("X")), written(num(2))},
         "\"banXa\""},
        {"SUBSTITUTE", {written(txt("abc")), written(txt("B")), written(txt("x"))}, "\"abc\""},
        {"SUBSTITUTE",
         {written(txt("abc")), written(txt("")), written(txt("x")), written(kNA)},
         "\"abc\""},
        {"SUBSTITUTE", {written(txt("a-b-c")), written(txt("-")), written(txt(""))}, "\"abc\""},
        {"SUBSTITUTE", {written(txt("a-b-c")), written(txt("-")), written(txt("+"))}, "\"a+b+c\""},
        {"SUBSTITUTE", {written(txt("é-é")), written(txt("é")), written(txt("ü"))}, "\"ü-ü\""},
        {"SUBSTITUTE",
         {written(txt("a-b")), written(txt("-")), written(txt("=")), written(Value())},
         "\"a=b\""},
        {"SUBSTITUTE", {written(kNA), written(err(ErrorKind::Div0)), written(txt(""))}, "#N/A"},
    });
    // Growth is refused before the result is built.
    const std::string many(30000, 'a');
    // The result would have 30000 · 5 = 150000 characters, far over the 32767 that a text may
    // hold.
    EXPECT_EQ(show(call_named("SUBSTITUTE",
                              {written(txt(many)), written(txt("a")), written(txt("12345"))})),
              "#VALUE!");
}

// The count is truncated, so 2.9 repeats twice. Empty text gives empty text even for 1e300, so the
// limit applies to the resulting length, not to the count.
TEST(Rept, Cases) {
    expect_calls({
        {"REPT", {written(txt("ab")), written(num(2.9))}, "\"abab\""},
        {"REPT", {written(txt("ab")), written(num(-1))}, "#VALUE!"},
        {"REPT", {written(txt("ab")), written(num(0))}, "\"\""},
        {"REPT", {written(txt("")), written(num(1e300))}, "\"\""},
        {"REPT", {written(txt("é")), written(num(3))}, "\"ééé\""},
        {"REPT", {written(txt("x")), written(num(32768))}, "#VALUE!"},
        // A huge count is refused without building anything.
        {"REPT", {written(txt("abc")), written(num(1e15))}, "#VALUE!"},
    });
    // The longest accepted result, one character below the refused 32768 above. LEN keeps the
    // compared text short.
    EXPECT_EQ(show(call_named(
                  "LEN", {written(call_named("REPT", {written(txt("x")), written(num(32767))}))})),
              "32767");
}

// EXACT turns a number into text first, and does not normalise: é as one code point differs from e
// with a combining accent.
TEST(ExactAndT, Cases) {
    expect_calls({
        {"EXACT", {written(txt("word")), written(txt("WORD"))}, "FALSE"},
        {"EXACT", {written(num(1)), written(txt("1"))}, "TRUE"},
        {"EXACT", {written(txt("é")), written(txt("e\u0301"))}, "FALSE"},
        {"EXACT", {written(txt("a")), written(kNA)}, "#N/A"},
        {"T", {written(num(1))}, "\"\""},
        {"T", {written(boolean(true))}, "\"\""},
        {"T", {written(kNA)}, "#N/A"},
        {"T", {written(txt("x"))}, "\"x\""},
        {"T", {cells(arr(1, 1, {txt("x")}))}, "\"x\""},
    });
}

// CHAR 129 has no assigned character and maps to U+0081, while CODE gives 63, the question mark,
// for a character outside the code page. UNICHAR answers #N/A for the surrogate 55296 but #VALUE!
// for 1114112, one past the last code point.
TEST(CharacterCodes, Cases) {
    expect_calls({
        {"CHAR", {written(num(65))}, "\"A\""},
        {"CHAR", {written(num(128))}, "\"€\""},
        {"CHAR", {written(num(129))}, "\"\u0081\""},
        {"CHAR", {written(num(159))}, "\"Ÿ\""},
        {"CHAR", {written(num(233))}, "\"é\""},
        {"CHAR", {written(num(150))}, "\"–\""},
        {"CHAR", {written(num(0))}, "#VALUE!"},
        {"CHAR", {written(num(256))}, "#VALUE!"},
        {"CHAR", {written(num(65.9))}, "\"A\""},
        {"CODE", {written(txt("€uro"))}, "128"},
        {"CODE", {written(txt("Abc"))}, "65"},
        {"CODE", {written(txt("\u0100"))}, "63"},
        {"CODE", {written(txt("\u0081"))}, "129"},
        {"CODE", {written(txt("Ÿ"))}, "159"},
        {"CODE", {written(txt(""))}, "#VALUE!"},
        {"UNICHAR", {written(num(9731))}, "\"☃\""},
        {"UNICHAR", {written(num(55296))}, "#N/A"},
        {"UNICHAR", {written(num(1114112))}, "#VALUE!"},
        {"UNICHAR", {written(num(0))}, "#VALUE!"},
        {"UNICODE", {written(txt("😀x"))}, "128512"},
        {"UNICODE", {written(txt(""))}, "#VALUE!"},
        {"UNICODE", {written(kNA)}, "#N/A"},
    });
    // CHAR and CODE are inverse over the whole code page.
    for (int b = 1; b <= 255; ++b) {
        // The loop starts at 1 because CHAR(0) is an error. Unassigned codes such as 129 must
        // survive the round trip instead of turning into 63.
        EXPECT_EQ(show(call_named("CODE", {written(call_named("CHAR", {written(num(b))}))})),
                  std::to_string(b));
    }
}

}  // namespace
}  // namespace calvix::functions::testing
