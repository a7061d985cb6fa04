// functions/criteria/wildcard.h — the wildcard matcher shared by the criteria
// of the conditional and database functions, the exact-match lookups and the
// text search, with the two lookup helpers built on it.
//
// A pattern is compiled into items: a folded character, or one of the two
// wildcards AnyOne ("?") and AnyRun ("*"); "~" makes the next character
// literal. A text is folded into the same items, one per character, so "?"
// always stands for exactly one character. Matching is iterative with a single
// backtracking point and works under a step budget, so a pathological pattern
// over a large range costs bounded time; running out means "no match".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/unicode.h"
#include "core/value.h"

namespace calvix::functions {

// Items just above the code-point range.
inline constexpr char32_t kAnyOne = 0x110000;
inline constexpr char32_t kAnyRun = 0x110001;

// The steps one match (or one whole search) may take.
inline constexpr std::uint64_t kWildcardBudget = 67'108'864;

// The folded characters of a text, appended to `out` (cleared first).
void fold_text_chars(std::string_view text, std::vector<char32_t>& out);

// The items of a pattern.
std::vector<char32_t> compile_wildcard(std::string_view pattern);

// The matching engine: anchored, the whole text must match; otherwise a match
// of a stretch that begins at the text's start suffices. `budget` is spent.
bool wildcard_run(std::span<const char32_t> pattern, std::span<const char32_t> text, bool anchored,
                  std::uint64_t& budget) noexcept;

// The whole text against the whole pattern, ignoring case.
bool wildcard_match(std::string_view pattern, std::string_view text);
// The same with the pattern compiled already (criteria compile it once per
// call and match it against every cell).
bool wildcard_match_compiled(std::span<const char32_t> pattern, std::string_view text);

// The first 0-based character position at or after `start` where the pattern
// matches a stretch of the text beginning there (leading stars dropped).
std::optional<std::size_t> wildcard_search(std::string_view pattern, std::string_view text,
                                           std::size_t start);

// Whether a lookup value is to be matched as a pattern: it holds "*", "?" or
// "~".
bool has_wildcards(std::string_view text) noexcept;

// Equality of the exact-match lookups: numbers exactly, texts by their
// lowercase forms (or as a pattern when `wildcards`), logicals, error kinds,
// two empties; arrays and mixed kinds never.
bool lookup_values_equal(const Value& a, const Value& b, bool wildcards);

// lookup_values_equal(wanted, candidate, wildcards) for one wanted value and
// the many candidates of a scan, with what the comparison needs of the
// wanted value worked out once: an ASCII text without a pattern in use is
// lowercased up front and each candidate text compared with it a word at a
// time (ascii_lowercase_equal), the candidates holding other bytes the
// exact way. `wanted` must outlive the key.
class LookupKey {
  public:
    LookupKey(const Value& wanted, bool wildcards);

    bool matches(const Value& candidate) const {
        if (candidate.kind() != wanted_->kind()) return false;
        switch (candidate.kind()) {
            case ValueKind::Number:
                return candidate.as_number() == wanted_->as_number();
            case ValueKind::Bool:
                return candidate.as_bool() == wanted_->as_bool();
            case ValueKind::Text:
                if (ascii_)
                    if (const std::optional<bool> equal =
                            ascii_lowercase_equal(lower_, candidate.as_text()))
                        return *equal;
                return lookup_values_equal(*wanted_, candidate, wildcards_);
            default:
                return lookup_values_equal(*wanted_, candidate, wildcards_);
        }
    }

  private:
    const Value* wanted_;
    bool wildcards_;
    bool ascii_ = false;  // an ASCII text compared without a pattern
    std::string lower_;   // then its lowercase form
};

}  // namespace calvix::functions
