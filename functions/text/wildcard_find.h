// functions/text/wildcard_find.h — finding a wildcard pattern in a text, as
// SEARCH does: "*" any run of characters, "?" one character, "~" makes the
// next character literal; both sides compared in lower case.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace calvix::functions {

// Every search gives up, as if nothing matched, after this many steps.
inline constexpr std::size_t kMaxWildcardSteps = 67'108'864;

// The first 0-based character position at or after `start` where the
// pattern matches; the match need not reach the end of the text. Leading
// asterisks are dropped; a pattern of asterisks alone matches at `start`
// when that lies within the text.
std::optional<std::size_t> wildcard_find(std::u32string_view pattern, std::u32string_view text,
                                         std::size_t start);

}  // namespace calvix::functions
