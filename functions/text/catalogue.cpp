// functions/text/catalogue.cpp — the rows of the text section.
#include "functions/text/catalogue.h"

#include "functions/limits.h"
#include "functions/section_row.h"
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

constexpr ArgKind S = ArgKind::Scalar;
constexpr ArgKind W = ArgKind::Whole;
constexpr std::uint32_t kAny = kUnlimitedArgs;

using C = FunctionCategory;
using Kinds = std::vector<ArgKind>;

// A row whose positions take `kinds` (the last one repeating).
FunctionEntry row(std::string_view name, std::string_view signature, std::string_view description,
                  std::uint32_t min_args, std::uint32_t max_args, Kinds kinds,
                  FunctionImpl implementation, FunctionCategory category = C::Text) {
    FunctionEntry made = section_row(name, signature, description, min_args, max_args,
                                     kinds.front(), category, implementation);
    made.arg_kinds = std::move(kinds);
    return made;
}

}  // namespace

std::vector<FunctionEntry> text_section() {
    // clang-format off
    return {
        worker_safe(row("CONCATENATE", "CONCATENATE(text1, [text2], ...)", "Joins several text values into one.", 1, kAny, {S}, fn_concatenate)),
        row("CONCAT", "CONCAT(text1, [text2], ...)", "Joins text from values and every cell of ranges, without a separator.", 1, kAny, {W}, fn_concat),
        row("TEXTJOIN", "TEXTJOIN(delimiter, ignore_empty, text1, [text2], ...)", "Joins text from values and ranges with a delimiter, optionally skipping empty items.", 3, kAny, {W, S, W}, fn_textjoin),
        row("LEFT", "LEFT(text, [num_chars])", "Returns the first characters of a text.", 1, 2, {S}, fn_left),
        row("LEFTB", "LEFTB(text, [num_bytes])", "Byte version of LEFT (same as LEFT for single-byte text).", 1, 2, {S}, fn_left),
        row("RIGHT", "RIGHT(text, [num_chars])", "Returns the last characters of a text.", 1, 2, {S}, fn_right),
        row("RIGHTB", "RIGHTB(text, [num_bytes])", "Byte version of RIGHT (same as RIGHT for single-byte text).", 1, 2, {S}, fn_right),
        row("MID", "MID(text, start_num, num_chars)", "Returns characters from the middle of a text.", 3, 3, {S}, fn_mid),
        row("MIDB", "MIDB(text, start_num, num_bytes)", "Byte version of MID (same as MID for single-byte text).", 3, 3, {S}, fn_mid),
        worker_safe(row("LEN", "LEN(text)", "Counts the characters in a text.", 1, 1, {S}, fn_len)),
        row("LENB", "LENB(text)", "Byte version of LEN (same as LEN for single-byte text).", 1, 1, {S}, fn_len),
        worker_safe(row("LOWER", "LOWER(text)", "Converts text to lower case.", 1, 1, {S}, fn_lower)),
        worker_safe(row("UPPER", "UPPER(text)", "Converts text to upper case.", 1, 1, {S}, fn_upper)),
        row("PROPER", "PROPER(text)", "Capitalises the first letter of each word and lower-cases the rest.", 1, 1, {S}, fn_proper),
        row("TRIM", "TRIM(text)", "Removes leading and trailing spaces and collapses runs of spaces to one.", 1, 1, {S}, fn_trim),
        row("CLEAN", "CLEAN(text)", "Removes non-printable control characters from text.", 1, 1, {S}, fn_clean),
        row("SUBSTITUTE", "SUBSTITUTE(text, old_text, new_text, [instance_num])", "Replaces occurrences of one text with another, optionally only a given occurrence.", 3, 4, {S}, fn_substitute),
        row("REPLACE", "REPLACE(old_text, start_num, num_chars, new_text)", "Replaces part of a text by position.", 4, 4, {S}, fn_replace),
        row("REPLACEB", "REPLACEB(old_text, start_num, num_bytes, new_text)", "Byte version of REPLACE.", 4, 4, {S}, fn_replace),
        row("REPT", "REPT(text, number_times)", "Repeats a text a given number of times.", 2, 2, {S}, fn_rept),
        row("FIND", "FIND(find_text, within_text, [start_num])", "Finds the position of one text in another (case-sensitive).", 2, 3, {S}, fn_find),
        row("FINDB", "FINDB(find_text, within_text, [start_num])", "Byte version of FIND.", 2, 3, {S}, fn_find),
        row("SEARCH", "SEARCH(find_text, within_text, [start_num])", "Finds the position of one text in another, ignoring case and allowing wildcards.", 2, 3, {S}, fn_search),
        row("SEARCHB", "SEARCHB(find_text, within_text, [start_num])", "Byte version of SEARCH.", 2, 3, {S}, fn_search),
        row("EXACT", "EXACT(text1, text2)", "TRUE when two texts are identical, including case.", 2, 2, {S}, fn_exact),
        row("CHAR", "CHAR(number)", "Returns the character for a code from the Windows-1252 character set.", 1, 1, {S}, fn_char),
        row("CODE", "CODE(text)", "Returns the Windows-1252 code of the first character of a text.", 1, 1, {S}, fn_code),
        row("UNICHAR", "UNICHAR(number)", "Returns the character for a Unicode code point.", 1, 1, {S}, fn_unichar),
        row("UNICODE", "UNICODE(text)", "Returns the Unicode code point of the first character of a text.", 1, 1, {S}, fn_unicode),
        row("VALUE", "VALUE(text)", "Converts text that looks like a number, date or time into a number.", 1, 1, {S}, fn_value),
        row("NUMBERVALUE", "NUMBERVALUE(text, [decimal_separator], [group_separator])", "Converts text to a number using the given decimal and group separators.", 1, 3, {S}, fn_numbervalue),
        row("FIXED", "FIXED(number, [decimals], [no_commas])", "Rounds a number and formats it as text with fixed decimals and optional thousands separators.", 1, 3, {S}, fn_fixed),
        row("DOLLAR", "DOLLAR(number, [decimals])", "Formats a number as currency text.", 1, 2, {S}, fn_dollar),
        row("USDOLLAR", "USDOLLAR(number, [decimals])", "Formats a number as currency text, like DOLLAR.", 1, 2, {S}, fn_dollar, C::Compatibility),
        row("BAHTTEXT", "BAHTTEXT(number)", "Spells out a number in Thai words with Baht.", 1, 1, {S}, fn_bahttext),
        row("T", "T(value)", "Returns the value if it is text, otherwise empty text.", 1, 1, {S}, fn_t),
        row("TEXTBEFORE", "TEXTBEFORE(text, delimiter, [instance_num], [match_mode], [match_end], [if_not_found])", "Returns the text that comes before a delimiter.", 2, 6, {S, W, S, S, S, W}, fn_textbefore),
        row("TEXTAFTER", "TEXTAFTER(text, delimiter, [instance_num], [match_mode], [match_end], [if_not_found])", "Returns the text that comes after a delimiter.", 2, 6, {S, W, S, S, S, W}, fn_textafter),
        row("TEXTSPLIT", "TEXTSPLIT(text, col_delimiter, [row_delimiter], [ignore_empty], [match_mode], [pad_with])", "Splits text into a grid of columns and rows at the given delimiters.", 2, 6, {S, W, W, S, S, W}, fn_textsplit),
        row("VALUETOTEXT", "VALUETOTEXT(value, [format])", "Converts any value to text, optionally in strict (quoted) form.", 1, 2, {S}, fn_valuetotext),
        row("ARRAYTOTEXT", "ARRAYTOTEXT(array, [format])", "Converts an array to text, either as a comma list or as a strict array constant.", 1, 2, {W, S}, fn_arraytotext),
        row("REGEXTEST", "REGEXTEST(text, pattern, [case_sensitivity])", "TRUE when a regular expression matches somewhere in the text.", 2, 3, {S}, fn_regextest),
        row("REGEXEXTRACT", "REGEXEXTRACT(text, pattern, [return_mode], [case_sensitivity])", "Extracts the first match, all matches or the capture groups of a regular expression.", 2, 4, {S}, fn_regexextract),
        row("REGEXREPLACE", "REGEXREPLACE(text, pattern, replacement, [occurrence], [case_sensitivity])", "Replaces matches of a regular expression, all of them or a chosen occurrence.", 3, 5, {S}, fn_regexreplace),
        row("ASC", "ASC(text)", "Converts full-width characters to half-width (no change for single-byte text).", 1, 1, {S}, fn_text_passthrough),
        row("DBCS", "DBCS(text)", "Converts half-width characters to full-width (no change in this locale).", 1, 1, {S}, fn_text_passthrough),
        row("JIS", "JIS(text)", "Converts half-width characters to full-width (no change in this locale).", 1, 1, {S}, fn_text_passthrough),
        row("PHONETIC", "PHONETIC(reference)", "Returns the phonetic (furigana) text; here the text itself.", 1, 1, {S}, fn_text_passthrough),
        // The evaluator's form (both arguments evaluated, the workbook's date
        // system read); format_text_value formats each element.
        form_row("TEXT", "TEXT(value, format_text)", "Formats a number as text.", 2, 2, C::Text, LazyForm::Text),
    };
    // clang-format on
}

}  // namespace calvix::functions
