// functions/tests/text_catalogue_test.cpp — the rows of the text section:
// names, texts, arity, kinds, categories, shared implementations and their
// place in the built catalogue.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "functions/catalogue.h"
#include "functions/limits.h"
#include "functions/tests/section_rows.h"
#include "functions/text/catalogue.h"

namespace calvix::functions {
namespace {

// Pins the text section of the function catalogue to a table of expected rows. One test walks
// text_section() and the table side by side, so both content and order count; another looks the
// same names up through find_function and tallies their categories. The test between them uses its
// own list of name pairs and checks that both names of a pair lead to one implementation. Adding,
// moving or rewording a text function therefore means changing the table at the same position, and
// the category tally if the number of rows changes.
constexpr std::uint32_t kAny = kUnlimitedArgs;
// The kinds of a row are compared as a whole list, so its length matters as well as its values.
// MID takes three arguments but lists a single S, while TEXTBEFORE spells out six kinds; writing
// {S, S, S} for MID would fail.
constexpr ArgKind S = ArgKind::Scalar;
constexpr ArgKind W = ArgKind::Whole;
using C = FunctionCategory;

// Rows are filled by position, so the order of the fields is part of the table. Swapping signature
// and description would still compile, since both are string views, and put each text in the wrong
// field. The views point at string literals, which live as long as the program.
struct Row {
    std::string_view name, signature, description;
    std::uint32_t min_args, max_args;
    std::vector<ArgKind> kinds;
    FunctionCategory category;
};

// clang-format off
const Row kRows[] = {
    {"CONCATENATE", "CONCATENATE(text1, [text2], ...)", "Joins several text values into one.", 1, kAny, {S}, C::Text},
    {"CONCAT", "CONCAT(text1, [text2], ...)", "Joins text from values and every cell of ranges, without a separator.", 1, kAny, {W}, C::Text},
    {"TEXTJOIN", "TEXTJOIN(delimiter, ignore_empty, text1, [text2], ...)", "Joins text from values and ranges with a delimiter, optionally skipping empty items.", 3, kAny, {W, S, W}, C::Text},
    {"LEFT", "LEFT(text, [num_chars])", "Returns the first characters of a text.", 1, 2, {S}, C::Text},
    {"LEFTB", "LEFTB(text, [num_bytes])", "Byte version of LEFT (same as LEFT for single-byte text).", 1, 2, {S}, C::Text},
    {"RIGHT", "RIGHT(text, [num_chars])", "Returns the last characters of a text.", 1, 2, {S}, C::Text},
    {"RIGHTB", "RIGHTB(text, [num_bytes])", "Byte version of RIGHT (same as RIGHT for single-byte text).", 1, 2, {S}, C::Text},
    {"MID", "MID(text, start_num, num_chars)", "Returns characters from the middle of a text.", 3, 3, {S}, C::Text},
    {"MIDB", "MIDB(text, start_num, num_bytes)", "Byte version of MID (same as MID for single-byte text).", 3, 3, {S}, C::Text},
    {"LEN", "LEN(text)", "Counts the characters in a text.", 1, 1, {S}, C::Text},
    {"LENB", "LENB(text)", "Byte version of LEN (same as LEN for single-byte text).", 1, 1, {S}, C::Text},
    {"LOWER", "LOWER(text)", "Converts text to lower case.", 1, 1, {S}, C::Text},
    {"UPPER", "UPPER(text)", "Converts text to upper case.", 1, 1, {S}, C::Text},
    {"PROPER", "PROPER(text)", "Capitalises the first letter of each word and lower-cases the rest.", 1, 1, {S}, C::Text},
    {"TRIM", "TRIM(text)", "Removes leading and trailing spaces and collapses runs of spaces to one.", 1, 1, {S}, C::Text},
    {"CLEAN", "CLEAN(text)", "Removes non-printable control characters from text.", 1, 1, {S}, C::Text},
    {"SUBSTITUTE", "SUBSTITUTE(text, old_text, new_text, [instance_num])", "Replaces occurrences of one text with another, optionally only a given occurrence.", 3, 4, {S}, C::Text},
    {"REPLACE", "REPLACE(old_text, start_num, num_chars, new_text)", "Replaces part of a text by position.", 4, 4, {S}, C::Text},
    {"REPLACEB", "REPLACEB(old_text, start_num, num_bytes, new_text)", "Byte version of REPLACE.", 4, 4, {S}, C::Text},
    {"REPT", "REPT(text, number_times)", "Repeats a text a given number of times.", 2, 2, {S}, C::Text},
    {"FIND", "FIND(find_text, within_text, [start_num])", "Finds the position of one text in another (case-sensitive).", 2, 3, {S}, C::Text},
    {"FINDB", "FINDB(find_text, within_text, [start_num])", "Byte version of FIND.", 2, 3, {S}, C::Text},
    {"SEARCH", "SEARCH(find_text, within_text, [start_num])", "Finds the position of one text in another, ignoring case and allowing wildcards.", 2, 3, {S}, C::Text},
    {"SEARCHB", "SEARCHB(find_text, within_text, [start_num])", "Byte version of SEARCH.", 2, 3, {S}, C::Text},
    {"EXACT", "EXACT(text1, text2)", "TRUE when two texts are identical, including case.", 2, 2, {S}, C::Text},
    {"CHAR", "CHAR(number)", "Returns the character for a code from the Windows-1252 character set.", 1, 1, {S}, C::Text},
    {"CODE", "CODE(text)", "Returns the Windows-1252 code of the first character of a text.", 1, 1, {S}, C::Text},
    {"UNICHAR", "UNICHAR(number)", "Returns the character for a Unicode code point.", 1, 1, {S}, C::Text},
    {"UNICODE", "UNICODE(text)", "Returns the Unicode code point of the first character of a text.", 1, 1, {S}, C::Text},
    {"VALUE", "VALUE(text)", "Converts text that looks like a number, date or time into a number.", 1, 1, {S}, C::Text},
    {"NUMBERVALUE", "NUMBERVALUE(text, [decimal_separator], [group_separator])", "Converts text to a number using the given decimal and group separators.", 1, 3, {S}, C::Text},
    {"FIXED", "FIXED(number, [decimals], [no_commas])", "Rounds a number and formats it as text with fixed decimals and optional thousands separators.", 1, 3, {S}, C::Text},
    {"DOLLAR", "DOLLAR(number, [decimals])", "Formats a number as currency text.", 1, 2, {S}, C::Text},
    {"USDOLLAR", "USDOLLAR(number, [decimals])", "Formats a number as currency text, like DOLLAR.", 1, 2, {S}, C::Compatibility},
    {"BAHTTEXT", "BAHTTEXT(number)", "Spells out a number in Thai words with Baht.", 1, 1, {S}, C::Text},
    {"T", "T(value)", "Returns the value if it is text, otherwise empty text.", 1, 1, {S}, C::Text},
    {"TEXTBEFORE", "TEXTBEFORE(text, delimiter, [instance_num], [match_mode], [match_end], [if_not_found])", "Returns the text that comes before a delimiter.", 2, 6, {S, W, S, S, S, W}, C::Text},
    {"TEXTAFTER", "TEXTAFTER(text, delimiter, [instance_num], [match_mode], [match_end], [if_not_found])", "Returns the text that comes after a delimiter.", 2, 6, {S, W, S, S, S, W}, C::Text},
    {"TEXTSPLIT", "TEXTSPLIT(text, col_delimiter, [row_delimiter], [ignore_empty], [match_mode], [pad_with])", "Splits text into a grid of columns and rows at the given delimiters.", 2, 6, {S, W, W, S, S, W}, C::Text},
    {"VALUETOTEXT", "VALUETOTEXT(value, [format])", "Converts any value to text, optionally in strict (quoted) form.", 1, 2, {S}, C::Text},
    {"ARRAYTOTEXT", "ARRAYTOTEXT(array, [format])", "Converts an array to text, either as a comma list or as a strict array constant.", 1, 2, {W, S}, C::Text},
    {"REGEXTEST", "REGEXTEST(text, pattern, [case_sensitivity])", "TRUE when a regular expression matches somewhere in the text.", 2, 3, {S}, C::Text},
    {"REGEXEXTRACT", "REGEXEXTRACT(text, pattern, [return_mode], [case_sensitivity])", "Extracts the first match, all matches or the capture groups of a regular expression.", 2, 4, {S}, C::Text},
    {"REGEXREPLACE", "REGEXREPLACE(text, pattern, replacement, [occurrence], [case_sensitivity])", "Replaces matches of a regular expression, all of them or a chosen occurrence.", 3, 5, {S}, C::Text},
    {"ASC", "ASC(text)", "Converts full-width characters to half-width (no change for single-byte text).", 1, 1, {S}, C::Text},
    {"DBCS", "DBCS(text)", "Converts half-width characters to full-width (no change in this locale).", 1, 1, {S}, C::Text},
    {"JIS", "JIS(text)", "Converts half-width characters to full-width (no change in this locale).", 1, 1, {S}, C::Text},
    {"PHONETIC", "PHONETIC(reference)", "Returns the phonetic (furigana) text; here the text itself.", 1, 1, {S}, C::Text},
    {"TEXT", "TEXT(value, format_text)", "Formats a number as text.", 2, 2, {W}, C::Text},
};
// clang-format on

TEST(TextSection, RowsInOrder) {
    // The section is held in a local vector because the loop below keeps references into it.
    const std::vector<FunctionEntry> section = text_section();
    // This has to stop the test, not just report: the loop indexes kRows by the section's size,
    // and a longer section would read past the end of the table.
    ASSERT_EQ(section.size(), std::size(kRows));
    // Rows are paired by index, not by name. A function inserted in the section without a table
    // row in the same place shifts the later pairs, so if the sizes still agree the first failing
    // name shows where the two lists part.
    for (std::size_t i = 0; i < section.size(); ++i) {
        const FunctionEntry& got = section[i];
        const Row& want = kRows[i];
        // want.name is a string view, so an owning string is made for the trace, which then names
        // the row in failures from expect_row_texts as well.
        SCOPED_TRACE(std::string(want.name));
        expect_row_texts(got, want);
        EXPECT_EQ(got.arg_kinds, want.kinds);
        EXPECT_EQ(got.category, want.category);
        EXPECT_FALSE(got.is_volatile);
        // TEXT is the evaluator's own form; every other row is a call.
        if (want.name == "TEXT") {
            // Only the lazy form is checked for TEXT; nothing is required of its implementation
            // pointer, unlike the other rows.
            EXPECT_EQ(got.lazy_form, LazyForm::Text);
        } else {
            // An ordinary row needs both halves: no lazy form, and an implementation that can be
            // called.
            EXPECT_EQ(got.lazy_form, LazyForm::None);
            EXPECT_NE(got.implementation, nullptr);
        }
    }
    // Runs the catalogue's own consistency check over this section alone; an empty result means it
    // reported nothing.
    EXPECT_TRUE(catalogue_problems(section).empty());
}

TEST(TextSection, ByteVersionsAndAliasesShareTheirImplementation) {
    // ASC appears in three pairs, which ties four names, ASC, DBCS, JIS and PHONETIC, to one
    // implementation. USDOLLAR shares with DOLLAR although the two are filed under different
    // categories.
    const std::vector<std::pair<std::string_view, std::string_view>> shared = {
        {"LEFT", "LEFTB"},       {"RIGHT", "RIGHTB"}, {"MID", "MIDB"},       {"LEN", "LENB"},
        {"REPLACE", "REPLACEB"}, {"FIND", "FINDB"},   {"SEARCH", "SEARCHB"}, {"DOLLAR", "USDOLLAR"},
        {"ASC", "DBCS"},         {"ASC", "JIS"},      {"ASC", "PHONETIC"}};
    for (const auto& [a, b] : shared) {
        // Both lookups must succeed before the comparison, which dereferences their results. A
        // failed one ends the test, so later pairs are not tried.
        ASSERT_NE(find_function(a), nullptr);
        ASSERT_NE(find_function(b), nullptr);
        // Compares the implementation pointers, not results, so a separate copy that behaves the
        // same would still fail.
        EXPECT_EQ(find_function(a)->implementation, find_function(b)->implementation)
            << a << " " << b;
    }
}

TEST(TextSection, FoundInTheBuiltCatalogue) {
    // The tally starts empty, and operator[] creates a category at 0 when it is first met.
    std::map<FunctionCategory, int> counts;
    for (const Row& row : kRows) {
        const FunctionEntry* fn = find_function(row.name);
        ASSERT_NE(fn, nullptr) << row.name;
        EXPECT_EQ(fn->name, row.name);
        // Counts the category of the entry that was found, not the one in the table, so the tally
        // describes the built catalogue.
        ++counts[fn->category];
    }
    // The maps must match exactly: 48 + 1 covers the 49 table rows, the one being USDOLLAR. A row
    // found under a third category would add a key and fail even if the total stayed 49.
    EXPECT_EQ(counts, (std::map<FunctionCategory, int>{{C::Text, 48}, {C::Compatibility, 1}}));
    // Lookup has to drop the _xlfn. prefix that workbook files put before newer functions, and
    // ignore case, yet still return the entry under its plain upper-case name.
    EXPECT_EQ(find_function("_xlfn.textjoin")->name, "TEXTJOIN");
}

}  // namespace
}  // namespace calvix::functions
