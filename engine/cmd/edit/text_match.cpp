// engine/cmd/edit/text_match.cpp — wildcard patterns and Find matching.
#include "engine/cmd/edit/text_match.h"

#include <optional>
#include <vector>

#include "core/unicode.h"

namespace calvix::engine {

namespace {

// Decides whether text matches a Find pattern and replaces literal text. match_find_text folds
// case if asked, then picks a plain comparison or wildcard_pattern, which works on whole code
// points. replace_ignore_case searches a lower-cased copy but cuts from the original, and falls
// back to replace_all when the two cannot share offsets. An Item is one pattern character; escaped
// marks one that followed a tilde and so has no wildcard meaning.
struct Item {
    char32_t ch;
    bool escaped;
};

std::vector<char32_t> chars_of(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < text.size();) out.push_back(next_code_point(text, pos));
    return out;
}

}  // namespace

// The pattern must cover the whole text, and case counts.
bool wildcard_pattern(std::string_view text, std::string_view pattern) {
    std::vector<Item> items;
    const std::vector<char32_t> pat = chars_of(pattern);
    for (std::size_t i = 0; i < pat.size(); ++i) {
        if (pat[i] == U'~') {
            // The character after a tilde is taken literally, so "~*" means a star; a tilde at the
            // very end is dropped.
            if (i + 1 < pat.size()) items.push_back({pat[++i], true});
            continue;
        }
        items.push_back({pat[i], false});
    }
    const std::vector<char32_t> t = chars_of(text);
    std::size_t p = 0, i = 0;
    std::optional<std::pair<std::size_t, std::size_t>> star;  // (pattern, text)
    while (i < t.size()) {
        bool ok = false;
        if (p < items.size()) {
            const Item& it = items[p];
            if (!it.escaped && it.ch == U'*') {
                // The star first matches nothing. Only the latest star is remembered, as an
                // earlier one never needs to take more once a later one is reached.
                star = std::make_pair(p, i);
                ++p;
                continue;
            }
            ok = (!it.escaped && it.ch == U'?') || it.ch == t[i];
        }
        if (ok) {
            ++p;
            ++i;
            continue;
        }
        if (!star) return false;
        // On a mismatch the last star takes one more character and matching resumes just after it.
        // For "a*b" on "acb", b fails against c, the star takes c, and b then matches.
        ++star->second;
        i = star->second;
        p = star->first + 1;
    }
    while (p < items.size() && !items[p].escaped && items[p].ch == U'*') ++p;
    return p == items.size();
}

bool match_find_text(std::string_view text, std::string_view what, bool match_case,
                     bool whole_cell) {
    // Declared outside the branch because text and what become views of them.
    std::string t, w;
    if (!match_case) {
        t = lowercase_full(text);
        w = lowercase_full(what);
        text = t;
        what = w;
    }
    if (what.find_first_of("*?") != std::string_view::npos) {
        if (whole_cell) return wildcard_pattern(text, what);
        // A star on each side lets the match lie anywhere: "b?d" becomes "*b?d*".
        return wildcard_pattern(text, "*" + std::string(what) + "*");
    }
    return whole_cell ? text == what : text.find(what) != std::string_view::npos;
}

// True when each character lower-cases to one character of the same UTF-8 length, so byte offsets
// agree in both forms. The Kelvin sign fails: three bytes become the one-byte k.
bool lowercase_keeps_lengths(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t cp = next_code_point(text, pos);
        const LowercaseMapping m = lowercase_full(cp);
        if (m.size != 1) return false;
        char buf[4];
        if (m.cps[0] != cp && encode_utf8(m.cps[0], buf) != pos - start) return false;
    }
    return true;
}

std::string replace_all(std::string_view text, std::string_view what, std::string_view with) {
    // An empty search text would be found at `from` again and again without advancing, and the
    // loop would not end.
    if (what.empty()) return std::string(text);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(what, from)) != std::string_view::npos;
         from = at + what.size()) {
        out.append(text.substr(from, at - from));
        out.append(with);
    }
    out.append(text.substr(from));
    return out;
}

std::string replace_ignore_case(std::string_view text, std::string_view what,
                                std::string_view with) {
    const std::string lower = lowercase_full(text);
    const std::string lower_what = lowercase_full(what);
    // Equal total sizes are not enough, since one character may grow while another shrinks, so the
    // characters are checked one by one too.
    if (lower.size() != text.size() || lower_what.empty() || !lowercase_keeps_lengths(text) ||
        !lowercase_keeps_lengths(what))
        return replace_all(text, what, with);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = lower.find(lower_what, from)) != std::string::npos;
         from = at + lower_what.size()) {
        // `at` was found in the lower-cased copy but cuts the original, which keeps the case of
        // the text between matches.
        out.append(text.substr(from, at - from));
        out.append(with);
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace calvix::engine
