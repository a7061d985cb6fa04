// functions/text/regex_functions.cpp — the worksheet regular-expression
// functions over RE2. Matches are byte spans of the UTF-8 text.
#include "functions/text/regex_functions.h"

#include <re2/re2.h>

#include <vector>

#include "core/unicode.h"
#include "functions/text/regex_pattern.h"
#include "functions/text/regex_replacement.h"
#include "functions/text/text_args.h"

namespace calvix::functions {

namespace {

// REGEXEXTRACT's mode 1 stops after this many matches.
constexpr std::size_t kMaxExtractedMatches = 1'000'000;

using Groups = std::vector<std::string_view>;

// The whole-number option at `pos`: `fallback` when absent.
[[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> option_at(Args args, std::size_t pos,
                                                                  std::int64_t fallback) {
    if (pos >= args.size()) return fallback;
    return arg_int(args, pos);
}

// case_sensitivity: 0 or 1, else #VALUE!; true means ignore case.
[[nodiscard]] calvix::Expected<bool, ErrorKind> ignore_case_at(Args args, std::size_t pos) {
    // An absent flag counts as 0, so matching is case-sensitive by default.
    auto flag = option_at(args, pos, 0);
    if (!flag) return std::unexpected(flag.error());
    if (*flag != 0 && *flag != 1) return std::unexpected(ErrorKind::Value);
    return *flag == 1;
}

// The pattern (argument 1) and the case flag at `case_pos`, read in that
// order, then compiled.
[[nodiscard]] calvix::Expected<const re2::RE2*, ErrorKind> pattern_at(Args args,
                                                                      std::size_t case_pos) {
    // The returned pointer belongs to the thread's memo and lasts only until the next compile
    // there, so each function here calls this once and finishes with the program before returning.
    auto pattern = read_text(args, 1);
    if (!pattern) return std::unexpected(pattern.error());
    auto ignore_case = ignore_case_at(args, case_pos);
    if (!ignore_case) return std::unexpected(ignore_case.error());
    return compile_pattern(pattern->view(), *ignore_case);
}

// Walks the matches left to right without overlap; an empty match where the
// previous one ended is skipped. `visit(groups)` returns false to stop.
template <class Visit>
void for_each_match(const re2::RE2& re, std::string_view text, Visit&& visit) {
    // One slot more than the pattern's groups, because slot 0 holds the whole match.
    const int groups = re.NumberOfCapturingGroups() + 1;
    Groups spans(static_cast<std::size_t>(groups));
    std::vector<re2::StringPiece> found(static_cast<std::size_t>(groups));
    // Later searches pass the full text with a start offset rather than a shortened text, so `^`
    // and `\b` still take account of what precedes the offset.
    const re2::StringPiece whole(text.data(), text.size());
    std::size_t pos = 0;
    // No match can end at this value, so an empty match at the very start is not mistaken for a
    // repeat.
    std::size_t last_end = std::string_view::npos;
    // The end position itself is included, so an empty match after the last character is found.
    while (pos <= text.size()) {
        if (!re.Match(whole, pos, text.size(), re2::RE2::UNANCHORED, found.data(), groups)) return;
        const auto start = static_cast<std::size_t>(found[0].data() - text.data());
        const std::size_t end = start + found[0].size();
        // Without this step an empty match would be found at the same place forever. For `a*` on
        // "baac" the visits are the empty match at 0, "aa" at 1 and the empty match at 4; those at
        // 0 (again) and 3 are skipped.
        if (start == end && start == last_end) {
            if (start >= text.size()) return;
            // Moves on by a whole code point, so the next search never starts inside a multi-byte
            // character.
            std::size_t next = start;
            next_code_point(text, next);
            pos = next;
            continue;
        }
        // A group that took no part becomes a default view with null data, unlike a group that
        // matched an empty text. The views point into `text`, and `spans` is overwritten for the
        // next match, so a visitor that keeps groups must copy the vector.
        for (int g = 0; g < groups; ++g) {
            spans[g] = found[g].data() == nullptr
                           ? std::string_view()
                           : std::string_view(found[g].data(), found[g].size());
        }
        if (!visit(spans)) return;
        last_end = end;
        pos = end;
    }
}

FnResult regextest(Args args) {
    auto text = read_text(args, 0);
    if (!text) return text.error();
    auto re = pattern_at(args, 2);
    if (!re) return re.error();
    const std::string_view t = text->view();
    return Value::boolean(re2::RE2::PartialMatch(re2::StringPiece(t.data(), t.size()), **re));
}

FnResult regexextract(Args args) {
    auto text = read_text(args, 0);
    if (!text) return text.error();
    // The mode is read before the pattern, but its value is checked only after the pattern has
    // compiled, so a failure in the pattern or the case flag is reported ahead of an unknown mode.
    auto mode = option_at(args, 2, 0);
    if (!mode) return mode.error();
    auto re = pattern_at(args, 3);
    if (!re) return re.error();
    const std::string_view t = text->view();

    if (*mode == 1) {
        std::vector<Value> matches;
        for_each_match(**re, t, [&](const Groups& g) {
            matches.push_back(Value::text_from_str(g[0]));
            return matches.size() < kMaxExtractedMatches;
        });
        if (matches.empty()) return ErrorKind::NA;
        // Taken before the call, as the vector may already be moved from when the other arguments
        // are evaluated.
        const std::size_t rows = matches.size();
        return make_array(rows, 1, std::move(matches));
    }
    if (*mode != 0 && *mode != 2) return ErrorKind::Value;
    std::optional<Groups> first;
    for_each_match(**re, t, [&](const Groups& g) {
        first = g;
        return false;
    });
    if (!first) return ErrorKind::NA;
    // A size of 1 means the pattern has no groups, only the whole match.
    if (*mode == 0 || first->size() == 1) return Value::text_from_str((*first)[0]);
    // Starts at 1 to leave out the whole match. A group that took no part still gets a cell, with
    // empty text, so the columns stay aligned with the group numbers.
    std::vector<Value> groups;
    for (std::size_t i = 1; i < first->size(); ++i)
        groups.push_back(Value::text_from_str((*first)[i]));
    const std::size_t cols = groups.size();
    return make_array(1, cols, std::move(groups));
}

FnResult regexreplace(Args args) {
    auto text = read_text(args, 0);
    if (!text) return text.error();
    auto replacement = read_text(args, 2);
    if (!replacement) return replacement.error();
    // Parsed once here, as the pieces are the same for each match; they own their strings.
    const std::vector<ReplacementPiece> pieces = parse_replacement(replacement->view());
    auto occurrence = option_at(args, 3, 0);
    if (!occurrence) return occurrence.error();
    auto re = pattern_at(args, 4);
    if (!re) return re.error();
    const std::string_view t = text->view();
    const auto& names = (*re)->NamedCapturingGroups();

    std::string out;
    // Tells a stop for lack of room from a normal end of the matches, since the walk itself
    // returns nothing.
    bool fits = true;
    // Appends the text up to `match` and the match's expansion.
    std::size_t copied = 0;
    auto replace = [&](const Groups& g) {
        const auto start = static_cast<std::size_t>(g[0].data() - t.data());
        const std::string_view before = t.substr(copied, start - copied);
        // The right side is the room left in `out`. The `min` keeps the unsigned subtraction from
        // wrapping.
        if (before.size() > kMaxJoinBytes - std::min(kMaxJoinBytes, out.size()))
            return fits = false;
        out.append(before);
        copied = start + g[0].size();
        return fits = expand_replacement(pieces, g, names, out, kMaxJoinBytes);
    };

    if (*occurrence == 0) {
        for_each_match(**re, t, replace);
    } else {
        // A positive occurrence stops collecting at the match it needs, while a negative one needs
        // them all to count from the end.
        std::vector<Groups> all;
        for_each_match(**re, t, [&](const Groups& g) {
            all.push_back(g);
            return *occurrence < 0 || all.size() < static_cast<std::uint64_t>(*occurrence);
        });
        const std::int64_t count = static_cast<std::int64_t>(all.size());
        // With 3 matches, occurrence 2 gives index 1 and occurrence -1 gives 3 - 1 = 2, the last.
        // Occurrence -4 gives -1, which is out of range and returns the text unchanged.
        const std::int64_t index = *occurrence > 0 ? *occurrence - 1 : count + *occurrence;
        if (index < 0 || index >= count) return Value::text_from_str(t);
        replace(all[static_cast<std::size_t>(index)]);
    }
    if (!fits) return ErrorKind::Value;
    // The tail after the last replaced match, or the whole text when nothing matched, has to fit
    // in the same budget.
    const std::string_view rest = t.substr(copied);
    if (rest.size() > kMaxJoinBytes - std::min(kMaxJoinBytes, out.size())) return ErrorKind::Value;
    out.append(rest);
    return text_result(std::move(out));
}

}  // namespace

Value fn_regextest(Args args, EvalContext&) {
    return finish_result(regextest(args));
}
Value fn_regexextract(Args args, EvalContext&) {
    return finish_result(regexextract(args));
}
Value fn_regexreplace(Args args, EvalContext&) {
    return finish_result(regexreplace(args));
}

}  // namespace calvix::functions
