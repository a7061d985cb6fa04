// functions/text/delimiters.h — delimiter lists and the delimiter matcher
// shared by TEXTSPLIT, TEXTBEFORE and TEXTAFTER.
//
// Texts are matched as code-point sequences; a match is a half-open span of
// character positions. Case folding maps one character to one character, so
// positions in a folded text are positions in the original.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/expected.h"
#include "core/value.h"

namespace calvix::functions {

using DelimiterList = std::vector<std::u32string>;

struct DelimiterMatch {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const DelimiterMatch&, const DelimiterMatch&) = default;
};

// One delimiter per element of an array (row-major), else the value itself,
// each the text of the element; an error element is that error.
[[nodiscard]] calvix::Expected<DelimiterList, ErrorKind> delimiter_list(const Value& value);

// The non-overlapping matches of the delimiters in ascending order; at each
// position the longest matching delimiter wins. The forward scan goes left to right, the backward
// scan right to left (so "aa" in "aaa" matches 0–2 forward, 1–3 backward). Empty delimiters are
// dropped; with none left every position 0…n is an empty match.
std::vector<DelimiterMatch> find_delimiters(std::u32string_view text,
                                            const DelimiterList& delimiters, bool ignore_case,
                                            bool from_end);

// The pieces between the forward matches (k matches give k + 1 pieces), or
// the whole text when no delimiter is non-empty.
std::vector<std::u32string_view> split_by_delimiters(std::u32string_view text,
                                                     const DelimiterList& delimiters,
                                                     bool ignore_case);

// Whether any delimiter of the list is non-empty.
bool has_non_empty(const DelimiterList& delimiters) noexcept;

}  // namespace calvix::functions
