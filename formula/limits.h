// formula/limits.h — the formula language's limits, each with its reason.
#pragma once

#include <cstddef>

namespace calvix::formula {

// Longest formula text, in Unicode characters, after the leading "=". Files
// written by other programs stay below it, and it bounds every per-formula
// cost (tokens, nodes, printing) to a few tens of kilobytes.
inline constexpr std::size_t kMaxFormulaChars = 8192;

// Deepest nesting of operands, parentheses, postfix operators and calls. It
// keeps the parser's own recursion and every recursive consumer of a tree
// (evaluation, printing of right operands and arguments) within a small stack.
// Chains of one operator (1+2+3+…) are not nesting and are bounded only by
// kMaxFormulaChars.
inline constexpr std::size_t kMaxNestingDepth = 256;

// Most arguments in one function call.
inline constexpr std::size_t kMaxCallArgs = 255;

}  // namespace calvix::formula
