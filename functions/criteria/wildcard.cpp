// functions/criteria/wildcard.cpp — compiling patterns, folding texts and the
// budgeted matcher.
#include "functions/criteria/wildcard.h"

#include <array>

#include "core/unicode.h"

namespace calvix::functions {

namespace {

// Turns patterns and texts into arrays of folded char32_t items and decides whether they match,
// either over a whole text or at the first fitting position. Patterns go through compile_wildcard
// and texts through fold_text_chars or its stack twin with_folded; both sides use fold_char, so
// wildcard_run can compare items with plain ==. A whole-text match starts with a full budget for
// each text, while one search shares a single budget among its starting positions. The lookup
// helpers at the end call the matcher with the wanted value as the pattern, and LookupKey's
// constructor prepares the shortcut that matches() takes.
bool is_plain(char32_t item) noexcept {
    return item != kAnyOne && item != kAnyRun;
}

// Folded characters of short texts live on the stack; only long texts
// allocate. A text has at most as many characters as bytes.
constexpr std::size_t kStackChars = 256;

// The span handed to `body` points into storage that dies on return, so `body` must not keep it.
// The size test counts bytes, which bounds the characters, so a text that passes it cannot overrun
// `buf`.
template <class Body>
auto with_folded(std::string_view text, Body body) {
    if (text.size() <= kStackChars) {
        // Left uninitialized on purpose of cost alone is fine here because only the first `n`
        // entries, all written by the loop, are passed on.
        std::array<char32_t, kStackChars> buf;
        std::size_t n = 0;
        for (std::size_t pos = 0; pos < text.size();)
            buf[n++] = fold_char(next_code_point(text, pos));
        return body(std::span<const char32_t>(buf.data(), n));
    }
    std::vector<char32_t> items;
    fold_text_chars(text, items);
    return body(std::span<const char32_t>(items));
}

}  // namespace

// next_code_point moves `pos` itself, which is why the loop has no step of its own. Item i is
// character i, whatever its length in bytes; wildcard_search relies on this to return character
// positions.
void fold_text_chars(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        out.push_back(fold_char(next_code_point(text, pos)));
}

// Wildcards become values above the last code point 0x10FFFF, so a literal star and a wildcard
// star stay distinct: "a*~*" compiles to the three items a, kAnyRun, '*'.
std::vector<char32_t> compile_wildcard(std::string_view pattern) {
    std::vector<char32_t> items;
    items.reserve(pattern.size());
    for (std::size_t pos = 0; pos < pattern.size();) {
        const char32_t c = next_code_point(pattern, pos);
        if (c == '*') {
            items.push_back(kAnyRun);
        } else if (c == '?') {
            items.push_back(kAnyOne);
        } else if (c == '~' && pos < pattern.size()) {
            // The tilde itself is dropped before any character, so "~a" is the same as "a". A
            // tilde at the very end fails the condition above and is kept as a literal.
            items.push_back(fold_char(next_code_point(pattern, pos)));
        } else {
            items.push_back(fold_char(c));
        }
    }
    return items;
}

// Greedy matching that returns only to the latest star. With "*ab" on "aab" the star first takes
// nothing, a matches and b fails against the second a; the star then takes one character and "ab"
// matches from position 1. False means either a mismatch or a spent budget.
bool wildcard_run(std::span<const char32_t> pattern, std::span<const char32_t> text, bool anchored,
                  std::uint64_t& budget) noexcept {
    std::size_t p = 0;
    std::size_t t = 0;
    bool have_star = false;
    std::size_t star_p = 0;  // pattern position just after the remembered star(s)
    std::size_t star_t = 0;  // text position where matching resumes after the star
    for (;;) {
        if (budget == 0) return false;
        --budget;
        if (p < pattern.size() && pattern[p] == kAnyRun) {
            while (p < pattern.size() && pattern[p] == kAnyRun) ++p;
            // A later star replaces the earlier one for good: whatever the earlier star could
            // still absorb, the later one can absorb too, so one saved position is enough.
            have_star = true;
            star_p = p;
            star_t = t;
            if (p == pattern.size()) {
                // A final star takes the rest of the text.
                if (!anchored) return true;
                // The characters the star takes are charged for although none is read. `t` never
                // passes text.size(), so the subtraction cannot wrap.
                const std::size_t rest = text.size() - t;
                if (budget < rest) {
                    budget = 0;
                    return false;
                }
                budget -= rest;
                return true;
            }
            continue;
        }
        // When anchored with text left over, control falls through to the backtracking below: "*a"
        // on "aba" first uses the leading a, then moves the star on to reach the last one.
        if (p == pattern.size()) {
            if (t == text.size() || !anchored) return true;
        } else if (t < text.size() && (pattern[p] == kAnyOne || pattern[p] == text[t])) {
            ++p;
            ++t;
            continue;
        }
        // Mismatch: the star absorbs one more character and matching resumes
        // after it, skipping ahead to the next literal when one follows.
        if (!have_star || star_t >= text.size()) return false;
        if (budget < 2) {
            budget = 0;
            return false;
        }
        budget -= 2;
        ++star_t;
        // star_p is in range and not on a star, because the whole run of stars was skipped and a
        // final star has already returned. Only kAnyOne fails this test, and it accepts the very
        // next character, so there is nothing to skip.
        if (is_plain(pattern[star_p])) {
            while (star_t < text.size() && text[star_t] != pattern[star_p]) {
                if (budget == 0) return false;
                --budget;
                ++star_t;
            }
            // The literal after the star does not occur again, so no longer star could help.
            if (star_t >= text.size()) return false;
        }
        p = star_p;
        t = star_t;
    }
}

// `pattern` must come from compile_wildcard: unfolded letters would not equal the folded text.
bool wildcard_match_compiled(std::span<const char32_t> pattern, std::string_view text) {
    return with_folded(text, [&](std::span<const char32_t> items) {
        std::uint64_t budget = kWildcardBudget;
        return wildcard_run(pattern, items, true, budget);
    });
}

bool wildcard_match(std::string_view pattern, std::string_view text) {
    const std::vector<char32_t> items = compile_wildcard(pattern);
    return wildcard_match_compiled(items, text);
}

// `start` and the result count characters, not bytes. For "?b" in "aab", j is 1: position 0 is
// skipped because item 1 is a, and position 1 is returned because item 2 is b.
std::optional<std::size_t> wildcard_search(std::string_view pattern, std::string_view text,
                                           std::size_t start) {
    const std::vector<char32_t> compiled = compile_wildcard(pattern);
    // A leading star would match at `start` whatever came before the rest; without it "*b" in "ab"
    // gives 1, where the b is. The span views `compiled`, which must stay alive.
    std::span<const char32_t> rest(compiled);
    while (!rest.empty() && rest.front() == kAnyRun) rest = rest.subspan(1);
    std::vector<char32_t> items;
    fold_text_chars(text, items);
    // An empty or all-star pattern matches even at the end of the text, so `start` may equal the
    // length here. Anything else needs at least one character, hence the stricter test that
    // follows.
    if (rest.empty()) {
        if (start <= items.size()) return start;
        return std::nullopt;
    }
    if (start >= items.size()) return std::nullopt;
    std::size_t j = 0;
    while (j < rest.size() && rest[j] == kAnyOne) ++j;
    const bool literal_next = j < rest.size() && is_plain(rest[j]);
    std::uint64_t budget = kWildcardBudget;
    for (std::size_t p = start; p < items.size(); ++p) {
        // Cheap filter that spends no budget: a position can match only if the first literal
        // stands right after the j leading "?" items.
        if (literal_next && (p + j >= items.size() || items[p + j] != rest[j])) continue;
        if (wildcard_run(rest, std::span<const char32_t>(items).subspan(p), false, budget))
            return p;
        // With the shared budget gone no later position could be tried, so the search ends as not
        // found.
        if (budget == 0) return std::nullopt;
    }
    return std::nullopt;
}

bool has_wildcards(std::string_view text) noexcept {
    return text.find_first_of("*?~") != std::string_view::npos;
}

// With `wildcards` the order of arguments matters: `a` is the pattern and `b` the text. The kind
// test comes first, so an empty value and an empty text are unequal.
bool lookup_values_equal(const Value& a, const Value& b, bool wildcards) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case ValueKind::Number:
            return a.as_number() == b.as_number();
        case ValueKind::Text:
            if (wildcards) return wildcard_match(a.as_text(), b.as_text());
            return lowercase_forms_equal(a.as_text(), b.as_text());
        case ValueKind::Bool:
            return a.as_bool() == b.as_bool();
        case ValueKind::Error:
            return a.as_error() == b.as_error();
        case ValueKind::Empty:
            return true;
        case ValueKind::Array:
            return false;
    }
    return false;
}

LookupKey::LookupKey(const Value& wanted, bool wildcards)
    : wanted_(&wanted), wildcards_(wildcards) {
    // Any early return leaves ascii_ false, and matches() then sends texts through
    // lookup_values_equal. Patterns must take that way, since lower_ would compare their wildcards
    // as ordinary characters.
    if (!wanted.is_text() || wildcards || !is_ascii(wanted.as_text())) return;
    ascii_ = true;
    lower_ = lowercase_full(wanted.as_text());
}

}  // namespace calvix::functions
