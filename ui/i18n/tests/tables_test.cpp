// ui/i18n/tests/tables_test.cpp — the language tables against the key lists
// (a fixture copied from the catalogue's documentation, not read from the
// catalogue), the translations those lists quote, the form every text keeps
// of its key, and the exactness of the lookup.
#include "ui/i18n/tables.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "test_support/test_paths.h"
#include "ui/i18n/tr.h"

namespace calvix::ui {

// Generated tables are read back through table_size and table_entry, copied into ordered maps and
// compared with fixtures and with expectations written out here. read_rows feeds key_group, which
// together with language_groups gives the keys each language should hold. Parameterised tests
// check completeness, form and exact lookup for each table, and the tests after them pin
// fallbacks, shared texts, spelling and counts. Several expectations describe the same texts from
// different sides, so one changed translation may need edits in more than one test. This printer
// sits outside the unnamed namespace, beside Language, where GoogleTest finds it by
// argument-dependent lookup.
void PrintTo(const Language& language, std::ostream* os) {
    *os << language.code();
}

namespace {

// More lenient than the generator's function of the same name: a backslash without an n after it
// is kept as it stands.
std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// A text for a failure message: line feeds written as \n.
std::string shown(std::string_view s) {
    std::string out;
    for (const char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// Callers index the columns directly, so a row must have as many as its test reads. A trailing
// empty column is lost, because getline yields nothing after the last tab.
std::vector<std::vector<std::string>> read_rows(const std::string& name) {
    std::ifstream in(std::string(calvix::test_paths::test_data()) + "/" + name, std::ios::binary);
    // ASSERT_TRUE cannot be used in a function that returns a value. After a failed open the rows
    // come back empty and the calling test goes on.
    EXPECT_TRUE(in) << name;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, '\t')) cols.push_back(unescape(col));
        rows.push_back(cols);
    }
    return rows;
}

// The groups each language translates.
const std::map<std::string, std::set<int>>& language_groups() {
    // Written out here and not taken from the generator's input, so a language that gains or loses
    // a group needs an edit here as well, together with the counts that follow from it.
    static const std::map<std::string, std::set<int>> groups = {
        {"es", {1, 2, 3, 4, 6, 8, 10}},
        {"el", {1, 2, 3, 5, 7, 8, 9, 10, 11}},
        {"zh", {1, 2, 3, 4, 6}},
        {"ja", {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14}},
        {"ko", {1, 2, 3, 4, 6}},
        {"ru", {1, 2, 3, 4, 6}},
        {"pt", {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13}},
        {"de", {1, 2, 3, 4, 5, 6, 12}},
        {"cs", {1, 2, 3, 4, 5, 6, 7}},
        {"fr", {1, 2, 3, 4, 6}},
        {"sr", {1, 2, 3, 4, 6}},
        {"tr", {1}},
        {"pl", {1, 2, 3, 5, 7, 8, 9, 10, 11}},
        {"it", {1, 2, 3, 5, 7, 8, 9, 10, 11}},
        {"uk", {1, 2, 3, 5, 7, 8, 9, 10, 11}},
        {"vi", {1}},
        {"nl", {1, 2, 5, 7}},
        {"ro", {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15}},
    };
    return groups;
}

// Group of each key, from the fixture.
const std::map<std::string, int>& key_group() {
    // Read on first use and kept for the whole run. Column 0 is the group and column 1 the key; a
    // key listed twice would keep its last group and lower the total that the catalogue test
    // checks.
    static const std::map<std::string, int> keys = [] {
        std::map<std::string, int> out;
        for (const auto& row : read_rows("key_groups.tsv")) out[row[1]] = std::stoi(row[0]);
        return out;
    }();
    return keys;
}

// `at` throws for a code without groups, which includes "en".
std::set<std::string> expected_keys(const std::string& code) {
    std::set<std::string> out;
    const auto& groups = language_groups().at(code);
    for (const auto& [key, group] : key_group())
        if (groups.contains(group)) out.insert(key);
    return out;
}

// The copy is ordered by key bytes, not by the table's length-first order. A repeated key would be
// dropped by emplace and show up as a map smaller than expected.
std::map<std::string, std::string> table_map(Language l) {
    std::map<std::string, std::string> out;
    for (std::size_t i = 0; i < table_size(l); ++i) {
        const TableEntry e = table_entry(l, i);
        out.emplace(std::string(e.key), std::string(e.text));
    }
    return out;
}

// English is left out because it has no table: table_of gives a null pointer for it, and
// table_entry would dereference one.
std::vector<Language> table_languages() {
    std::vector<Language> out;
    for (const Language l : Language::ALL)
        if (l != Language::English) out.push_back(l);
    return out;
}

TEST(KeyCatalogue, GroupSizesAndLanguageCounts) {
    std::map<int, int> sizes;
    for (const auto& [key, group] : key_group()) ++sizes[group];
    // These sizes explain the counts below: Dutch translates groups 1, 2, 5 and 7, so it needs 414
    // + 6 + 8 + 97 = 525 keys.
    const std::map<int, int> want = {{1, 414}, {2, 6},  {3, 3},  {4, 16},   {5, 8},
                                     {6, 4},   {7, 97}, {8, 3},  {9, 417},  {10, 27},
                                     {11, 1},  {12, 4}, {13, 2}, {14, 144}, {15, 23}};
    EXPECT_EQ(sizes, want);
    EXPECT_EQ(key_group().size(), 1169u);
    const std::map<std::string, std::size_t> counts = {
        {"es", 473}, {"el", 976}, {"zh", 443}, {"ja", 1118}, {"ko", 443}, {"ru", 443},
        {"pt", 974}, {"de", 455}, {"cs", 548}, {"fr", 443},  {"sr", 443}, {"tr", 414},
        {"pl", 976}, {"it", 976}, {"uk", 976}, {"vi", 414},  {"nl", 525}, {"ro", 1021}};
    // This checks the fixture against the group lists and does not touch the generated tables.
    for (const auto& [code, n] : counts) EXPECT_EQ(expected_keys(code).size(), n) << code;
}

TEST(KeyCatalogue, TheFourTableListAgreesWithTheGroups) {
    std::map<std::string, std::set<std::string>> listed;
    for (const auto& row : read_rows("four_table_keys.tsv")) {
        // Column 0 holds several codes separated by blanks and column 1 the key, so one row can
        // add its key to several languages.
        std::stringstream ss(row[0]);
        std::string code;
        while (ss >> code) listed[code].insert(row[1]);
    }
    // operator[] creates an empty set for a code that no row lists, so a missing language appears
    // as a mismatch.
    for (const std::string code : {"es", "el", "pt", "de"})
        EXPECT_EQ(listed[code], expected_keys(code)) << code;
}

// The parameter is the language under test; the instantiation further down runs each TEST_P of
// this suite once per language that has a table.
class TableTest : public ::testing::TestWithParam<Language> {};

// Every key of the language's groups has a translation, and the table
// holds no other key.
TEST_P(TableTest, HoldsExactlyItsKeysEachTranslated) {
    const Language l = GetParam();
    const auto want = expected_keys(std::string(l.code()));
    const auto have = table_map(l);
    // Both lists are collected first, so that one failure reports how many keys are wrong and
    // names the first, instead of one failure per key.
    std::vector<std::string> missing, extra;
    for (const auto& key : want)
        if (!have.contains(key)) missing.push_back(key);
    for (const auto& [key, text] : have)
        if (!want.contains(key)) extra.push_back(key);
    // The streamed operands are evaluated only when the check fails, so front() is not reached on
    // an empty vector.
    EXPECT_TRUE(extra.empty()) << extra.size() << " keys outside the table's groups, first "
                               << extra.front();
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << want.size()
                                 << " keys without a translation, first \""
                                 << (missing.empty() ? "" : shown(missing.front())) << "\"";
}

// The result is sorted because a translation may move its slots: "{b} of {a}" and "{a}: {b}" both
// give {a}, {b}. Repeated slots stay in the list, so their number must match as well. A brace that
// is not closed ends the scan.
std::vector<std::string> placeholders(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t at = s.find('{'); at != std::string_view::npos; at = s.find('{', at + 1)) {
        const std::size_t end = s.find('}', at);
        if (end == std::string_view::npos) break;
        out.emplace_back(s.substr(at, end - at + 1));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The search moves on by one byte, so overlapping matches count too: "aa" is found twice in "aaa".
std::size_t count_of(std::string_view s, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string_view::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

// Every text keeps the form of its key.
TEST_P(TableTest, EveryTextKeepsTheFormOfItsKey) {
    const Language l = GetParam();
    // ICU reports through this status and does not throw. A failure has to stop the test before
    // nfc is used.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    ASSERT_TRUE(U_SUCCESS(status));
    for (const auto& [key, text] : table_map(l)) {
        SCOPED_TRACE(std::string(l.code()) + " \"" + shown(key) + "\" → \"" + shown(text) + "\"");
        EXPECT_FALSE(text.empty());
        // The bar separates a context prefix from the label in a key; a translation is the label
        // alone and carries none.
        EXPECT_EQ(text.find('|'), std::string::npos);
        EXPECT_LE(count_of(text, "\n"), 1u);
        // A slot that was renamed or dropped in translation would leave fill_slot nothing to
        // replace, and the value would be missing from the message.
        EXPECT_EQ(placeholders(text), placeholders(key));
        const auto ends = [](std::string_view s, std::string_view e) { return s.ends_with(e); };
        EXPECT_EQ(ends(text, "…"), ends(key, "…"));
        EXPECT_EQ(ends(text, ":"), ends(key, ":"));
        EXPECT_EQ(text.starts_with(' '), key.starts_with(' '));
        for (const std::string_view glyph : {"⌘", "⇧", "⌃"})
            EXPECT_EQ(count_of(text, glyph), count_of(key, glyph)) << glyph;
        const icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
        EXPECT_TRUE(nfc->isNormalized(u, status));
        // ICU strings are UTF-16, so a code point above U+FFFF takes two units and the step has to
        // be U16_LENGTH, not 1.
        for (int32_t i = 0; i < u.length();) {
            const UChar32 c = u.char32At(i);
            // Normalisation alone does not rule marks out: NFC keeps a combining mark where no
            // composed character exists. The mask covers the nonspacing, spacing and enclosing
            // marks.
            EXPECT_FALSE(U_GET_GC_MASK(c) & U_GC_M_MASK) << "combining mark U+" << std::hex << c;
            // fromUTF8 puts U+FFFD in place of malformed bytes, so this also catches broken UTF-8
            // in a table.
            EXPECT_NE(c, 0xFFFD);
            i += U16_LENGTH(c);
        }
    }
}

// The lookup is exact: case, a blank or three dots for the ellipsis make
// another text; the empty text and lengths no key has are misses.
TEST_P(TableTest, MatchesWholeKeysByteForByte) {
    const TableLookup table = table_of(GetParam());
    // This has to be an ASSERT: the calls below go through the pointer.
    ASSERT_NE(table, nullptr);
    // The misses include near variants in case, blanks and dots. The explicit length 5 keeps the
    // null byte of the last one in the view, which a plain literal would lose.
    for (const std::string_view miss : std::initializer_list<std::string_view>{
             "", "bold", "Bold ", " Bold", "BOLD", "Format Cells...", "home", "Cut ", "Tab|Insert2",
             "x", std::string_view("Bold\0", 5)})
        EXPECT_FALSE(table(miss)) << GetParam().code() << " \"" << miss << "\"";
    // At 200 bytes this is far longer than the 77 of the longest key in the four tables measured
    // below. A length above max_length must be refused before by_length is indexed with it.
    EXPECT_FALSE(table(std::string(200, 'a')));
    // Every stored entry is found, at its stored address.
    for (std::size_t i = 0; i < table_size(GetParam()); ++i) {
        const TableEntry e = table_entry(GetParam(), i);
        // The copy lives at another address, so a hit proves that bytes were compared and not
        // pointers.
        const std::string copy(e.key);
        const auto hit = table(copy);
        ASSERT_TRUE(hit) << copy;
        EXPECT_EQ(hit->data(), e.text.data());
        EXPECT_EQ(hit->size(), e.text.size());
        // The same address shows that tr hands out the table's own view and not a copy of the
        // text.
        EXPECT_EQ(tr(GetParam(), copy).data(), e.text.data());
    }
}

// The code becomes the suffix of the test name. GoogleTest requires such names to be unique and
// made of letters and digits, which the two-letter codes are.
INSTANTIATE_TEST_SUITE_P(Languages, TableTest, ::testing::ValuesIn(table_languages()),
                         [](const auto& info) { return std::string(info.param.code()); });

// The optional is dereferenced unchecked, so the code must be one that the parser knows.
Language by_code(const std::string& code) {
    return *parse_language_code(code);
}

TEST(Tables, TheQuotedTranslationsStandByteForByte) {
    // The columns are language code, key and quoted text. The language must have a table, because
    // the pointer from table_of is called directly.
    for (const auto& row : read_rows("quoted_translations.tsv")) {
        const Language l = by_code(row[0]);
        const auto hit = table_of(l)(row[1]);
        EXPECT_TRUE(hit && *hit == row[2])
            << row[0] << " \"" << shown(row[1]) << "\" gives \"" << (hit ? shown(*hit) : "(none)")
            << "\", quoted \"" << shown(row[2]) << "\"";
    }
}

// A key that a table lacks falls back to the English after the bar, not to
// the table's text for the bare key.
TEST(Tables, KeysOutsideATableShowInEnglish) {
    struct Case {
        Language language;
        std::string_view text, want;
    };
    // Keys with a context expect the part after the bar, such as "Insert" for "Tab|Insert"; keys
    // without one expect themselves.
    const Case cases[] = {
        {Language::Spanish, "Tab|Insert", "Insert"},
        {Language::German, "Tab|Insert", "Insert"},
        {Language::Turkish, "Tab|Insert", "Insert"},
        {Language::Russian, "Format Cells|Fill", "Fill"},
        {Language::Serbian, "Format Cells|Fill", "Fill"},
        {Language::Vietnamese, "Format Cells|Fill", "Fill"},
        {Language::Japanese, "Options|Editing", "Editing"},
        {Language::Korean, "Options|Editing", "Editing"},
        {Language::ChineseSimplified, "Options|Editing", "Editing"},
        {Language::French, "Options|Editing", "Editing"},
        {Language::Korean, "OK", "OK"},
        {Language::Spanish, "OK", "OK"},
        {Language::Italian, "Rename", "Rename"},
        {Language::Dutch, "AutoSave", "AutoSave"},
        {Language::Romanian, "Maximum Iterations:", "Maximum Iterations:"},
        {Language::Korean, "Histogram", "Histogram"},
    };
    for (const Case& c : cases) {
        // Both halves matter: the table must miss, and tr must then supply the English. Checking
        // tr alone could not tell a fallback from an entry that happens to hold the English word.
        EXPECT_FALSE(table_of(c.language)(c.text)) << c.language.code() << " " << c.text;
        EXPECT_EQ(tr(c.language, c.text), c.want) << c.language.code();
    }
    // The loop runs over ALL, so English, which has no table, is asked through tr as well.
    for (const Language l : Language::ALL) {
        if (l == Language::Japanese) continue;
        EXPECT_EQ(tr(l, "Bottom Border"), "Bottom Border") << l.code();
    }
    // In language_groups Japanese alone has group 14 and Romanian alone has group 15; the two
    // loops skip one of these languages each.
    for (const Language l : Language::ALL) {
        if (l == Language::Romanian) continue;
        EXPECT_EQ(tr(l, "Printer"), "Printer") << l.code();
    }
}

// Where the tables say which entries read as their key, exactly those do.
TEST(Tables, TextsEqualToTheirKey) {
    struct Case {
        std::string code;
        std::set<std::string> keys;
    };
    // The sizes of these sets return as the `equal` column of the count test below, for example 18
    // for French and 21 for Italian, so a change here has to be made there too.
    const Case cases[] = {
        {"ja", {"OK", "Web", "100%"}},
        {"ko", {"100%"}},
        {"ru", {"100%"}},
        {"zh", {"100%"}},
        {"sr", {"100%", "Filter", "PDF (*.pdf)"}},
        {"pl", {"100%", "PDF (*.pdf)", "Solver", "Symbol", "€ Euro", "Histogram", "OK"}},
        {"fr",
         {"Date", "Zoom", "Notes", "Point", "Format", "Macros", "Macros…", "Normal", "Options",
          "Fraction", "Portrait", "Animations", "Horizontal", "Description", "Orientation",
          "PDF (*.pdf)", "Version", "Licence"}},
        {"tr", {"Normal"}},
        {"it",
         {"100%",        "Auto",     "File",     "Home",      "Stop",        "Zoom",  "Solver",
          "PDF (*.pdf)", "OK",       "Max",      "Min",       "Web",         "Area",  "Radar",
          "Database",    "Formula:", "Password", "Password:", " (password)", "Zoom…", "€ Euro"}},
        {"vi", {"100%", "Solver", "PivotTable", "PDF (*.pdf)"}},
        {"nl",
         {"100%", "Info", "Link", "Recent", "Solver", "Top 10%", "Checkbox", "Spelling",
          "Percentage", "Sparklines", "PDF (*.pdf)", "Link…", "€ Euro", "Spelling (F7)"}},
        {"ro", {"100%",        "Enter",      "Format", "General",  "Link",      "Manual",
                "PDF (*.pdf)", "PivotTable", "Solver", "Special",  "Subtotal",  "Text",
                "Zoom",        "OK",         "Max",    "Min",      "Tab",       "Web",
                "Font",        "Combo",      "Radar",  "Vertical", "Interval:", "Special…",
                "Diagonal ↗",  "Diagonal ↘", "Slicer", "Zoom…",    "€ Euro",    "Compact",
                "Link…"}},
    };
    for (const Case& c : cases) {
        std::set<std::string> equal;
        for (const auto& [key, text] : table_map(by_code(c.code)))
            if (key == text) equal.insert(key);
        // Comparing whole sets catches both directions: a translation that fell back to English,
        // and a listed entry that has since been translated.
        EXPECT_EQ(equal, c.keys) << c.code;
    }
}

// One label asked for in two dialogs (spelled with a capital in one) reads
// the same in both, up to letter case; and the protection choices for
// cells, columns and rows start with one verb form, as a list of like
// permissions does (a Romanian text once trailed a dangling "with").
TEST(Tables, LikeLabelsReadAlike) {
    for (const Language l : table_languages()) {
        const auto table = table_map(l);
        // Absent keys give nullopt and not a failure, because the languages cover different
        // groups.
        const auto text = [&](const std::string& key) -> std::optional<std::string> {
            const auto it = table.find(key);
            if (it == table.end()) return std::nullopt;
            return it->second;
        };
        const auto upper = text("Confidence Level (%):"), lower = text("Confidence level (%):");
        // The two keys differ in the case of one letter, so their translations may differ in case
        // but in nothing else.
        if (upper && lower) EXPECT_EQ(lowercase_full(*upper), lowercase_full(*lower)) << l.code();
        if (l == Language::Japanese) continue;  // no blank between the words
        // Without a blank, find gives npos and the whole text counts as the first word.
        const auto first_word = [](const std::string& t) { return t.substr(0, t.find(' ')); };
        const auto cells = text("Format cells");
        if (!cells) continue;
        for (const std::string key : {"Format columns", "Format rows"}) {
            // A table that has "Format cells" must have the other two as well. ASSERT ends the
            // whole test here, so the languages after this one are not checked.
            ASSERT_TRUE(text(key)) << l.code() << " " << key;
            EXPECT_EQ(first_word(*cells), first_word(*text(key))) << l.code() << ": " << *cells;
            // Equal numbers of blanks catch an extra word at the end, which the comparison of
            // first words cannot see.
            EXPECT_EQ(std::ranges::count(*cells, ' '), std::ranges::count(*text(key), ' '))
                << l.code() << ": " << *cells;
        }
    }
}

// Each table's size: its keys, the distinct texts they lead to and the
// entries whose text is their key. A fault here is a text that drifted from
// the one its twin, its other-case spelling or the other label of the same
// button reads (a stray blank, a word form), or a text left in English.
TEST(Tables, KeysDistinctTextsAndTextsEqualToTheirKey) {
    struct Case {
        std::string code;
        std::size_t keys, texts, equal;
    };
    // The difference between keys and texts is what sharing saves. Korean has 443 - 435 = 8, which
    // fits the eight pairs listed for it in the test of shared texts.
    const Case cases[] = {
        {"es", 473, 468, 11}, {"el", 976, 956, 2},    {"zh", 443, 431, 1},   {"ja", 1118, 1031, 3},
        {"ko", 443, 435, 1},  {"ru", 443, 438, 1},    {"pt", 974, 957, 21},  {"de", 455, 450, 14},
        {"cs", 548, 539, 5},  {"fr", 443, 438, 18},   {"sr", 443, 436, 3},   {"tr", 414, 407, 1},
        {"pl", 976, 961, 7},  {"it", 976, 957, 21},   {"uk", 976, 972, 566}, {"vi", 414, 406, 4},
        {"nl", 525, 521, 14}, {"ro", 1021, 1002, 31},
    };
    std::set<std::string> covered;
    for (const Case& c : cases) {
        covered.insert(c.code);
        const auto table = table_map(by_code(c.code));
        EXPECT_EQ(table.size(), c.keys) << c.code;
        std::set<std::string> texts;
        std::size_t equal = 0;
        for (const auto& [key, text] : table) {
            texts.insert(text);
            // The comparison adds 1 when the text is its own key and 0 otherwise.
            equal += key == text;
        }
        EXPECT_EQ(texts.size(), c.texts) << c.code;
        EXPECT_EQ(equal, c.equal) << c.code;
    }
    // The set of codes must be as large as the list of languages with a table, so a new language
    // cannot go without a row here.
    EXPECT_EQ(covered.size(), table_languages().size());
}

// In Polish no text serves more than two keys, and the pairs named for it
// are among those that share one.
TEST(Tables, PolishSharedTextsServeTwoKeysEach) {
    std::map<std::string, std::vector<std::string>> keys_of;
    // The map is turned round: each text collects the keys that lead to it.
    for (const auto& [key, text] : table_map(Language::Polish)) keys_of[text].push_back(key);
    std::set<std::set<std::string>> shared;
    for (const auto& [text, keys] : keys_of) {
        EXPECT_LE(keys.size(), 2u) << text;
        // Keys go in as a set, so the order in which a pair is written below does not matter.
        if (keys.size() > 1) shared.insert({keys.begin(), keys.end()});
    }
    // This agrees with the count test: 976 keys and 961 texts leave 15 saved, one for each pair.
    EXPECT_EQ(shared.size(), 15u);
    const std::set<std::string> named[] = {{"General", "Options|General"},
                                           {"Orientation", "Page Layout|Orientation"},
                                           {"Search Commands", "Search commands"},
                                           {"Conditional Formatting", "Conditional formats"}};
    for (const auto& pair : named) EXPECT_TRUE(shared.contains(pair)) << *pair.begin();
}

// What the keys of the Spanish, German, Portuguese and Greek tables hold:
// context prefixes, placeholders, closing ellipses and line feeds; the
// byte lengths that most keys share, the shortest and longest key, and the
// longest translation.
TEST(Tables, WhatTheKeysOfTheFirstFourTablesHold) {
    struct Case {
        std::string code;
        std::size_t prefixed, placeholders, ellipses, line_feeds, most;
        std::set<std::size_t> most_lengths;
        std::size_t shortest, longest, longest_text;
    };
    // All lengths are in bytes, as in the length index, so a closing ellipsis adds three. Two
    // values in most_lengths mean a tie, such as 9 and 12 for German.
    const Case cases[] = {
        {"es", 4, 7, 29, 64, 37, {12}, 3, 77, 105},
        {"de", 4, 7, 35, 64, 35, {9, 12}, 3, 77, 114},
        {"pt", 6, 19, 44, 71, 69, {9, 12}, 2, 77, 110},
        {"el", 7, 19, 40, 71, 71, {12}, 2, 77, 214},
    };
    for (const Case& c : cases) {
        const auto table = table_map(by_code(c.code));
        // The shortest length starts at the largest value so that the first key replaces it; the
        // maxima start at 0.
        Case got{c.code, 0, 0, 0, 0, 0, {}, SIZE_MAX, 0, 0};
        std::map<std::size_t, std::size_t> by_length;
        for (const auto& [key, text] : table) {
            got.prefixed += key.find('|') != std::string::npos;
            // This counts keys that hold a placeholder, not placeholders: a key with two slots
            // adds 1.
            got.placeholders += key.find('{') != std::string::npos;
            got.ellipses += key.ends_with("\u2026");
            got.line_feeds += key.find('\n') != std::string::npos;
            ++by_length[key.size()];
            got.shortest = std::min(got.shortest, key.size());
            got.longest = std::max(got.longest, key.size());
            got.longest_text = std::max(got.longest_text, text.size());
        }
        for (const auto& [length, n] : by_length) got.most = std::max(got.most, n);
        // A second pass is needed because the maximum is known only after the first, and several
        // lengths may reach it.
        for (const auto& [length, n] : by_length)
            if (n == got.most) got.most_lengths.insert(length);
        EXPECT_EQ(got.prefixed, c.prefixed) << c.code;
        EXPECT_EQ(got.placeholders, c.placeholders) << c.code;
        EXPECT_EQ(got.ellipses, c.ellipses) << c.code;
        EXPECT_EQ(got.line_feeds, c.line_feeds) << c.code;
        EXPECT_EQ(got.most, c.most) << c.code;
        EXPECT_EQ(got.most_lengths, c.most_lengths) << c.code;
        EXPECT_EQ(got.shortest, c.shortest) << c.code;
        EXPECT_EQ(got.longest, c.longest) << c.code;
        EXPECT_EQ(got.longest_text, c.longest_text) << c.code;
    }
}

// The code points of a UTF-8 text.
std::vector<char32_t> code_points(std::string_view s) {
    std::vector<char32_t> out;
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
    // The step is one unit, or two for a surrogate pair, so that a pair yields one code point and
    // not two halves.
    for (int32_t i = 0; i < u.length(); i += U16_LENGTH(u.char32At(i)))
        out.push_back(u.char32At(i));
    return out;
}

// Beyond ASCII and the symbols its key carries, a Latin-script text uses
// only its language's letters: a fault here is a foreign accent (a French
// î, a Romanian ş with cedilla, a Serbian capital Č) that the language's
// interface does not write.
TEST(Tables, LatinTextsUseOnlyTheirLanguagesLetters) {
    struct Case {
        std::string code;
        std::string letters;
    };
    // Punctuation beyond ASCII has to be listed as well, such as the typographic apostrophe in
    // French and the low and high quotation marks in Romanian and Polish.
    const Case cases[] = {
        {"fr", "ÀÉÔàçèéêô’"},
        {"it", "àèù"},
        {"nl", "ëé"},
        {"tr", "ÇÖÜçöüğİıŞş"},
        {"cs", "áéíóúýůčďěňřšžČŘŠÚ"},
        {"ro", "ăâîÎșȘț„”"},
        {"pl", "ąćęłńóśźżŁŚŹŻ„”"},
    };
    for (const Case& c : cases) {
        const auto allowed = code_points(c.letters);
        for (const auto& [key, text] : table_map(by_code(c.code))) {
            const auto in_key = code_points(key);
            for (const char32_t ch : code_points(text)) {
                // ASCII passes at once, and so does a symbol the key itself has, such as "…" or
                // "€"; the rest must be in the language's list.
                if (ch < 0x80 || std::ranges::find(in_key, ch) != in_key.end()) continue;
                EXPECT_NE(std::ranges::find(allowed, ch), allowed.end())
                    << c.code << " \"" << shown(text) << "\" has U+" << std::hex
                    << static_cast<std::uint32_t>(ch);
            }
        }
    }
    // Turkish writes every capital I dotted.
    for (const auto& [key, text] : table_map(Language::Turkish))
        EXPECT_EQ(text.find('I'), std::string::npos) << text;
}

// Where a table holds a two-line label and its one-line twin, the two read
// alike but for the break, in the languages that keep one wording.
TEST(Tables, TwoLineLabelsMatchTheirOneLineTwins) {
    struct Case {
        std::string code;
        std::set<std::string> exceptions;
    };
    // The exception is left out of the comparison because its Romanian text is allowed to differ
    // from that of its one-line twin.
    const Case cases[] = {
        {"cs", {}},
        {"it", {}},
        {"pl", {}},
        {"ro", {"Date &\nTime"}},
    };
    for (const Case& c : cases) {
        const auto table = table_map(by_code(c.code));
        std::size_t pairs = 0;
        for (const auto& [key, text] : table) {
            if (key.find('\n') == std::string::npos || c.exceptions.contains(key)) continue;
            std::string twin = key;
            // The twin's key has a blank for the line feed: "Data\nAnalysis" looks for "Data
            // Analysis". A label without such a twin is passed over.
            twin[twin.find('\n')] = ' ';
            const auto it = table.find(twin);
            if (it == table.end()) continue;
            ++pairs;
            std::string one_line = text;
            // A translation may fit on one line and have no break; it is then compared as it
            // stands.
            if (const std::size_t lf = one_line.find('\n'); lf != std::string::npos)
                one_line[lf] = ' ';
            EXPECT_EQ(one_line, it->second) << c.code << " \"" << shown(key) << "\"";
        }
        // This guards against an empty success: if the twins were no longer found, the comparisons
        // above would not run and the test would still pass.
        EXPECT_GT(pairs, 40u) << c.code;
    }
}

// Japanese two-line labels whose one-line twin is also a key: most read as
// their twin, some differ only in the break (set where the twin has a blank
// or none), and three are worded otherwise; a stray blank shows here.
TEST(Tables, JapaneseTwoLineLabelsAgainstTheirTwins) {
    // The result is compared as a whole set, so a label that comes to match its twin must be
    // removed here, just as a newly reworded one must be added.
    const std::set<std::string> reworded = {"Middle\nAlign", "Zoom to\nSelection",
                                            "Add Chart\nElement"};
    const auto table = table_map(Language::Japanese);
    std::size_t same = 0, break_only = 0;
    std::set<std::string> other;
    for (const auto& [key, text] : table) {
        const std::size_t lf = key.find('\n');
        if (lf == std::string::npos) continue;
        std::string twin_key = key;
        twin_key[lf] = ' ';
        const auto twin = table.find(twin_key);
        if (twin == table.end()) continue;
        const std::size_t text_lf = text.find('\n');
        // Japanese needs no blank between words, so the break may stand for nothing or for a
        // blank. Both readings are prepared: one drops the line feed, the other replaces it.
        std::string joined = text, spaced = text;
        if (text_lf != std::string::npos) {
            joined.erase(text_lf, 1);
            spaced[text_lf] = ' ';
        }
        // The exact match comes first. A text without a line feed leaves joined and spaced equal
        // to itself, so it can count as the same but not as a difference in the break.
        if (text == twin->second)
            ++same;
        else if (joined == twin->second || spaced == twin->second)
            ++break_only;
        else
            other.insert(key);
    }
    // Together the three results account for 46 + 10 + 3 = 59 labels with a twin, so a label that
    // changes class shifts two of the checks.
    EXPECT_EQ(same, 46u);
    EXPECT_EQ(break_only, 10u);
    EXPECT_EQ(other, reworded);
}

// Where the tables name every group of keys that share one text, those
// groups share it and no other keys do.
TEST(Tables, TextsSharedByKeys) {
    using Group = std::vector<std::string>;
    struct Case {
        std::string code;
        std::vector<Group> shared;
    };
    // The groups of one language must not overlap, because the sum below counts the savings of
    // each group separately.
    const Case cases[] = {
        {"ko",
         {{"Auto", "Automatic"},
          {"Save", "Options|Save"},
          {"General", "Options|General"},
          {"Header", "Headings"},
          {"Comment", "Comments"},
          {"Landscape", "Horizontal"},
          {"Data\nAnalysis", "Data Analysis"},
          {"Number\nof Pages", "Number of Pages"}}},
        {"ru",
         {{"Back", "Previous"},
          {"Zoom", "Magnification"},
          {"Paste", "Insert"},
          {"Data\nAnalysis", "Data Analysis"},
          {"Page Layout|Orientation", "Orientation"}}},
        {"zh",
         {{"Auto", "Automatic"},
          {"Copy", "Duplicate"},
          {"Themes", "Subject"},
          {"Title", "Headings"},
          {"Comment", "Comments"},
          {"File\nName", "File Name"},
          {"Sheet\nName", "Sheet Name"},
          {"Page\nNumber", "Page Number"},
          {"Data\nAnalysis", "Data Analysis"},
          {"Number\nof Pages", "Number of Pages"},
          {"Options|General", "General"},
          {"Options|Save", "Save"}}},
        {"fr",
         {{"Auto", "Automatic"},
          {"Save", "Options|Save"},
          {"View", "Sheet Options|View"},
          {"Orientation", "Page Layout|Orientation"},
          {"Magnification", "Zoom"}}},
        {"sr",
         {{"Auto", "Automatic"},
          {"Clear", "Delete"},
          {"Zoom", "Magnification"},
          {"Options|General", "General"},
          {"Options|Save", "Save"},
          {"Sheet Options|View", "View"},
          {"Page Layout|Orientation", "Orientation"}}},
        {"tr",
         {{"Auto", "Automatic"},
          {"Home", "Enter"},
          {"Comment", "Description"},
          {"Landscape", "Horizontal"},
          {"Options|General", "General"},
          {"Options|Save", "Save"},
          {"Sheet Options|View", "View"}}},
        {"vi",
         {{"Auto", "Automatic"},
          {"Clear", "Delete"},
          {"Comment", "Comments"},
          {"Themes", "Subject"},
          {"Landscape", "Horizontal"},
          {"Options|General", "General"},
          {"Options|Save", "Save"},
          {"Sheet Options|View", "View"}}},
        {"nl",
         {{"Auto", "Automatic"},
          {"Save", "Options|Save"},
          {"General", "Options|General"},
          {"Show", "Sheet Options|View"}}},
        {"cs",
         {{"Show", "Unhide", "Sheet Options|View"},
          {"Paste", "Insert"},
          {"Back", "Undo"},
          {"Close", "Dismiss"},
          {"Header", "Headings"},
          {"Calculate", "Calculate Now"},
          {"Auto", "Automatic"},
          {"Save", "Options|Save"}}},
        {"it",
         {{"Tab|Insert", "Insert"},
          {"Options|General", "General"},
          {"Format Cells|Fill", "Fill"},
          {"Sheet Options|View", "View"},
          {"Page Layout|Orientation", "Orientation"},
          {"Options|Editing", "Edit", "Modify"},
          {"Undo", "Cancel"},
          {"Info", "About", "Information"},
          {"Portrait", "Vertical"},
          {"Landscape", "Horizontal"},
          {"Close", "Dismiss"},
          {"Size", "Paper Size"},
          {"Statistic", "Statistical"},
          {"Wrap Text", "Wrap text"},
          {"Data Validation", "Data validation"},
          {"Search Commands", "Search commands"},
          {"Confidence Level (%):", "Confidence level (%):"}}},
    };
    for (const Case& c : cases) {
        const auto table = table_map(by_code(c.code));
        std::set<std::string> texts;
        for (const auto& [key, text] : table) texts.insert(text);
        std::size_t saved = 0;
        for (const Group& g : c.shared) {
            // Each key is compared with the first of its group. `at` throws for a key that the
            // table lacks, so a misspelt key cannot pass unnoticed.
            for (const std::string& key : g)
                EXPECT_EQ(table.at(key), table.at(g.front()))
                    << c.code << " \"" << shown(key) << "\"";
            // A group of n keys stores one text and saves n - 1. Czech has one group of three and
            // seven pairs: 2 + 7 = 9, which is 548 keys less 539 texts.
            saved += g.size() - 1;
        }
        // If the listed groups are the whole of the sharing, the distinct texts are the keys less
        // the savings; any further shared text makes the number smaller.
        EXPECT_EQ(texts.size(), table.size() - saved) << c.code << ": other keys share a text";
    }
}

// Ukrainian holds English for every key outside the 407 of group 1 it
// translates: the very text a missing entry would show.
TEST(Tables, UkrainianEnglishEntriesReadAsTheFallback) {
    const std::set<std::string> english_in_group_1 = {"Cut",  "Copy",   "Bold", "Italic",
                                                      "Stop", "Macros", "100%"};
    std::size_t english = 0;
    for (const auto& [key, text] : table_map(Language::Ukrainian)) {
        // A key counts as English when it is outside group 1 or among the seven exceptions. `at`
        // throws if the table holds a key that the fixture does not know.
        const bool want_english = key_group().at(key) != 1 || english_in_group_1.contains(key);
        if (want_english) {
            // The context goes first because the fallback shows the part after the bar. Such
            // entries do not equal their whole key, which is why the count test has 566 and not
            // 569.
            EXPECT_EQ(text, strip_context(key)) << key;
            ++english;
        } else {
            // The reverse check: a text of group 1 that slipped back into English fails unless it
            // is one of the exceptions.
            EXPECT_NE(text, strip_context(key)) << key;
        }
    }
    // Of the 976 entries, 414 - 7 = 407 are translated, which leaves 569.
    EXPECT_EQ(english, 569u);
}

// Lookups of the Japanese table agree with a walk of its three arrays in
// order: groups 2–5, 7–9, 12, 13 and seven keys of group 1; the rest of
// group 1 and group 6; group 14.
TEST(Tables, JapaneseAgreesWithTheThreeArrayWalk) {
    const std::set<std::string> first_of_group_1 = {"Text Box", "Macros", "Stop", "Bold",
                                                    "Italic",   "Copy",   "Cut"};
    std::vector<TableEntry> arrays[3];
    for (std::size_t i = 0; i < table_size(Language::Japanese); ++i) {
        const TableEntry e = table_entry(Language::Japanese, i);
        const int g = key_group().at(std::string(e.key));
        // Group 14 goes to the last array, group 6 and the unlisted keys of group 1 to the middle
        // one, and the rest to the first. "Bold" has group 1 but is listed, so it lands in array
        // 0.
        const int a = g == 14                                                                ? 2
                      : (g == 1 && !first_of_group_1.contains(std::string(e.key))) || g == 6 ? 1
                                                                                             : 0;
        arrays[a].push_back(e);
    }
    // A plain linear search that returns the first match, and so an independent reference for the
    // binary search in the generated table.
    const auto walk = [&](std::string_view text) -> std::optional<std::string_view> {
        for (const auto& array : arrays)
            for (const TableEntry& e : array)
                if (e.key.size() == text.size() && e.key == text) return e.text;
        return std::nullopt;
    };
    std::vector<std::string> asks;
    // Keys of all groups are asked, including those Japanese does not translate: 1169 - 1118 = 51
    // of them must miss in both searches.
    for (const auto& [key, group] : key_group()) asks.push_back(key);
    for (const std::string miss : {"", "Bold ", "bold", "Options|Editing", "Printer"})
        asks.push_back(miss);
    for (const std::string& ask : asks) {
        const auto a = tr_ja(ask);
        const auto b = walk(ask);
        // The ASSERT stops at a disagreement, so that b is not dereferenced when it is empty.
        ASSERT_EQ(a.has_value(), b.has_value()) << ask;
        if (a) {
            // Comparing addresses is stricter than comparing texts: both must return the same
            // stored bytes.
            EXPECT_EQ(a->data(), b->data()) << ask;
        }
    }
}

}  // namespace
}  // namespace calvix::ui
