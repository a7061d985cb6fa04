// functions/text/trim_clean.cpp — TRIM and CLEAN. Both work on bytes: the
// characters they remove are single bytes in UTF-8, and no byte of a
// multi-byte character can be mistaken for one. A text with nothing to
// remove is returned as the argument's own value.
#include "functions/text/trim_clean.h"

#include <algorithm>

#include "functions/text/text_args.h"

namespace calvix::functions {

namespace {

bool needs_trim(std::string_view t) noexcept {
    if (t.empty()) return false;
    return t.front() == ' ' || t.back() == ' ' || t.find("  ") != std::string_view::npos;
}

bool is_control(char c) noexcept {
    return static_cast<unsigned char>(c) < 0x20;
}

}  // namespace

Value fn_trim(Args args, EvalContext&) {
    auto text = read_text(args, 0);
    if (!text) return Value::error(text.error());
    const std::string_view t = text->view();
    if (!needs_trim(t)) return finish_result(text_piece(args, 0, t));
    std::string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size();) {
        if (t[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(t.find(' ', i), t.size());
        if (!out.empty()) out.push_back(' ');
        out.append(t.substr(i, end - i));
        i = end;
    }
    return finish_result(Value::text_from_string(std::move(out)));
}

Value fn_clean(Args args, EvalContext&) {
    auto text = read_text(args, 0);
    if (!text) return Value::error(text.error());
    const std::string_view t = text->view();
    if (std::none_of(t.begin(), t.end(), is_control)) return finish_result(text_piece(args, 0, t));
    std::string out;
    out.reserve(t.size());
    std::copy_if(t.begin(), t.end(), std::back_inserter(out),
                 [](char c) { return !is_control(c); });
    return finish_result(Value::text_from_string(std::move(out)));
}

}  // namespace calvix::functions
