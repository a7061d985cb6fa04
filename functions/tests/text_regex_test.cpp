// functions/tests/text_regex_test.cpp — REGEXTEST, REGEXEXTRACT and
// REGEXREPLACE: compile settings and errors, return modes, occurrences and
// the replacement syntax.
#include <gtest/gtest.h>

#include <string>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"
#include "functions/text/regex_pattern.h"
#include "functions/text/regex_replacement.h"

namespace calvix::functions::testing {
namespace {

// Checks the three regular expression functions at two levels. Whole calls go through expect_calls
// or call_named and pin down results, error codes and the order in which arguments are read. The
// helpers beneath them, which rewrite named groups, measure nesting and split a replacement into
// pieces, are called directly, so a syntax failure can be told from a matching one. Limits are
// tested on both sides of the border, and going over one gives #VALUE!.
const Value kTextRegexNA = err(ErrorKind::NA);

// The case flag is 0 or 1, and any other number tried here is refused, as are an unclosed group
// and a lookahead. Arguments are read in order, so an error in the text hides a broken pattern,
// and an error in the pattern hides the bad flag 5.
TEST(RegexTest, Cases) {
    // The dot matches a whole character, so "^.$" accepts the two-byte é. In the column, the
    // second element fails on its lower-case letters and the third has a digit too few.
    expect_calls({
        {"REGEXTEST", {written(num(123)), written(txt("\\d"))}, "TRUE"},
        {"REGEXTEST", {written(txt("ABC")), written(txt("abc")), written(num(1))}, "TRUE"},
        {"REGEXTEST", {written(txt("ABC")), written(txt("abc")), written(num(0))}, "FALSE"},
        {"REGEXTEST", {written(txt("ABC")), written(txt("abc")), written(num(2))}, "#VALUE!"},
        {"REGEXTEST", {written(txt("abc")), written(txt("(a"))}, "#VALUE!"},
        {"REGEXTEST", {written(txt("abc")), written(txt("(?=a)"))}, "#VALUE!"},
        {"REGEXTEST", {written(kTextRegexNA), written(txt("("))}, "#N/A"},
        {"REGEXTEST",
         {written(txt("a")), written(err(ErrorKind::Div0)), written(num(5))},
         "#DIV/0!"},
        // Named groups in both spellings.
        {"REGEXTEST", {written(txt("2024")), written(txt("(?<y>\\d{4})"))}, "TRUE"},
        {"REGEXTEST", {written(txt("2024")), written(txt("(?P<y>\\d{4})"))}, "TRUE"},
        {"REGEXTEST", {written(txt("é")), written(txt("^.$"))}, "TRUE"},
        // Lifted over a column, one compile serves every element.
        {"REGEXTEST",
         {cells(arr(3, 1, {txt("AB1234"), txt("ab1234"), txt("AB123")})),
          written(txt("^[A-Z]{2}\\d{4}$"))},
         "{TRUE;FALSE;FALSE}"},
    });
}

// A pattern of 32,767 characters compiles and simply does not match, hence FALSE; one more is an
// error. Nesting may reach 100 groups. The last pattern is short and shallow, but its repeats
// multiply to 100 × 100 × 100 = 1,000,000 copies of a, so neither of the other limits would stop
// it.
TEST(RegexTest, PatternLimits) {
    const std::string at_limit = std::string(32767, 'a');
    EXPECT_EQ(show(call_named("REGEXTEST", {written(txt("a")), written(txt(at_limit))})), "FALSE");
    EXPECT_EQ(show(call_named("REGEXTEST", {written(txt("a")), written(txt(at_limit + "a"))})),
              "#VALUE!");
    std::string deep;
    for (int i = 0; i < 101; ++i) deep += "(";
    deep += "a";
    for (int i = 0; i < 101; ++i) deep += ")";
    EXPECT_EQ(show(call_named("REGEXTEST", {written(txt("a")), written(txt(deep))})), "#VALUE!");
    // Dropping the first and last character removes one pair of brackets, leaving exactly 100
    // levels.
    EXPECT_EQ(show(call_named("REGEXTEST",
                              {written(txt("a")), written(txt(deep.substr(1, deep.size() - 2)))})),
              "TRUE");
    // A pattern whose program passes the memory budget is refused.
    EXPECT_EQ(
        show(call_named("REGEXTEST", {written(txt("a")), written(txt("((a{100}){100}){100}"))})),
        "#VALUE!");
}

TEST(RegexPattern, NamedGroupsAndNesting) {
    // Only a real group opening is rewritten. The second (?< follows a backslash and the third
    // stands inside a character class, so both are literal text and must stay as they are.
    EXPECT_EQ(translate_named_groups("(?<y>a)\\(?<x>[(?<z>]"), "(?P<y>a)\\(?<x>[(?<z>]");
    // After (?< an equals sign starts a lookbehind, not a name, so the text is left alone.
    EXPECT_EQ(translate_named_groups("(?<=a)"), "(?<=a)");
    // Depth is measured, not the number of groups: three groups here, but at most two open at
    // once. Escaped brackets and those in a class count for nothing.
    EXPECT_EQ(group_nesting("((a)(b))"), 2);
    EXPECT_EQ(group_nesting("\\(\\([(]"), 0);
}

// Mode 0 returns the first match, mode 1 all matches as a column and mode 2 the groups of the
// first match as a row. An optional group that took no part gives an empty text, which keeps the
// row's width equal to the number of groups. No match is #N/A, in mode 1 too.
TEST(RegexExtract, Cases) {
    // "x*" on "ab" matches emptily before a, before b and at the end, so three rows come back.
    expect_calls({
        {"REGEXEXTRACT", {written(txt("a1b22c333")), written(txt("\\d+"))}, "\"1\""},
        {"REGEXEXTRACT",
         {written(txt("a1b22c333")), written(txt("\\d+")), written(num(1))},
         "{\"1\";\"22\";\"333\"}"},
        {"REGEXEXTRACT",
         {written(txt("a1b22c333")), written(txt("\\d+")), written(num(2))},
         "\"1\""},
        {"REGEXEXTRACT",
         {written(txt("2024-05")), written(txt("(\\d+)-(\\d+)(x)?")), written(num(2))},
         "{\"2024\",\"05\",\"\"}"},
        {"REGEXEXTRACT", {written(txt("abc")), written(txt("\\d"))}, "#N/A"},
        {"REGEXEXTRACT", {written(txt("abc")), written(txt("\\d")), written(num(1))}, "#N/A"},
        {"REGEXEXTRACT", {written(txt("abc")), written(txt("(")), written(num(3))}, "#VALUE!"},
        {"REGEXEXTRACT", {written(txt("abc")), written(txt("a")), written(num(3))}, "#VALUE!"},
        {"REGEXEXTRACT", {written(txt("abc")), written(txt("a")), written(num(-1))}, "#VALUE!"},
        // The return mode is read before the pattern.
        {"REGEXEXTRACT",
         {written(txt("abc")), written(kTextRegexNA), written(err(ErrorKind::Div0))},
         "#DIV/0!"},
        {"REGEXEXTRACT",
         {written(txt("ABC")), written(txt("b")), written(num(0)), written(num(1))},
         "\"B\""},
        // Empty matches are not reported where the previous match ended.
        {"REGEXEXTRACT",
         {written(txt("ab")), written(txt("x*")), written(num(1))},
         "{\"\";\"\";\"\"}"},
        {"REGEXEXTRACT",
         {written(txt("aé😀")), written(txt(".")), written(num(1))},
         "{\"a\";\"é\";\"😀\"}"},
    });
}

// Occurrence 0 replaces every match, a positive number counts from the front and a negative one
// from the back. With two dashes, 2 and -1 name the same one, and 3 or -3 name none, so the text
// comes back unchanged.
TEST(RegexReplace, Cases) {
    // In a replacement, "$1x" is group 1 followed by x. Unknown groups such as $5 or $day expand
    // to nothing, while a dollar sign that starts no valid reference stays as written. "$$" gives
    // one dollar sign, but "$$1" is expected to come out as the literal ${1}.
    expect_calls({
        {"REGEXREPLACE",
         {written(txt("a-b-c")), written(txt("-")), written(txt("+"))},
         "\"a+b+c\""},
        {"REGEXREPLACE",
         {written(txt("a-b-c")), written(txt("-")), written(txt("+")), written(num(2))},
         "\"a-b+c\""},
        {"REGEXREPLACE",
         {written(txt("a-b-c")), written(txt("-")), written(txt("+")), written(num(-1))},
         "\"a-b+c\""},
        {"REGEXREPLACE",
         {written(txt("a-b-c")), written(txt("-")), written(txt("+")), written(num(-2))},
         "\"a+b-c\""},
        {"REGEXREPLACE",
         {written(txt("a-b-c")), written(txt("-")), written(txt("+")), written(num(3))},
         "\"a-b-c\""},
        {"REGEXREPLACE",
         {written(txt("a-b-c")), written(txt("-")), written(txt("+")), written(num(-3))},
         "\"a-b-c\""},
        {"REGEXREPLACE", {written(txt("a")), written(txt("(a)")), written(txt("$1x"))}, "\"ax\""},
        {"REGEXREPLACE", {written(txt("a")), written(txt("(a)")), written(txt("${1}x"))}, "\"ax\""},
        {"REGEXREPLACE", {written(txt("a")), written(txt("(a)")), written(txt("$$"))}, "\"$\""},
        {"REGEXREPLACE", {written(txt("a")), written(txt("(a)")), written(txt("$$1"))}, "\"${1}\""},
        {"REGEXREPLACE",
         {written(txt("abc")), written(txt("x*")), written(txt("-"))},
         "\"-a-b-c-\""},
        {"REGEXREPLACE",
         {written(txt("ab")), written(txt("(a)(b)")), written(txt("[$5]"))},
         "\"[]\""},
        {"REGEXREPLACE",
         {written(txt("ab")), written(txt("(a)(b)")), written(txt("$2$1"))},
         "\"ba\""},
        {"REGEXREPLACE",
         {written(txt("2024-05")), written(txt("(?<year>\\d+)-(?<m>\\d+)")),
          written(txt("${m}/$year/$day"))},
         "\"05/2024/\""},
        {"REGEXREPLACE",
         {written(txt("a")), written(txt("a")), written(txt("$ ${ $"))},
         "\"$ ${ $\""},
        {"REGEXREPLACE",
         {written(txt("ABA")), written(txt("a")), written(txt("x")), written(num(0)),
          written(num(1))},
         "\"xBx\""},
        // Reading order: text, replacement, occurrence, pattern, case flag.
        {"REGEXREPLACE",
         {written(txt("a")), written(kTextRegexNA), written(err(ErrorKind::Div0))},
         "#DIV/0!"},
        {"REGEXREPLACE",
         {written(txt("a")), written(kTextRegexNA), written(txt("x")),
          written(err(ErrorKind::Num))},
         "#NUM!"},
        {"REGEXREPLACE", {written(txt("a")), written(txt("(")), written(txt("x"))}, "#VALUE!"},
    });
}

TEST(RegexReplace, ExpansionBudget) {
    // Each match expands to 5,000 four-byte characters: six fit, seven do not.
    std::string wide;
    for (int i = 0; i < 5000; ++i) wide += "😀";
    // Six copies make 30,000 characters in 120,000 bytes. Seven would need 35,000 characters in
    // 140,000 bytes, and the call must then fail instead of returning a cut text.
    const Value six =
        call_named("REGEXREPLACE", {written(txt("aaaaaa")), written(txt("a")), written(txt(wide))});
    EXPECT_EQ(show(call_named("LEN", {written(six)})), "30000");
    EXPECT_EQ(show(call_named("REGEXREPLACE",
                              {written(txt("aaaaaaa")), written(txt("a")), written(txt(wide))})),
              "#VALUE!");
}

// A replacement becomes a list of literal strings, group numbers and group names.
TEST(ReplacementSyntax, Pieces) {
    using P = std::vector<ReplacementPiece>;
    // A group number ends at the first character that is not a digit, and takes all the digits
    // before it, so "$12" is group 12 and not group 1 followed by 2.
    EXPECT_EQ(parse_replacement("$1a"), (P{std::uint64_t{1}, std::string("a")}));
    EXPECT_EQ(parse_replacement("$12"), (P{std::uint64_t{12}}));
    EXPECT_EQ(parse_replacement("${+3}"), (P{std::uint64_t{3}}));
    EXPECT_EQ(parse_replacement("${}"), (P{GroupName{""}}));
    // Twenty nines do not fit in 64 bits, so the content is kept as a name instead of wrapping
    // round to some other group number.
    EXPECT_EQ(parse_replacement("${99999999999999999999}"), (P{GroupName{"99999999999999999999"}}));
    // The unescaped dollar sign joins its neighbours in one literal piece. Equality compares whole
    // lists, so splitting the literal would fail here.
    EXPECT_EQ(parse_replacement("a$$b"), (P{std::string("a$b")}));
    EXPECT_EQ(parse_replacement("$_x-"), (P{GroupName{"_x"}, std::string("-")}));
}

}  // namespace
}  // namespace calvix::functions::testing
