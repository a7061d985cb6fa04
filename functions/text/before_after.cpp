// functions/text/before_after.cpp — TEXTBEFORE and TEXTAFTER.
#include "functions/text/before_after.h"

#include <cstdlib>

#include "functions/text/delimiters.h"
#include "functions/text/text_args.h"

namespace calvix::functions {

namespace {

// Picks one delimiter match and returns the text on one side of it. Arguments are read from left
// to right and the first failure is returned, before any searching is done. The search works on
// code points, so match offsets cut whole characters, and the piece is converted back to UTF-8 at
// the end. TEXTBEFORE and TEXTAFTER differ only in which side of the match is kept.
FnResult text_before_after(Args args, bool before) {
    auto text = read_text(args, 0);
    if (!text) return text.error();
    if (args.size() < 2) return ErrorKind::Value;
    const std::u32string chars = to_code_points(text->view());
    const std::size_t n = chars.size();
    auto delimiters = delimiter_list(args[1].value);
    if (!delimiters) return delimiters.error();
    std::int64_t instance = 1;
    if (!arg_omitted(args, 2)) {
        auto i = arg_int(args, 2);
        if (!i) return i.error();
        instance = *i;
    }
    std::int64_t mode = 0;
    if (args.size() > 3) {
        auto m = arg_int(args, 3);
        if (!m) return m.error();
        mode = *m;
    }
    bool match_end = false;
    if (args.size() > 4) {
        auto e = arg_bool(args, 4);
        if (!e) return e.error();
        match_end = *e;
    }
    // The instance may not exceed the text's length in characters: "abc" allows -3 to 3 without 0.
    // An empty text still allows 1 and -1.
    const std::uint64_t limit = n == 0 ? 1 : n;
    if ((mode != 0 && mode != 1) || instance == 0 ||
        static_cast<std::uint64_t>(std::llabs(instance)) > limit) {
        return ErrorKind::Value;
    }

    // The direction matters when matches could overlap: for "aa" in "aaa", instance -1 must pick
    // {1, 3}, not {0, 2}.
    std::vector<DelimiterMatch> matches =
        find_delimiters(chars, *delimiters, mode == 1, instance < 0);
    // An empty delimiter already matches at the end, and a second edge match there would be
    // counted twice. A trailing delimiter starts before n, so the edge is still added after it.
    if (match_end && instance > 0 && (matches.empty() || matches.back().start != n)) {
        matches.push_back({n, n});
    }
    if (match_end && instance < 0 && (matches.empty() || matches.front().start != 0)) {
        matches.insert(matches.begin(), {0, 0});
    }
    const auto k = static_cast<std::size_t>(std::llabs(instance));
    if (matches.size() < k) {
        if (args.size() >= 6) return args[5].value.to_scalar();
        return ErrorKind::NA;
    }
    // Matches are in ascending order for both scans, so -1 means the last entry. The size check
    // above keeps either index in range.
    const DelimiterMatch& chosen = instance > 0 ? matches[k - 1] : matches[matches.size() - k];
    const std::u32string_view all(chars);
    const std::u32string_view piece = before ? all.substr(0, chosen.start) : all.substr(chosen.end);
    return Value::text_from_string(to_utf8(piece));
}

}  // namespace

Value fn_textbefore(Args args, EvalContext&) {
    return finish_result(text_before_after(args, true));
}
Value fn_textafter(Args args, EvalContext&) {
    return finish_result(text_before_after(args, false));
}

}  // namespace calvix::functions
