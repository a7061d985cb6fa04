// functions/text/catalogue.cpp — the rows of the text section.
#include "functions/text/catalogue.h"

#include "functions/limits.h"
#include "functions/text/array_text.h"
#include "functions/text/before_after.h"
#include "functions/text/case_map.h"
#include "functions/text/char_codes.h"
#include "functions/text/fixed_decimals.h"
#include "functions/text/join.h"
#include "functions/text/number_read.h"
#include "functions/text/pass_through.h"
#include "functions/text/regex_functions.h"
#include "functions/text/replace.h"
#include "functions/text/search.h"
#include "functions/text/slice.h"
#include "functions/text/split.h"
#include "functions/text/thai_words.h"
#include "functions/text/trim_clean.h"

namespace calvix::functions {

namespace {

// The one-letter names keep each row of the table below on a single line. A row lists its kinds in
// argument order: in TEXTSPLIT's {S, W, W, S, S, W} the text, ignore_empty and match_mode are
// Scalar, while both delimiters and pad_with are Whole. The list may be shorter than the number of
// arguments a row accepts, as with MID, which takes three arguments and gives one S. When an
// argument is added to a row that mixes kinds, check its position in the list as well as max_args.
constexpr ArgKind S = ArgKind::Scalar;
// Used where an argument may be an array or range that the function has to see as one value, such
// as the texts of CONCAT and TEXTJOIN or the array of ARRAYTOTEXT. The delimiters of TEXTBEFORE,
// TEXTAFTER and TEXTSPLIT are of this kind because one call may match several delimiters at once:
// delimiter_list turns each element of the value into a delimiter of its own, and the matcher
// needs the complete list to pick the longest match at a position.
constexpr ArgKind W = ArgKind::Whole;
// The max_args of the joining rows CONCATENATE, CONCAT and TEXTJOIN; the other rows give a small
// fixed maximum. It lifts the upper bound only, so min_args still has to be set in the row:
// TEXTJOIN asks for at least three arguments, the delimiter, the ignore_empty flag and one text.
constexpr std::uint32_t kAny = kUnlimitedArgs;

using C = FunctionCategory;

}  // namespace

// GCC 12 warns of every field a designated initializer leaves out, which is
// what the rows' form is for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionEntry> text_section() {
    // clang-format off
    return {
        {.name = "CONCATENATE", .arg_kinds = {S}, .signature = "CONCATENATE(text1, [text2], ...)", .description = "Joins several text values into one.", .min_args = 1, .max_args = kAny, .implementation = fn_concatenate, .category = C::Text, .worker_safe = true},
        {.name = "CONCAT", .arg_kinds = {W}, .signature = "CONCAT(text1, [text2], ...)", .description = "Joins text from values and every cell of ranges, without a separator.", .min_args = 1, .max_args = kAny, .implementation = fn_concat, .category = C::Text},
        {.name = "TEXTJOIN", .arg_kinds = {W, S, W}, .signature = "TEXTJOIN(delimiter, ignore_empty, text1, [text2], ...)", .description = "Joins text from values and ranges with a delimiter, optionally skipping empty items.", .min_args = 3, .max_args = kAny, .implementation = fn_textjoin, .category = C::Text, .reads_rest = true, .sees_whole_range = true},
        {.name = "LEFT", .arg_kinds = {S}, .signature = "LEFT(text, [num_chars])", .description = "Returns the first characters of a text.", .min_args = 1, .max_args = 2, .implementation = fn_left, .category = C::Text},
        {.name = "LEFTB", .arg_kinds = {S}, .signature = "LEFTB(text, [num_bytes])", .description = "Byte version of LEFT (same as LEFT for single-byte text).", .min_args = 1, .max_args = 2, .implementation = fn_left, .category = C::Text},
        {.name = "RIGHT", .arg_kinds = {S}, .signature = "RIGHT(text, [num_chars])", .description = "Returns the last characters of a text.", .min_args = 1, .max_args = 2, .implementation = fn_right, .category = C::Text},
        {.name = "RIGHTB", .arg_kinds = {S}, .signature = "RIGHTB(text, [num_bytes])", .description = "Byte version of RIGHT (same as RIGHT for single-byte text).", .min_args = 1, .max_args = 2, .implementation = fn_right, .category = C::Text},
        {.name = "MID", .arg_kinds = {S}, .signature = "MID(text, start_num, num_chars)", .description = "Returns characters from the middle of a text.", .min_args = 3, .max_args = 3, .implementation = fn_mid, .category = C::Text},
        {.name = "MIDB", .arg_kinds = {S}, .signature = "MIDB(text, start_num, num_bytes)", .description = "Byte version of MID (same as MID for single-byte text).", .min_args = 3, .max_args = 3, .implementation = fn_mid, .category = C::Text},
        {.name = "LEN", .arg_kinds = {S}, .signature = "LEN(text)", .description = "Counts the characters in a text.", .min_args = 1, .max_args = 1, .implementation = fn_len, .category = C::Text, .worker_safe = true},
        {.name = "LENB", .arg_kinds = {S}, .signature = "LENB(text)", .description = "Byte version of LEN (same as LEN for single-byte text).", .min_args = 1, .max_args = 1, .implementation = fn_len, .category = C::Text},
        {.name = "LOWER", .arg_kinds = {S}, .signature = "LOWER(text)", .description = "Converts text to lower case.", .min_args = 1, .max_args = 1, .implementation = fn_lower, .category = C::Text, .worker_safe = true},
        {.name = "UPPER", .arg_kinds = {S}, .signature = "UPPER(text)", .description = "Converts text to upper case.", .min_args = 1, .max_args = 1, .implementation = fn_upper, .category = C::Text, .worker_safe = true},
        {.name = "PROPER", .arg_kinds = {S}, .signature = "PROPER(text)", .description = "Capitalises the first letter of each word and lower-cases the rest.", .min_args = 1, .max_args = 1, .implementation = fn_proper, .category = C::Text},
        {.name = "TRIM", .arg_kinds = {S}, .signature = "TRIM(text)", .description = "Removes leading and trailing spaces and collapses runs of spaces to one.", .min_args = 1, .max_args = 1, .implementation = fn_trim, .category = C::Text},
        {.name = "CLEAN", .arg_kinds = {S}, .signature = "CLEAN(text)", .description = "Removes non-printable control characters from text.", .min_args = 1, .max_args = 1, .implementation = fn_clean, .category = C::Text},
        {.name = "SUBSTITUTE", .arg_kinds = {S}, .signature = "SUBSTITUTE(text, old_text, new_text, [instance_num])", .description = "Replaces occurrences of one text with another, optionally only a given occurrence.", .min_args = 3, .max_args = 4, .implementation = fn_substitute, .category = C::Text},
        {.name = "REPLACE", .arg_kinds = {S}, .signature = "REPLACE(old_text, start_num, num_chars, new_text)", .description = "Replaces part of a text by position.", .min_args = 4, .max_args = 4, .implementation = fn_replace, .category = C::Text},
        {.name = "REPLACEB", .arg_kinds = {S}, .signature = "REPLACEB(old_text, start_num, num_bytes, new_text)", .description = "Byte version of REPLACE.", .min_args = 4, .max_args = 4, .implementation = fn_replace, .category = C::Text},
        {.name = "REPT", .arg_kinds = {S}, .signature = "REPT(text, number_times)", .description = "Repeats a text a given number of times.", .min_args = 2, .max_args = 2, .implementation = fn_rept, .category = C::Text},
        {.name = "FIND", .arg_kinds = {S}, .signature = "FIND(find_text, within_text, [start_num])", .description = "Finds the position of one text in another (case-sensitive).", .min_args = 2, .max_args = 3, .implementation = fn_find, .category = C::Text},
        {.name = "FINDB", .arg_kinds = {S}, .signature = "FINDB(find_text, within_text, [start_num])", .description = "Byte version of FIND.", .min_args = 2, .max_args = 3, .implementation = fn_find, .category = C::Text},
        {.name = "SEARCH", .arg_kinds = {S}, .signature = "SEARCH(find_text, within_text, [start_num])", .description = "Finds the position of one text in another, ignoring case and allowing wildcards.", .min_args = 2, .max_args = 3, .implementation = fn_search, .category = C::Text},
        {.name = "SEARCHB", .arg_kinds = {S}, .signature = "SEARCHB(find_text, within_text, [start_num])", .description = "Byte version of SEARCH.", .min_args = 2, .max_args = 3, .implementation = fn_search, .category = C::Text},
        {.name = "EXACT", .arg_kinds = {S}, .signature = "EXACT(text1, text2)", .description = "TRUE when two texts are identical, including case.", .min_args = 2, .max_args = 2, .implementation = fn_exact, .category = C::Text},
        {.name = "CHAR", .arg_kinds = {S}, .signature = "CHAR(number)", .description = "Returns the character for a code from the Windows-1252 character set.", .min_args = 1, .max_args = 1, .implementation = fn_char, .category = C::Text},
        {.name = "CODE", .arg_kinds = {S}, .signature = "CODE(text)", .description = "Returns the Windows-1252 code of the first character of a text.", .min_args = 1, .max_args = 1, .implementation = fn_code, .category = C::Text},
        {.name = "UNICHAR", .arg_kinds = {S}, .signature = "UNICHAR(number)", .description = "Returns the character for a Unicode code point.", .min_args = 1, .max_args = 1, .implementation = fn_unichar, .category = C::Text},
        {.name = "UNICODE", .arg_kinds = {S}, .signature = "UNICODE(text)", .description = "Returns the Unicode code point of the first character of a text.", .min_args = 1, .max_args = 1, .implementation = fn_unicode, .category = C::Text},
        {.name = "VALUE", .arg_kinds = {S}, .signature = "VALUE(text)", .description = "Converts text that looks like a number, date or time into a number.", .min_args = 1, .max_args = 1, .implementation = fn_value, .category = C::Text},
        {.name = "NUMBERVALUE", .arg_kinds = {S}, .signature = "NUMBERVALUE(text, [decimal_separator], [group_separator])", .description = "Converts text to a number using the given decimal and group separators.", .min_args = 1, .max_args = 3, .implementation = fn_numbervalue, .category = C::Text},
        {.name = "FIXED", .arg_kinds = {S}, .signature = "FIXED(number, [decimals], [no_commas])", .description = "Rounds a number and formats it as text with fixed decimals and optional thousands separators.", .min_args = 1, .max_args = 3, .implementation = fn_fixed, .category = C::Text},
        {.name = "DOLLAR", .arg_kinds = {S}, .signature = "DOLLAR(number, [decimals])", .description = "Formats a number as currency text.", .min_args = 1, .max_args = 2, .implementation = fn_dollar, .category = C::Text},
        {.name = "USDOLLAR", .arg_kinds = {S}, .signature = "USDOLLAR(number, [decimals])", .description = "Formats a number as currency text, like DOLLAR.", .min_args = 1, .max_args = 2, .implementation = fn_dollar, .category = C::Compatibility},
        {.name = "BAHTTEXT", .arg_kinds = {S}, .signature = "BAHTTEXT(number)", .description = "Spells out a number in Thai words with Baht.", .min_args = 1, .max_args = 1, .implementation = fn_bahttext, .category = C::Text},
        {.name = "T", .arg_kinds = {S}, .signature = "T(value)", .description = "Returns the value if it is text, otherwise empty text.", .min_args = 1, .max_args = 1, .implementation = fn_t, .category = C::Text},
        {.name = "TEXTBEFORE", .arg_kinds = {S, W, S, S, S, W}, .signature = "TEXTBEFORE(text, delimiter, [instance_num], [match_mode], [match_end], [if_not_found])", .description = "Returns the text that comes before a delimiter.", .min_args = 2, .max_args = 6, .implementation = fn_textbefore, .category = C::Text},
        {.name = "TEXTAFTER", .arg_kinds = {S, W, S, S, S, W}, .signature = "TEXTAFTER(text, delimiter, [instance_num], [match_mode], [match_end], [if_not_found])", .description = "Returns the text that comes after a delimiter.", .min_args = 2, .max_args = 6, .implementation = fn_textafter, .category = C::Text},
        {.name = "TEXTSPLIT", .arg_kinds = {S, W, W, S, S, W}, .signature = "TEXTSPLIT(text, col_delimiter, [row_delimiter], [ignore_empty], [match_mode], [pad_with])", .description = "Splits text into a grid of columns and rows at the given delimiters.", .min_args = 2, .max_args = 6, .implementation = fn_textsplit, .category = C::Text},
        {.name = "VALUETOTEXT", .arg_kinds = {S}, .signature = "VALUETOTEXT(value, [format])", .description = "Converts any value to text, optionally in strict (quoted) form.", .min_args = 1, .max_args = 2, .implementation = fn_valuetotext, .category = C::Text},
        {.name = "ARRAYTOTEXT", .arg_kinds = {W, S}, .signature = "ARRAYTOTEXT(array, [format])", .description = "Converts an array to text, either as a comma list or as a strict array constant.", .min_args = 1, .max_args = 2, .implementation = fn_arraytotext, .category = C::Text, .sees_whole_range = true},
        {.name = "REGEXTEST", .arg_kinds = {S}, .signature = "REGEXTEST(text, pattern, [case_sensitivity])", .description = "TRUE when a regular expression matches somewhere in the text.", .min_args = 2, .max_args = 3, .implementation = fn_regextest, .category = C::Text},
        {.name = "REGEXEXTRACT", .arg_kinds = {S}, .signature = "REGEXEXTRACT(text, pattern, [return_mode], [case_sensitivity])", .description = "Extracts the first match, all matches or the capture groups of a regular expression.", .min_args = 2, .max_args = 4, .implementation = fn_regexextract, .category = C::Text},
        {.name = "REGEXREPLACE", .arg_kinds = {S}, .signature = "REGEXREPLACE(text, pattern, replacement, [occurrence], [case_sensitivity])", .description = "Replaces matches of a regular expression, all of them or a chosen occurrence.", .min_args = 3, .max_args = 5, .implementation = fn_regexreplace, .category = C::Text},
        {.name = "ASC", .arg_kinds = {S}, .signature = "ASC(text)", .description = "Converts full-width characters to half-width (no change for single-byte text).", .min_args = 1, .max_args = 1, .implementation = fn_text_passthrough, .category = C::Text},
        {.name = "DBCS", .arg_kinds = {S}, .signature = "DBCS(text)", .description = "Converts half-width characters to full-width (no change in this locale).", .min_args = 1, .max_args = 1, .implementation = fn_text_passthrough, .category = C::Text},
        {.name = "JIS", .arg_kinds = {S}, .signature = "JIS(text)", .description = "Converts half-width characters to full-width (no change in this locale).", .min_args = 1, .max_args = 1, .implementation = fn_text_passthrough, .category = C::Text},
        {.name = "PHONETIC", .arg_kinds = {S}, .signature = "PHONETIC(reference)", .description = "Returns the phonetic (furigana) text; here the text itself.", .min_args = 1, .max_args = 1, .implementation = fn_text_passthrough, .category = C::Text},
        // The evaluator's form (both arguments evaluated, the workbook's date
        // system read); format_text_value formats each element.
        {.name = "TEXT", .arg_kinds = {W}, .signature = "TEXT(value, format_text)", .description = "Formats a number as text.", .min_args = 2, .max_args = 2, .category = C::Text, .lazy_form = LazyForm::Text},
    };
    // clang-format on
}
#pragma GCC diagnostic pop

}  // namespace calvix::functions
