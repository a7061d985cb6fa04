// functions/text/delimiters.cpp — delimiter lists, folding and matching.
#include "functions/text/delimiters.h"

#include <algorithm>

#include "core/unicode.h"
#include "functions/text/text_args.h"

namespace calvix::functions {

namespace {

std::u32string folded(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& c : out) c = fold_char(c);
    return out;
}

bool matches_at(std::u32string_view text, std::size_t pos, std::u32string_view d) noexcept {
    // pos must not exceed text.size(), or the unsigned subtraction wraps; the forward scan keeps
    // it below the end.
    return d.size() <= text.size() - pos && text.compare(pos, d.size(), d) == 0;
}

bool ends_at(std::u32string_view text, std::size_t end, std::u32string_view d) noexcept {
    // The size test comes first because end - d.size() would wrap for a delimiter longer than the
    // text before end.
    return d.size() <= end && text.compare(end - d.size(), d.size(), d) == 0;
}

}  // namespace

calvix::Expected<DelimiterList, ErrorKind> delimiter_list(const Value& value) {
    DelimiterList list;
    // The callback answers only true or false, so an error is parked here and returned after the
    // walk; the delimiters gathered up to then are dropped.
    std::optional<ErrorKind> failure;
    std::string text;
    for_each_element(value, [&](const Value& e) {
        // One buffer serves all elements and append_value_text adds to it, so without clearing,
        // the second delimiter would begin with the first.
        text.clear();
        if (auto ok = append_value_text(text, e); !ok) {
            failure = ok.error();
            return false;
        }
        list.push_back(to_code_points(text));
        return true;
    });
    if (failure) return std::unexpected(*failure);
    return list;
}

bool has_non_empty(const DelimiterList& delimiters) noexcept {
    // An empty list gives false, the same as a list of empty texts.
    return std::any_of(delimiters.begin(), delimiters.end(),
                       [](const auto& d) { return !d.empty(); });
}

std::vector<DelimiterMatch> find_delimiters(std::u32string_view text,
                                            const DelimiterList& delimiters, bool ignore_case,
                                            bool from_end) {
    const std::size_t n = text.size();
    std::vector<DelimiterMatch> matches;
    DelimiterList list;
    for (const auto& d : delimiters) {
        // Folding happens before the sort, so delimiters that differ only by case become
        // duplicates and are removed with the rest.
        if (!d.empty()) list.push_back(ignore_case ? folded(d) : d);
    }
    // Only the longest match at a position counts, and two delimiters of one
    // length matching at one place are the same text, so order and repeats
    // do not matter: a delimiter range full of repeats is scanned once.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    if (list.empty()) {
        // Both scan directions share this result: for "ab" it is {0,0}, {1,1}, {2,2}, including
        // the position after the last character.
        matches.reserve(n + 1);
        for (std::size_t i = 0; i <= n; ++i) matches.push_back({i, i});
        return matches;
    }
    std::u32string folded_text;
    if (ignore_case) {
        // From here text views folded_text, which is declared outside the block so that it
        // outlives both scans. The matches are bare positions, so nothing returned points into it.
        folded_text = folded(text);
        text = folded_text;
    }
    // The length of the longest delimiter that `fits` at this place.
    auto longest = [&](auto fits) -> std::size_t {
        // Zero can stand for "no match" because the empty delimiters were dropped above; the scans
        // rely on a non-zero length to move on.
        std::size_t best = 0;
        for (const auto& d : list) {
            if (d.size() > best && fits(d)) best = d.size();
        }
        return best;
    };
    if (!from_end) {
        // A match moves pos past its end, which keeps matches from overlapping. With "a" and "ab"
        // in "xab", position 0 has no match and position 1 takes the longer one, giving {1,3}.
        for (std::size_t pos = 0; pos < n;) {
            const std::size_t len =
                longest([&](const auto& d) { return matches_at(text, pos, d); });
            if (len == 0) {
                ++pos;
                continue;
            }
            matches.push_back({pos, pos + len});
            pos += len;
        }
        return matches;
    }
    // The mirror of the forward scan: end is the exclusive end of the text still to be searched,
    // and a match moves it back to the match's start.
    for (std::size_t end = n; end > 0;) {
        const std::size_t len = longest([&](const auto& d) { return ends_at(text, end, d); });
        if (len == 0) {
            --end;
            continue;
        }
        matches.push_back({end - len, end});
        end -= len;
    }
    // The backward scan finds the last match first, so the list is turned round to give callers
    // ascending order in both directions.
    std::reverse(matches.begin(), matches.end());
    return matches;
}

std::vector<std::u32string_view> split_by_delimiters(std::u32string_view text,
                                                     const DelimiterList& delimiters,
                                                     bool ignore_case) {
    // Without this return the empty matches from find_delimiters would cut at each position, and
    // "ab" would become "", "a", "b", "".
    if (!has_non_empty(delimiters)) return {text};
    std::vector<std::u32string_view> pieces;
    std::size_t from = 0;
    for (const DelimiterMatch& m : find_delimiters(text, delimiters, ignore_case, false)) {
        // The pieces are cut from the caller's text, not from the folded copy, so they keep their
        // original case and are valid only while that text lives.
        pieces.push_back(text.substr(from, m.start - from));
        from = m.end;
    }
    // The rest is added even when it is empty: "a,b," split at "," has matches {1,2} and {3,4} and
    // gives "a", "b" and "".
    pieces.push_back(text.substr(from));
    return pieces;
}

}  // namespace calvix::functions
