// engine/tests/spelling_commands_test.cpp — tests of the spelling commands and their rules.
//
// The spelling check, the user dictionary, changing words and the thesaurus:
// the word rules on a small injected list, the commands through the
// registry, and one sheet checked against the system's own word list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/command_families/spelling/spell_check.h"
#include "engine/files/tests/temp_folder.h"
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

// The first tests exercise the word rules directly on small lists; the fixture's tests then run
// the review commands on a document. The commands take their word list from a place shared by the
// whole process, so the fixture swaps in a test list before a command and puts the system's list
// back when the test ends. Checking and the dictionary leave the workbook alone, while changing a
// word edits it through the ordinary cell and replace commands.
std::shared_ptr<const WordList> list_of(std::string_view text) {
    return std::make_shared<const WordList>(WordList::from_text(text));
}

// Holds an open document and lets a test choose the word list. A test has to call use() before it
// counts on particular words being known or unknown.
class SpellingTest : public EditTest {
  protected:
    void use(std::string_view words) { replace_word_list_for_tests(list_of(words)); }
    // The replacement outlives the fixture object, so without this reset the next test would check
    // against this test's words.
    ~SpellingTest() override { replace_word_list_for_tests(nullptr); }
    // Runs the check and also asserts what holds for every check: the workbook is the same object
    // as before, no undo step is added, and "done" is true exactly when nothing was flagged.
    Json issues(Json params = Json::object()) {
        const WorkbookPtr before = doc().workbook_ptr();
        const std::size_t undo = doc().undo.size();
        Json got = ok("review.spelling", std::move(params));
        EXPECT_TRUE(doc().workbook_ptr().same(before));
        EXPECT_EQ(doc().undo.size(), undo);
        EXPECT_EQ(got["done"], got["issues"].empty());
        return got["issues"];
    }
    // Keeps the order of the issues and any repeats, so tests can compare both.
    std::vector<std::string> words_flagged(Json params = Json::object()) {
        std::vector<std::string> out;
        for (const Json& i : issues(std::move(params))) out.push_back(i["word"]);
        return out;
    }
};

TEST(SpellingWords, SplitOnNonLettersAndTrimApostrophes) {
    // Apostrophes are trimmed at the ends of a word but kept inside it. The curly one in the third
    // case is not a letter and not the plain apostrophe, so it splits the word. A run of plain
    // apostrophes is trimmed to an empty word, which stays in the list.
    const struct {
        std::string_view text;
        std::vector<std::string_view> words;
    } cases[] = {
        {"'quoted' rock'n'roll", {"quoted", "rock'n'roll"}},
        {"abc123def", {"abc", "def"}},
        {"it\u2019s ''' naïve", {"it", "s", "", "naïve"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(spelling_words(c.text), c.words) << c.text;
}

TEST(SpellingWords, KnownWordsAndSkips) {
    const WordList list = WordList::from_text("walk\nbox\nbake\nquick\nplay\njohn\ncity\n");
    // User words match whatever their case, but take no endings: "zorblats" is unknown, while
    // "walks" is accepted from "walk" in the main list.
    const std::vector<std::string> user{"Zorblat"};
    for (std::string_view w : {"walks", "boxes", "walked", "baking", "quickly", "players", "John's",
                               "cities", "zorblat", "ZorBlat", "WALK"})
        EXPECT_TRUE(is_known_word(w, list, user)) << w;
    // The trailing apostrophe of "bakes'" is not trimmed here; spelling_words does that before a
    // word gets this far.
    for (std::string_view w : {"zorblats", "walkz", "bakes'"})
        EXPECT_FALSE(is_known_word(w, list, user)) << w;
    // Words all in capitals, single letters and words with letters outside ASCII are not checked.
    for (std::string_view w : {"NASA", "I", "a", "café", "naïve"})
        EXPECT_TRUE(skipped_word(w)) << w;
    // The apostrophe keeps "DON'T" from counting as all capitals, so it is checked.
    for (std::string_view w : {"DON'T", "Teh", "ab"}) EXPECT_FALSE(skipped_word(w)) << w;
}

// Two neighbours typed in the wrong order are the likeliest slip: with more
// one-edit words than are offered, the swap is kept over wrong letters and
// wrong lengths, and the offer is still in byte order.
TEST(SpellingWords, ASwapOfNeighboursIsOfferedBeforeFartherEdits) {
    const WordList crowd =
        WordList::from_text("eh\nmeh\ntea\ntech\nted\ntee\ntel\nten\ntet\ntex\nth\nthe\n");
    // Eight words differ from "teh" by one wrong letter. "the" takes one of the six places and the
    // first five of the eight in byte order take the rest, so "ten", "tet" and "tex" drop out, as
    // do the shorter and longer words.
    EXPECT_EQ(spelling_suggestions("teh", crowd),
              (std::vector<std::string>{"meh", "tea", "ted", "tee", "tel", "the"}));
    // The capital of the typed word is carried over to the suggestions.
    EXPECT_EQ(spelling_suggestions("Teh", crowd).back(), "The");
}

TEST(SpellingWords, SuggestionsAreSortedCappedAndCapitalised) {
    const WordList list = WordList::from_text("cat\nten\nthe\neh\nteh s\n");
    // One edit is the limit: dropping a letter gives "eh", changing one gives "ten", a swap gives
    // "the", and "cat" is too far away.
    EXPECT_EQ(spelling_suggestions("Teh", list), (std::vector<std::string>{"Eh", "Ten", "The"}));
    const WordList many = WordList::from_text("bat\ncat\ndat\neat\nfat\ngat\nhat\nat\n");
    // Seven wrong letters outrank one letter too many: "at" is cut first.
    const auto six = spelling_suggestions("xat", many);
    // Seven words tie on one wrong letter, so byte order decides and "hat" is left out as well.
    EXPECT_EQ(six, (std::vector<std::string>{"bat", "cat", "dat", "eat", "fat", "gat"}));
    EXPECT_TRUE(spelling_suggestions(std::string(70, 'q'), many).empty());
    // "aat" is reached by a substitution and by an insertion: listed once.
    EXPECT_EQ(spelling_suggestions("aa", WordList::from_text("aat")),
              std::vector<std::string>{"aat"});
}

TEST(SpellingWords, WordListLoadsTheFirstReadableUtf8File) {
    const TempFolder temp;
    const auto dir = temp.path;
    const auto bad = (dir / "bad").string();
    const auto good = (dir / "good").string();
    // The byte 0xFF never occurs in UTF-8, so the whole file is passed over and nothing of it
    // reaches the list. The stream is a temporary that closes at the end of the statement, so the
    // bytes are on disk before the load.
    std::ofstream(bad) << "caf\xff\n";
    // Spaces around a word and the carriage return are removed, the blank line is dropped, and
    // letters are lower-cased, accented ones included.
    std::ofstream(good) << "  Apple \r\nbanana\n\nÉCOLE\n";
    const std::string missing = (dir / "missing").string();
    const std::string_view paths[] = {missing, bad, good};
    const WordList list = load_word_list(paths);
    EXPECT_EQ(std::vector(list.sorted().begin(), list.sorted().end()),
              (std::vector<std::string_view>{"apple", "banana", "école"}));
    const std::string_view none[] = {missing};
    // When no path can be read the result is an empty list, which the commands treat as having no
    // dictionary.
    EXPECT_TRUE(load_word_list(none).empty());
}

TEST_F(SpellingTest, ChecksTextConstantsInScanOrder) {
    use("cat\nten\nthe\n");
    set("B3", "Teh cat");
    set("A1", "=\"mispeled\"");
    set("A2", 12);
    set("C1", "mispeled");
    // The scan goes row by row, so C1 comes before B3. The formula in A1 shows the same misspelt
    // word but is not checked, because only typed text is.
    EXPECT_EQ(issues(), Json::parse(R"([
        {"cell":"C1","suggestions":[],"word":"mispeled"},
        {"cell":"B3","suggestions":["Ten","The"],"word":"Teh"}])"));
    EXPECT_EQ(words_flagged({{"range", "B1:B10"}}), std::vector<std::string>{"Teh"});
    EXPECT_EQ(words_flagged({{"range", "A1:A2,C1"}}), std::vector<std::string>{});
    ok("review.addToDictionary", {{"word", "Mispeled"}});
    // The word was added with a capital, yet it now covers the lower-case "mispeled" in C1.
    EXPECT_EQ(words_flagged(), std::vector<std::string>{"Teh"});
    EXPECT_EQ(engine.journal.entries.back().id, "review.addToDictionary");
}

TEST_F(SpellingTest, StopsAfterTheCellThatReachesFiveHundred) {
    use("the\n");
    model::Sheet& s = doc().workbook_mut().sheet_mut(0);
    // Rows 0 to 498 give one issue each, 499 together. Row 499 holds three unknown words, and a
    // cell is finished once begun, so the total is 499 + 3 = 502 and the last hundred rows are not
    // reached.
    for (std::uint32_t r = 0; r < 600; ++r)
        ASSERT_TRUE(s.set_value(r, 0, Value::text_from_str(r == 499 ? "xq qz zx" : "qx")));
    EXPECT_EQ(issues().size(), 502u);
}

TEST_F(SpellingTest, NoWordListIsAnError) {
    use("");
    EXPECT_EQ(fails("review.spelling"),
              "No dictionary is available on this system (Tessary uses the system word list).");
    // With an empty list the thesaurus answers with no words, where the check reports an error.
    EXPECT_EQ(ok("review.thesaurus", {{"word", "running"}}), Json::array());
}

TEST_F(SpellingTest, AddToDictionaryTouchesOnlyPrefs) {
    const WorkbookPtr before = doc().workbook_ptr();
    ok("review.addToDictionary", {{"word", "Zorblat"}});
    ok("review.addToDictionary", {{"word", "ZORBLAT"}});
    // The second call differs only in case, so it adds nothing and the first spelling is kept.
    EXPECT_EQ(engine.prefs.user_dictionary, std::vector<std::string>{"Zorblat"});
    EXPECT_TRUE(doc().workbook_ptr().same(before));
    EXPECT_TRUE(doc().undo.empty());
    // A value of the wrong type is reported in the same way as a missing one.
    EXPECT_EQ(fails("review.addToDictionary", {{"word", 3}}),
              "invalid parameters for `review.addToDictionary`: missing `word`");
}

// One cell: its typed text with the first occurrence replaced, wherever it
// stands (inside a longer word, inside a formula), entered as "cell.set"
// enters it; the answer is that command's.
TEST_F(SpellingTest, ChangeEntersTheCellsTextWithTheFirstOccurrenceReplaced) {
    set("B3", "teh teh");
    set("B4", "tehran");
    set("B5", "=\"teh\"&\"x\"");
    set("B6", "Teh cat");
    EXPECT_EQ(ok("review.changeSpelling", {{"cell", "B3"}, {"word", "teh"}, {"to", "the"}}),
              (Json{{"cell", "B3"}, {"value", "the teh"}}));
    ok("review.changeSpelling", {{"cell", "B4"}, {"word", "teh"}, {"to", "the"}});
    EXPECT_EQ(shown("B4"), "theran");
    // The replacement is made in the formula's source, and the answer shows the recalculated
    // value: "the" joined with "x".
    EXPECT_EQ(ok("review.changeSpelling", {{"cell", "B5"}, {"word", "teh"}, {"to", "the"}}),
              (Json{{"cell", "B5"}, {"value", "thex"}}));
    EXPECT_EQ(formula_of("B5"), "\"the\"&\"x\"");
    // The case must match: the text is entered again unchanged.
    EXPECT_EQ(ok("review.changeSpelling", {{"cell", "B6"}, {"word", "teh"}, {"to", "the"}}),
              (Json{{"cell", "B6"}, {"value", "Teh cat"}}));
    EXPECT_EQ(shown("B6"), "Teh cat");
    // A correction is entered as typed: a number stays a number.
    set("B7", "1O");
    ok("review.changeSpelling", {{"cell", "B7"}, {"word", "O"}, {"to", "0"}});
    const Value b7 = wb().sheet(0).value_at(6, 1);
    ASSERT_TRUE(b7.is_number());
    EXPECT_EQ(b7.as_number(), 10);
}

// Every case-matching occurrence on the active sheet, through "edit.replace".
TEST_F(SpellingTest, ChangeAllReplacesEveryOccurrenceOnTheSheet) {
    set("B3", "teh teh");
    set("B4", "tehran");
    set("B6", "Teh cat");
    set("A1", "teh", 0);
    ASSERT_TRUE(doc().workbook_mut().add_sheet("Other"));
    set("A1", "teh", 1);
    const std::size_t undo = doc().undo.size();
    // The count is of cells, not occurrences: B3 has two of the latter, but only B3, B4 and A1 are
    // counted.
    EXPECT_EQ(ok("review.changeSpelling", {{"all", true}, {"word", "teh"}, {"to", "the"}}),
              (Json{{"replaced", 3}}))
        << "the replace command's answer: the cells it changed";
    EXPECT_EQ(doc().undo.size(), undo + 1) << "one step";
    EXPECT_EQ(shown("B3"), "the the");
    EXPECT_EQ(shown("B4"), "theran");
    EXPECT_EQ(shown("A1"), "the");
    EXPECT_EQ(shown("B6"), "Teh cat") << "the case must match";
    EXPECT_EQ(shown("A1", 1), "teh") << "other sheets are not touched";
}

TEST_F(SpellingTest, ChangeNeedsItsWordsAndACell) {
    // The text "true" is not the boolean true, so the command takes its one-cell form and asks for
    // a cell.
    EXPECT_EQ(fails("review.changeSpelling", {{"all", "true"}, {"word", "a"}, {"to", "b"}}),
              "invalid parameters for `review.changeSpelling`: missing `cell`");
    EXPECT_EQ(fails("review.changeSpelling", {{"cell", "A1"}, {"to", "b"}}),
              "invalid parameters for `review.changeSpelling`: missing `word`");
    EXPECT_EQ(fails("review.changeSpelling", {{"cell", "A1"}, {"word", "b"}}),
              "invalid parameters for `review.changeSpelling`: missing `to`");
}

TEST_F(SpellingTest, ThesaurusSharesTheStem) {
    use("cat\ncats\ncattle\ncatastrophe\nrunning\nrunnier\nrunnin\nrun\n");
    // A word of two letters, or no word at all, gives an empty answer and not an error.
    EXPECT_EQ(ok("review.thesaurus", {{"word", "at"}}), Json::array());
    EXPECT_EQ(ok("review.thesaurus"), Json::array());
    // "cats" adds one letter to "cat" and "cattle" three; "catastrophe" begins the same way but
    // adds eight and is left out.
    EXPECT_EQ(ok("review.thesaurus", {{"word", "cat"}}), Json::parse(R"(["cats","cattle"])"));
    EXPECT_EQ(ok("review.thesaurus", {{"word", "Running"}}),
              Json::parse(R"(["runnier","runnin"])"));
    std::string many;
    // Makes 26 words, "doga" to "dogz". The answer stops at 20, and since "dogs" is skipped, the
    // twentieth is "dogu", the 21st letter.
    for (char a = 'a'; a <= 'z'; ++a) many += std::string("dog") + a + "\n";
    use(many);
    const Json twenty = ok("review.thesaurus", {{"word", "dogs"}});
    ASSERT_EQ(twenty.size(), 20u);
    EXPECT_EQ(twenty[0], "doga");
    EXPECT_EQ(twenty[19], "dogu") << "dogs itself is left out";
}

TEST_F(SpellingTest, SystemWordListChecksASheet) {
    replace_word_list_for_tests(nullptr);
    // This test depends on the machine, so a missing list stops it here with the cause rather than
    // with a puzzling difference further down.
    ASSERT_FALSE(system_word_list().empty())
        << "the system word list (Debian's wamerican) is not installed";
    set("A1", "The quick brown fox jumps over the lazy dog");
    set("A2", "Wroking cities walked happily");
    const Json got = issues();
    // Exactly one issue also means that the correct words, inflected ones such as "walked" and
    // "cities" among them, were accepted.
    ASSERT_EQ(got.size(), 1u) << got.dump();
    EXPECT_EQ(got[0]["word"], "Wroking");
    const auto& suggestions = got[0]["suggestions"];
    EXPECT_NE(std::ranges::find(suggestions, Json("Working")), suggestions.end()) << got.dump();
}

}  // namespace
}  // namespace calvix::engine::test
