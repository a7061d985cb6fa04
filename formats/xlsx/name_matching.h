// formats/xlsx/name_matching.h — the name tests the xlsx readers and writers share
// while they walk lists: sheet names as the format compares them, names that
// may start an identifier, names missing from a list, and sets extended by
// named sets.
#pragma once

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/function_ref.h"

namespace calvix::xlsx {

// The first `count` characters of `text` (Unicode scalar values; a byte that
// is not well-formed UTF-8 counts as one).
std::string_view first_chars(std::string_view text, std::size_t count) noexcept;

// True when a sheet of the list bears `name`: both cut to their first 31
// characters and compared ignoring ASCII case.
bool sheet_name_matches(std::span<const std::string> sheet_names, std::string_view name);

// True as soon as a name that `names_in_text` derives from one of the texts
// matches a sheet (sheet_name_matches).
bool names_refer_to_sheets(std::span<const std::string> texts,
                           std::span<const std::string> sheet_names,
                           FunctionRef<std::vector<std::string>(std::string_view)> names_in_text);

// Whether the first character may start a name: an ASCII letter, "_", or a
// letter above U+00A9.
bool starts_like_identifier(std::string_view text);

// True when some character of `text` (UTF-8) is not a name character: an
// ASCII letter or digit, a Unicode alphabetic or numeric (Nd, Nl, No)
// character, '.' or '_'. False for an empty text. The pivot writer names a
// table as a cache source only when this gives false.
bool has_non_name_char(std::string_view text);

// One flag per name: true when no text equals it after both are lower-cased
// by Unicode rules.
std::vector<bool> names_missing_from(std::span<const std::string> names,
                                     std::span<const std::string> texts);

// Adds to `set` every member of each set of `named` whose key equals one of
// `names` byte for byte.
void extend_with_named_sets(std::set<std::string>& set, std::span<const std::string> names,
                            const std::map<std::string, std::set<std::string>>& named);

}  // namespace calvix::xlsx
