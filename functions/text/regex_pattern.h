// functions/text/regex_pattern.h — compiling the pattern of a worksheet
// regular-expression function.
//
// Patterns are compiled by RE2, a linear-time engine: a match never
// backtracks, so no pattern can make a match slow. Compiled patterns are
// memoised per thread (a few recent ones), so a function lifted over a column
// compiles its pattern once; compiling is deterministic, so the memo never
// changes a result.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "core/value.h"

namespace re2 {
class RE2;
}

namespace calvix::functions {

// The longest pattern accepted, in bytes.
inline constexpr std::size_t kMaxPatternBytes = 32'767;
// The engine's budgets: 4 MiB for the compiled program and 4 MiB for the
// lazily built automaton's cache.
inline constexpr std::size_t kPatternProgramBytes = 4u << 20;
inline constexpr std::size_t kPatternCacheBytes = 4u << 20;
// Groups nest at most this deep.
inline constexpr int kMaxPatternNesting = 100;

// The pattern with every named group written (?<name>…) rewritten to the
// (?P<name>…) the engine reads; escapes and character classes are left alone.
std::string translate_named_groups(std::string_view pattern);

// The deepest nesting of groups in the pattern (escaped parentheses and
// those inside character classes do not count).
int group_nesting(std::string_view pattern) noexcept;

// The compiled pattern, case-insensitive when asked; #VALUE! for a pattern
// longer than kMaxPatternBytes, nested too deep, malformed or over the
// engine's budgets. The reference stays valid until the next call on this
// thread.
[[nodiscard]] calvix::Expected<const re2::RE2*, ErrorKind> compile_pattern(std::string_view pattern,
                                                                           bool ignore_case);

}  // namespace calvix::functions
