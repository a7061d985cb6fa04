// core/sheet_name.h — the sheet part of a reference: when a sheet name needs
// apostrophes ('My Sheet'!A1), quoting and unquoting it, and splitting a
// reference text at its sheet prefix.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace calvix {

// True when `name` must be written between apostrophes in a reference:
// - it is empty;
// - it begins with an ASCII digit or a full stop;
// - it holds a character other than a Unicode letter or digit (alphabetic or
//   numeric), a full stop or an underscore (a space, "-", "'", "!" …);
// - it reads as one A1 cell reference ("A1", "xfd100");
// - it has the shape of an R1C1 reference, ASCII letter case ignored: "R",
//   "R12", "RC", "R1C1", "r2c", "C", "C7";
// - it is TRUE or FALSE in any ASCII letter case.
// Invalid UTF-8 counts as a character that forces quotes.
bool sheet_name_needs_quotes(std::string_view name) noexcept;

// The sheet name as written in a reference: when `sheet_name_needs_quotes`,
// between apostrophes with each apostrophe doubled ("It's" → "'It''s'");
// otherwise unchanged.
std::string quote_sheet_name(std::string_view name);

// The sheet name of the sheet part of a reference: the text trimmed of Unicode
// white space; when what remains is at least two characters long and begins
// and ends with an apostrophe, the text between them with each doubled
// apostrophe made single; otherwise the trimmed text.
std::string unquote_sheet_name(std::string_view text);

// A reference text split at its sheet prefix.
struct SheetPrefix {
    std::optional<std::string> sheet;  // none when the text has no "!"
    std::string_view rest;             // views the input; not trimmed
};

// Splits `text` at its last exclamation mark: the part before it, passed
// through `unquote_sheet_name`, is the sheet ("'A!B'!C1" gives the sheet A!B
// and the rest C1). A text without "!" gives no sheet and the whole text.
SheetPrefix split_sheet_prefix(std::string_view text);

// A sheet name made from outside text (a file name, a sheet name read from a
// file): the characters * / : ? [ \ ] are dropped and the others kept, in
// order, until `limit` characters are kept; the rest is not looked at.
// Nothing else changes (spaces and apostrophes at the ends stay). A byte that
// does not begin well-formed UTF-8 counts as one character and is kept.
std::string clean_sheet_name(std::string_view text, std::size_t limit);

}  // namespace calvix
