// functions/text/search.cpp — FIND and SEARCH.
//
// FIND searches the UTF-8 bytes directly: a well-formed needle can only
// match at character boundaries of a well-formed text, so no decoding and
// no allocation is needed; only the found offset is turned into characters.
#include "functions/text/search.h"

#include <cmath>

#include "functions/criteria/wildcard.h"
#include "functions/text/text_args.h"

namespace calvix::functions {

namespace {

enum class Mode { Exact, Wildcard };

FnResult text_search(Args args, Mode mode) {
    auto find = read_text(args, 0);
    if (!find) return find.error();
    if (args.size() < 2) return ErrorKind::Value;
    auto within = read_text(args, 1);
    if (!within) return within.error();
    double start = 1;
    if (args.size() > 2) {
        auto s = arg_number(args, 2);
        if (!s) return s.error();
        start = *s;
    }
    const std::string_view w = within->view();
    const std::size_t n = count_chars(w);
    const double last = n == 0 ? 1.0 : static_cast<double>(n);
    if (std::isnan(start) || start < 1 || start > last) return ErrorKind::Value;
    const auto from = static_cast<std::size_t>(std::trunc(start)) - 1;
    const std::string_view f = find->view();
    if (f.empty()) return std::trunc(start);

    if (mode == Mode::Exact) {
        const std::size_t at = w.find(f, char_offset(w, from));
        if (at == std::string_view::npos) return ErrorKind::Value;
        return static_cast<double>(count_chars(w.substr(0, at)) + 1);
    }
    // A pattern of asterisks alone matches only at a start inside the text.
    if (from >= n) return ErrorKind::Value;
    const std::optional<std::size_t> at = wildcard_search(f, w, from);
    if (!at) return ErrorKind::Value;
    return static_cast<double>(*at + 1);
}

}  // namespace

Value fn_find(Args args, EvalContext&) {
    return finish_result(text_search(args, Mode::Exact));
}
Value fn_search(Args args, EvalContext&) {
    return finish_result(text_search(args, Mode::Wildcard));
}

}  // namespace calvix::functions
