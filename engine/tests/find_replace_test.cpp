// Find and replace: the wildcard pattern, the matcher, find next and find
// all (order, wrap, scope), and replace (case, whole cell, entry as typed,
// text the entry refuses, no step when nothing matches).
#include "engine/command_families/edit/text_match.h"
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

// The text comes first and the pattern second, in the argument order of wildcard_pattern.
struct PatternCase {
    const char* text;
    const char* pattern;
    bool match;
};

TEST(WildcardPattern, CoversTheWholeText) {
    const PatternCase cases[] = {
        {"abc", "a*", true},
        {"xabc", "a*", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"a*c", "a~*c", true},
        {"abc", "a~*c", false},
        {"a?", "a~?", true},
        {"a~", "a~~", true},
        {"ab", "ab~", true},
        {"abc", "~abc", true},
        {"", "*", true},
        {"", "?", false},
        {"ABC", "abc", false},
        {"aXbXc", "a*b*c", true},
        {"mississippi", "*sip*", true},
        {"é", "?", true},
        {"éa", "?a", true},
        {"aé", "a?", true},
        {"aé", "a??", false},
        // Past the short patterns matched byte by byte.
        {"0123456789012345678901234567890123456789012345678901234567890123456789x",
         "0123456789012345678901234567890123456789012345678901234567890123456789?", true},
        {"0123456789012345678901234567890123456789012345678901234567890123456789",
         "0123456789012345678901234567890123456789012345678901234567890123456789?", false},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(wildcard_pattern(c.text, c.pattern), c.match) << c.text << " / " << c.pattern;
}

// The two flags are match case, then whole cell. Without the second, the searched text may lie
// anywhere in the cell, as the literal star in "x*y" does.
TEST(FindMatcher, CaseWholeCellAndWildcards) {
    EXPECT_TRUE(match_find_text("ABC", "abc", false, true));
    EXPECT_FALSE(match_find_text("abcd", "abc", false, true));
    EXPECT_FALSE(match_find_text("ABC", "abc", true, true));
    EXPECT_TRUE(match_find_text("x*y", "~*", false, false));
    EXPECT_FALSE(match_find_text("xy", "~*", false, false));
    EXPECT_TRUE(match_find_text("a~b", "~b", false, false))
        << "a tilde alone is an ordinary character";
    // With whole cell on, a star still matches an empty text, while a question mark needs exactly
    // one character.
    EXPECT_TRUE(match_find_text("", "*", false, true));
    EXPECT_TRUE(match_find_text("q", "?", false, true));
    EXPECT_FALSE(match_find_text("qq", "?", false, true));
}

TEST(FindMatcher, ReplaceIgnoringCaseKeepsTheRest) {
    EXPECT_EQ(replace_ignore_case("Aa", "a", "b"), "bb");
    EXPECT_EQ(replace_all("Aa", "a", "b"), "Ab");
    // Lowercasing leaves "ß" as it is and does not turn it into "ss", so only the second word
    // matches.
    EXPECT_EQ(replace_ignore_case("Straße STRASSE", "strasse", "x"), "Straße x");
    // The Kelvin sign takes three bytes in UTF-8 and its lowercase "k" one. Offsets found in the
    // lowercased text would then not fit the original, so such texts must be recognised before
    // replacing.
    EXPECT_FALSE(lowercase_keeps_lengths("\u212A"));  // Kelvin sign
    EXPECT_FALSE(lowercase_keeps_lengths("\u0130"));
    EXPECT_TRUE(lowercase_keeps_lengths("ÄÖÜ abc"));
    // Under exact case the plain "k" does not occur in this text, so it comes back unchanged.
    EXPECT_EQ(replace_ignore_case("\u212Aelvin", "k", "x"), "\u212Aelvin")
        << "falls back to exact case";
}

class FindTest : public EditTest {};

TEST_F(FindTest, FindNextGoesByRowsOrColumnsAndWraps) {
    set("B1", "key");
    set("A2", "key");
    // Find starts after the active cell and moves it to the match, so the selection is put back
    // before the second search.
    ok("selection.set", Json{{"range", "A1"}});
    EXPECT_EQ(ok("edit.find", Json{{"what", "key"}})["cell"], "B1");
    ok("selection.set", Json{{"range", "A1"}});
    EXPECT_EQ(ok("edit.find", Json{{"what", "key"}, {"byColumns", true}})["cell"], "A2");
    // The search by columns left A2 active. By rows no match follows it, so the search wraps to
    // B1. The count covers both matches, not only the one returned.
    const Json wrapped = ok("edit.find", Json{{"what", "key"}});
    EXPECT_EQ(wrapped, (Json{{"cell", "B1"}, {"count", 2}, {"sheet", 0}, {"value", "key"}}));
    EXPECT_EQ(doc().selection.active.to_a1(), "B1");
    // The two steps come from the two set() calls.
    EXPECT_TRUE(doc().undo.size() == 2u) << "find makes no undo step";
}

TEST_F(FindTest, FindAllAcrossTheWorkbookReportsSheetNames) {
    (void)doc().workbook_mut().add_sheet("Data");
    set("C3", "apple", 1);
    set("A1", "pineapple", 0);
    // Case is ignored and part of a cell is enough, so "pineapple" counts too. Results follow
    // sheet order, which puts the match on Data second.
    const Json all =
        ok("edit.find", Json{{"what", "APPLE"}, {"all", true}, {"within", "workbook"}});
    EXPECT_EQ(all["count"], 2);
    EXPECT_EQ(all["results"][1], (Json{{"cell", "C3"}, {"sheet", "Data"}, {"value", "apple"}}));
    EXPECT_EQ(ok("edit.find", Json{{"what", "apple"}, {"all", true}})["count"], 1)
        << "the active sheet only";
    EXPECT_EQ(fails("edit.find", Json{{"what", "pear"}}),
              "We couldn't find what you were looking for: pear");
    // An empty search text is treated as an absent one and does not match every cell.
    EXPECT_NE(fails("edit.find", Json{{"what", ""}}).find("missing `what`"), std::string::npos);
}

TEST_F(FindTest, FormulasAreSearchedByTextOrByValue) {
    set("A1", "=1+41");
    set("A2", 1234.5);
    model::Workbook& w = doc().workbook_mut();
    // Derives a style from style 0 with only the number format changed; the cell then shows
    // $1,234.50.
    const std::uint32_t money = w.styles.write().with_num_fmt_text(0, "$#,##0.00");
    (void)w.sheet_mut(0).set_cell_style(1, 0, money);
    EXPECT_EQ(ok("edit.find", Json{{"what", "1+41"}, {"all", true}})["count"], 1);
    // A formula is searched by its text unless "lookIn" says values, so its result 42 is not found
    // here.
    EXPECT_FALSE(run("edit.find", Json{{"what", "42"}}).has_value());
    EXPECT_EQ(ok("edit.find", Json{{"what", "42"}, {"lookIn", "values"}})["cell"], "A1");
    // A constant is matched by the text it shows, not by the stored number, which is why the raw
    // 1234.5 fails below.
    EXPECT_EQ(ok("edit.find", Json{{"what", "$1,234.50"}})["cell"], "A2");
    EXPECT_FALSE(run("edit.find", Json{{"what", "1234.5"}}).has_value());
}

TEST_F(FindTest, ReplaceEntersTheNewTextAsTyped) {
    set("A1", "x12");
    set("A2", "=A1+A10");
    set("A3", "Aa");
    // What remains is "12". It goes through entry as if typed and so becomes a number.
    EXPECT_EQ(ok("edit.replace", Json{{"what", "x"}, {"with", ""}}), (Json{{"replaced", 1}}));
    EXPECT_TRUE(cell("A1")->value.is_number());
    // The replacement works on the formula's characters, not its references, so A10 changes to B10
    // along with A1.
    ok("edit.replace", Json{{"what", "A1"}, {"with", "B1"}});
    EXPECT_EQ(formula_of("A2"), "B1+B10");
    ok("edit.replace", Json{{"what", "a"}, {"with", "b"}, {"matchCase", true}});
    EXPECT_EQ(shown("A3"), "Ab");
    ok("edit.replace", Json{{"what", "Ab"}, {"with", "whole"}, {"wholeCell", true}});
    EXPECT_EQ(shown("A3"), "whole");
    EXPECT_EQ(doc().undo[doc().undo.size() - 1].label, "Replace");
}

TEST_F(FindTest, ReplaceThatBreaksAFormulaStoresText) {
    set("A1", "=SUM(1,2)");
    // The result, =SUM(1+*,2), does not parse as a formula. It is kept as text with its equals
    // sign, so nothing typed is lost.
    ok("edit.replace", Json{{"what", "SUM(1"}, {"with", "SUM(1+*"}});
    EXPECT_EQ(formula_of("A1"), "");
    EXPECT_EQ(shown("A1"), "=SUM(1+*,2)");
}

TEST_F(FindTest, ReplaceOfNothingMakesNoStepAndLeavesTheDocumentClean) {
    set("A1", "abc");
    // Marks the present state as saved; edited() would otherwise already be true from set().
    doc().saved_workbook = doc().workbook_ptr();
    const std::size_t steps = doc().undo.size();
    // No match is a success with a count of 0 here, whereas find answers with an error.
    EXPECT_EQ(ok("edit.replace", Json{{"what", "zzz"}, {"with", "y"}}), (Json{{"replaced", 0}}));
    EXPECT_EQ(doc().undo.size(), steps);
    EXPECT_FALSE(doc().edited());
}

TEST_F(FindTest, ReplaceOneCellTakesTheActiveAddressOnlyAndWildcardsCount) {
    set("A1", "cat");
    set("B1", "cat");
    ok("selection.set", Json{{"range", "B1"}});
    // With "all" false only the active cell B1 is considered, though A1 matches as well.
    EXPECT_EQ(ok("edit.replace", Json{{"what", "cat"}, {"with", "dog"}, {"all", false}}),
              (Json{{"replaced", 1}}));
    EXPECT_EQ(shown("A1"), "cat");
    EXPECT_EQ(shown("B1"), "dog");
    // B1 now reads "dog", so the count of 1 is A1 alone.
    EXPECT_EQ(ok("edit.replace", Json{{"what", "c?t"}, {"with", "x"}}), (Json{{"replaced", 1}}))
        << "a wildcard selects the cell; the literal text is not in it, so it stays";
    EXPECT_EQ(shown("A1"), "cat");
}

TEST_F(FindTest, ReplaceIsRefusedOnLockedCells) {
    set("A1", "cat");
    // Set directly on the workbook after the text is entered, since entry afterwards would meet
    // the same protection.
    doc().workbook_mut().sheet_mut(0).protection.write() = model::SheetProtection{};
    EXPECT_NE(fails("edit.replace", Json{{"what", "cat"}, {"with", "dog"}}).find("protected sheet"),
              std::string::npos);
    EXPECT_EQ(shown("A1"), "cat");
}

}  // namespace
}  // namespace calvix::engine::test
