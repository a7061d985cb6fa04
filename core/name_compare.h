// core/name_compare.h — case-insensitive comparison of names in formulas:
// sheet, function, defined-name and table names and LET/LAMBDA variables.
//
// Almost every name is ASCII and the comparison runs on every name lookup
// while formulas are parsed and evaluated, so the ASCII path works on the raw
// bytes in word-sized blocks and never allocates; only texts with non-ASCII
// characters go through the Unicode case fold.
#pragma once

#include <string>
#include <string_view>

namespace calvix {

// True when `a` and `b` are equal ignoring letter case:
// 1. both ASCII: same length and equal bytes after mapping A–Z to a–z;
// 2. otherwise, byte-identical texts are equal;
// 3. otherwise both are case-folded and compared: each character is replaced
//    by its full Unicode lowercase mapping (İ gives i and U+0307), then ß
//    becomes ss, final sigma ς becomes σ and long s ſ becomes s.
// So "STRASSE" equals "Straße" and "ΣΑΣ" equals "σας", while "Ä" differs from
// "A". Nothing is allocated, not even in step 3.
bool eq_ignore_case(std::string_view a, std::string_view b) noexcept;

// True when `a` and `b` have the same length and equal bytes after mapping
// A–Z to a–z; other bytes, non-ASCII ones included, must match exactly. The
// comparison of the model's sheet, defined-name and table look-ups.
bool eq_ignore_ascii_case(std::string_view a, std::string_view b) noexcept;

// `text` with A–Z mapped to a–z and every other byte unchanged: the key under
// which names that compare by eq_ignore_ascii_case are kept and searched.
std::string ascii_lowercase(std::string_view text);
// `text` with a–z mapped to A–Z and every other byte unchanged.
std::string ascii_uppercase(std::string_view text);

}  // namespace calvix
