// core/tests/sheet_name_test.cpp — tests of quoting, unquoting and splitting
// the sheet part of references.
#include "core/sheet_name.h"

#include <gtest/gtest.h>

namespace calvix {
namespace {

// Checks the handling of sheet names in references with one table per function or direction.
// Quoting is decided by sheet_name_needs_quotes's rules, unquoting undoes it, and splitting yields
// a name that is already unquoted plus the remaining text. Cleaning is separate: it drops
// characters and cuts to a limit, without trimming or unquoting.
TEST(SheetNameTest, NeedsQuotes) {
    struct Case {
        std::string_view name;
        bool quotes;
    };
    // A name needs quotes when it could be read as something else: a cell up to column XFD, a
    // row-and-column form such as "RC3", or a truth value, each in any letter case. Near misses
    // don't: "A0" has no such row, "R2D2" goes on after the column part, and "TRUE1" is no truth
    // value.
    const Case cases[] = {
        {"", true},
        {"2024", true},
        {"1a", true},
        {".hidden", true},
        {"My Sheet", true},
        {"Q1-Q2", true},
        {"It's", true},
        {"Wow!", true},
        {"AB12", true},
        {"xfd100", true},
        {"$A$1", true},  // "$" is not a name character
        {"R1C1", true},
        {"rc", true},
        {"R", true},
        {"R12", true},
        {"r2c", true},
        {"C", true},
        {"C7", true},
        {"RC3", true},
        {"true", true},
        {"FALSE", true},
        {"Sheet\xC2\xA0"
         "1",
         true},             // no-break space
        {"Bad\xFF", true},  // invalid UTF-8
        {"Sheet1", false},
        {"Donn\xC3\xA9"
         "es_2024",
         false},
        {"R2D2", false},
        {"C3PO", false},
        {"TRUE1", false},
        {"XFE1", false},  // past the last column: not a cell
        {"A0", false},
        {"ABCD1", false},
        {"RCX", false},
        {"CR", false},
        {"Sheet.1", false},
        {"_x", false},
        {"\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5", false},  // Cyrillic letters
        {"\xE6\x95\xB0\xE6\x8D\xAE", false},                          // CJK letters
        {"Q\xC2\xB2", false},                                         // superscript two is numeric
    };
    for (const Case& c : cases) EXPECT_EQ(sheet_name_needs_quotes(c.name), c.quotes) << c.name;
}

TEST(SheetNameTest, QuoteAndUnquote) {
    struct Case {
        std::string_view name, quoted;
    };
    // A name of two apostrophes becomes six: both are doubled, and one is added at each end.
    const Case cases[] = {
        {"It's", "'It''s'"}, {"Sheet1", "Sheet1"}, {"My Sheet", "'My Sheet'"},
        {"", "''"},          {"''", "''''''"},     {"A1", "'A1'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quote_sheet_name(c.name), c.quoted) << c.name;
        EXPECT_EQ(unquote_sheet_name(c.quoted), c.name) << c.quoted;
    }
}

TEST(SheetNameTest, Unquote) {
    struct Case {
        std::string_view text, name;
    };
    // Blanks outside the apostrophes go first, then the enclosing pair, then each doubled
    // apostrophe becomes one, so the four inside 'a''''b' leave two.
    const Case cases[] = {
        {" 'My Sheet' ", "My Sheet"},
        {"  Sheet1\t", "Sheet1"},
        {"'", "'"},  // one character: not quoted
        {"'abc", "'abc"},
        {"abc'", "abc'"},
        {"'a'b'", "a'b"},  // a lone inner apostrophe stays
        {"'a''''b'", "a''b"},
        {"' x '", " x "},  // nothing inside the apostrophes is trimmed
    };
    for (const Case& c : cases) EXPECT_EQ(unquote_sheet_name(c.text), c.name) << c.text;
}

TEST(SheetNameTest, SplitPrefix) {
    struct Case {
        std::string_view text;
        // nullopt means that there was no separating "!", and the rest is then the whole text;
        // "!A1" gives an empty name instead. A "!" inside the apostrophes doesn't separate.
        std::optional<std::string> sheet;
        std::string_view rest;
    };
    const Case cases[] = {
        {"'It''s'!A1", "It's", "A1"},      {"'A!B'!C1", "A!B", "C1"},
        {"A1", std::nullopt, "A1"},        {"Sheet1!A1:B2", "Sheet1", "A1:B2"},
        {" Data !  B2 ", "Data", "  B2 "}, {"!A1", "", "A1"},
        {"Sheet1!", "Sheet1", ""},
    };
    for (const Case& c : cases) {
        const SheetPrefix p = split_sheet_prefix(c.text);
        EXPECT_EQ(p.sheet, c.sheet) << c.text;
        EXPECT_EQ(p.rest, c.rest) << c.text;
    }
}

TEST(CleanSheetName, DropsTheSevenCharactersAndKeepsTheLimit) {
    struct Case {
        std::string_view text;
        std::size_t limit;
        std::string_view want;
    };
    // Kept in a named variable because the table holds views into it, which would dangle if they
    // were taken from a temporary.
    const std::string forty(40, 'x');
    // The limit applies to what is left: "a*b*c*d" becomes "abcd" and then "abc". Three "é" with
    // limit 2 leave two characters, which are four bytes.
    const Case cases[] = {
        {"Q1/Q2: [plan]?", 31, "Q1Q2 plan"},
        {forty, 31, std::string_view(forty).substr(0, 31)},
        {"a*b*c*d", 3, "abc"},                                // counted after dropping
        {" 'Año' ", 31, " 'Año' "},                           // ends stay as they are
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9"},  // characters, not bytes
        {"a\xff"
         "b",
         31,
         "a\xff"
         "b"},  // a stray byte is one kept character
        {"", 31, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(clean_sheet_name(c.text, c.limit), c.want) << c.text;
}

}  // namespace
}  // namespace calvix
