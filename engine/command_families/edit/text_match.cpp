// engine/command_families/edit/text_match.cpp — wildcard patterns and Find matching.
#include "engine/command_families/edit/text_match.h"

#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/unicode.h"

namespace calvix::engine {

namespace {

// `escaped` marks a character taken literally, so that an escaped star or question mark is told
// apart from the wildcard.
struct PatternItem {
    char32_t ch;
    bool escaped;
};

// Splitting into code points makes "?" stand for one character even where UTF-8 needs several
// bytes.
std::vector<char32_t> chars_of(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < text.size();) out.push_back(next_code_point(text, pos));
    return out;
}

// The pattern's items: a tilde takes the next character as itself.
template <class Chars, class Push>
void pattern_items(const Chars& pat, std::size_t n, Push&& push) {
    for (std::size_t i = 0; i < n; ++i) {
        if (pat[i] == U'~') {
            // The increment consumes the escaped character as well: "~*" gives one literal star
            // and "~~" one literal tilde.
            if (i + 1 < n) push(PatternItem{static_cast<char32_t>(pat[++i]), true});
            continue;
        }
        push(PatternItem{static_cast<char32_t>(pat[i]), false});
    }
}

// Matches the whole text against the items, backtracking to the last star.
template <class Text>
bool match_items(std::span<const PatternItem> items, const Text& t, std::size_t n) {
    std::size_t p = 0, i = 0;
    // Remembers the latest star and where the text after its run begins. For "a*bc" on "abxbc" the
    // star first takes nothing, "b" matches and "c" fails on "x"; the run then grows until "bc"
    // matches at index 3. Earlier stars need no retry, as the latest one can absorb whatever they
    // would.
    std::optional<std::pair<std::size_t, std::size_t>> star;  // (pattern, text)
    while (i < n) {
        bool ok = false;
        if (p < items.size()) {
            const PatternItem& it = items[p];
            if (!it.escaped && it.ch == U'*') {
                star = std::make_pair(p, i);
                ++p;
                continue;
            }
            ok = (!it.escaped && it.ch == U'?') || it.ch == static_cast<char32_t>(t[i]);
        }
        if (ok) {
            ++p;
            ++i;
            continue;
        }
        // Without a star to stretch, a mismatch is final; otherwise the star takes one more
        // character and matching resumes just after it in the pattern.
        if (!star) return false;
        ++star->second;
        i = star->second;
        p = star->first + 1;
    }
    while (p < items.size() && !items[p].escaped && items[p].ch == U'*') ++p;
    // The text is used up here, so the match holds only if nothing but unescaped stars was left in
    // the pattern.
    return p == items.size();
}

// Patterns up to this length over ASCII texts match without allocating.
constexpr std::size_t kSmallPattern = 64;

}  // namespace

bool wildcard_pattern(std::string_view text, std::string_view pattern) {
    // Each pattern byte yields at most one item, so the size test also guarantees that the fixed
    // array below cannot overflow.
    if (pattern.size() <= kSmallPattern && is_ascii(pattern) && is_ascii(text)) {
        // One byte is one character: filters match a million cells this way.
        std::array<PatternItem, kSmallPattern> items;
        std::size_t count = 0;
        pattern_items(pattern, pattern.size(), [&](PatternItem it) { items[count++] = it; });
        return match_items(std::span<const PatternItem>(items.data(), count), text, text.size());
    }
    std::vector<PatternItem> items;
    const std::vector<char32_t> pat = chars_of(pattern);
    pattern_items(pat, pat.size(), [&](PatternItem it) { items.push_back(it); });
    const std::vector<char32_t> t = chars_of(text);
    return match_items(std::span<const PatternItem>(items), t, t.size());
}

bool match_find_text(std::string_view text, std::string_view what, bool match_case,
                     bool whole_cell) {
    // These strings own the lower-cased forms that `text` and `what` are pointed at, so they must
    // live until the function returns.
    std::string t, w;
    if (!match_case) {
        t = lowercase_full(text);
        w = lowercase_full(what);
        text = t;
        what = w;
    }
    // A tilde alone does not start wildcard matching: "a~b" is searched for with its tilde.
    if (what.find_first_of("*?") != std::string_view::npos) {
        if (whole_cell) return wildcard_pattern(text, what);
        // The matcher always compares the whole text, so stars on both sides turn it into a
        // substring search: "b?d" becomes "*b?d*" and matches "abcde".
        return wildcard_pattern(text, "*" + std::string(what) + "*");
    }
    // An empty search text is found in every text as a substring, but as a whole cell it equals
    // only an empty one.
    return whole_cell ? text == what : text.find(what) != std::string_view::npos;
}

bool lowercase_keeps_lengths(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t cp = next_code_point(text, pos);
        const LowercaseMapping m = lowercase_full(cp);
        if (m.size != 1) return false;
        char buf[4];
        // The mapping may be one to one and still change the byte count: the Kelvin sign takes
        // three bytes, its lower-case "k" one.
        if (m.cps[0] != cp && encode_utf8(m.cps[0], buf) != pos - start) return false;
    }
    return true;
}

namespace {

// `text` with the byte spans where `needle` occurs in `haystack` (the text
// itself or a form of it of the same byte length) replaced by `with`.
std::string replace_spans(std::string_view text, std::string_view haystack, std::string_view needle,
                          std::string_view with) {
    // An empty needle would be found at every position without moving `from` forward, and the loop
    // would never end.
    if (needle.empty()) return std::string(text);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = haystack.find(needle, from)) != std::string_view::npos;
         from = at + needle.size()) {
        // Positions are found in `haystack` but the kept pieces are cut from `text`, which is why
        // both need the same byte layout. Replacing "ab" by "-" in "xAByab", searched as "xabyab",
        // gives "x-y-".
        out.append(text.substr(from, at - from));
        out.append(with);
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace

std::string replace_all(std::string_view text, std::string_view what, std::string_view with) {
    return replace_spans(text, text, what, with);
}

std::string replace_ignore_case(std::string_view text, std::string_view what,
                                std::string_view with) {
    const std::string lower = lowercase_full(text);
    const std::string lower_what = lowercase_full(what);
    // Equal total sizes do not suffice, because one character could grow while another shrinks and
    // shift the offsets between them; so each character is checked too.
    if (lower.size() != text.size() || lower_what.empty() || !lowercase_keeps_lengths(text) ||
        !lowercase_keeps_lengths(what))
        return replace_all(text, what, with);
    return replace_spans(text, lower, lower_what, with);
}

}  // namespace calvix::engine
