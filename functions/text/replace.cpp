// functions/text/replace.cpp — REPLACE and SUBSTITUTE.
#include "functions/text/replace.h"

#include <algorithm>
#include <cmath>

#include "functions/text/text_args.h"

namespace calvix::functions {

namespace {

FnResult replace_chars(Args args) {
    auto old_text = read_text(args, 0);
    if (!old_text) return old_text.error();
    const std::string_view t = old_text->view();
    // The run is worked out against `t` and its bounds are used as byte offsets below. It is read
    // before the new text, so a bad position or length is reported ahead of an error there.
    auto run = read_char_run(args, 1, t);
    if (!run) return run.error();
    auto new_text = read_text(args, 3);
    if (!new_text) return new_text.error();
    const std::size_t cut = run->begin;
    const std::size_t resume = run->end;
    // Joins what precedes the run, the new text and what follows the run.
    std::string out;
    out.reserve(cut + new_text->view().size() + (t.size() - resume));
    out.append(t.substr(0, cut)).append(new_text->view()).append(t.substr(resume));
    return text_result(std::move(out));
}

FnResult substitute(Args args) {
    auto text = read_text(args, 0);
    if (!text) return text.error();
    auto old_text = read_text(args, 1);
    if (!old_text) return old_text.error();
    auto new_text = read_text(args, 2);
    if (!new_text) return new_text.error();
    const std::string_view t = text->view();
    const std::string_view from = old_text->view();
    const std::string_view to = new_text->view();
    // Must come before the searches: an empty text is found at every position and the step of
    // `from.size()` would never advance. It also comes before the instance is read, so that
    // argument has no effect here.
    if (from.empty()) return text_piece(args, 0, t);

    if (!arg_omitted(args, 3)) {
        auto instance = arg_number(args, 3);
        if (!instance) return instance.error();
        if (std::isnan(*instance) || *instance < 1) return ErrorKind::Value;
        // A fraction is dropped: 2.9 means the second match.
        const double wanted = std::trunc(*instance);
        std::size_t at = t.find(from);
        // Counting in floating point avoids converting a huge instance number to an integer; the
        // search runs out of matches first. Matches don't overlap, so "aaa" holds "aa" once.
        for (double seen = 1; at != std::string_view::npos && seen < wanted; ++seen) {
            at = t.find(from, at + from.size());
        }
        // Fewer matches than asked for is not an error: the text comes back unchanged.
        if (at == std::string_view::npos) return text_piece(args, 0, t);
        std::string out;
        out.reserve(t.size() - from.size() + to.size());
        out.append(t.substr(0, at)).append(to).append(t.substr(at + from.size()));
        return text_result(std::move(out));
    }

    // A first pass only counts, so the final size is known before anything is built.
    std::size_t matches = 0;
    for (std::size_t at = t.find(from); at != std::string_view::npos;
         at = t.find(from, at + from.size())) {
        ++matches;
    }
    if (matches == 0) return text_piece(args, 0, t);
    // Only a longer replacement can grow the text, and testing that first keeps the subtraction
    // from wrapping. With 6 bytes, 2 matches and 1 byte replaced by 3, the size is 6 + 2 * 2 = 10.
    if (to.size() > from.size() && t.size() + matches * (to.size() - from.size()) > kMaxJoinBytes) {
        return ErrorKind::Value;
    }
    std::string out;
    // One byte for one byte keeps the length, so a copy is edited in place. A one-byte UTF-8 text
    // is an ASCII character, and that byte never occurs inside a longer one.
    if (from.size() == 1 && to.size() == 1) {
        out.assign(t);
        std::replace(out.begin(), out.end(), from.front(), to.front());
        return text_result(std::move(out));
    }
    out.reserve(t.size() - matches * from.size() + matches * to.size());
    // End of the last match replaced; each round copies the gap from here to the next match, and
    // the tail follows after the loop.
    std::size_t copied = 0;
    for (std::size_t at = t.find(from); at != std::string_view::npos;
         at = t.find(from, at + from.size())) {
        out.append(t.substr(copied, at - copied)).append(to);
        copied = at + from.size();
    }
    out.append(t.substr(copied));
    return text_result(std::move(out));
}

}  // namespace

Value fn_replace(Args args, EvalContext&) {
    return finish_result(replace_chars(args));
}
Value fn_substitute(Args args, EvalContext&) {
    return finish_result(substitute(args));
}

}  // namespace calvix::functions
