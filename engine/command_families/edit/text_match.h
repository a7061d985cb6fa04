// engine/command_families/edit/text_match.h — the text matching of Find and Replace: the
// whole-text wildcard pattern (*, ? and ~), the matcher both commands share,
// and the case-insensitive replacement that keeps the case of what it does
// not replace.
#pragma once

#include <string>
#include <string_view>

namespace calvix::engine {

// The whole text against the whole pattern, case-sensitive: "?" is one
// character, "*" any run, "~" makes the next character literal (a final "~"
// is dropped).
bool wildcard_pattern(std::string_view text, std::string_view pattern);

// Whether a cell's searched text matches the Find text: a wildcard match when
// the Find text holds "*" or "?", else equality (whole cell) or a substring;
// both lower-cased first unless `match_case`.
bool match_find_text(std::string_view text, std::string_view what, bool match_case,
                     bool whole_cell);

// Every character lower-cases to one character of the same UTF-8 length (or
// has no lower case).
bool lowercase_keeps_lengths(std::string_view text);

// Every occurrence of `what` in `text`, ignoring case, replaced by `with`;
// the rest keeps its case. Falls back to the case-sensitive replacement when
// lower-casing would move byte positions.
std::string replace_ignore_case(std::string_view text, std::string_view what,
                                std::string_view with);

// Every non-overlapping occurrence of `what`, scanned from the left, replaced.
std::string replace_all(std::string_view text, std::string_view what, std::string_view with);

}  // namespace calvix::engine
