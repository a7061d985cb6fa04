// functions/text/pass_through.cpp — ASC, DBCS, JIS, PHONETIC, T, EXACT and
// REPT.
#include "functions/text/pass_through.h"

#include <cmath>

#include "functions/text/text_args.h"

namespace calvix::functions {

Value fn_text_passthrough(Args args, EvalContext&) {
    auto text = read_text(args, 0);
    if (!text) return Value::error(text.error());
    return finish_result(text_piece(args, 0, text->view()));
}

// Numbers, logicals and empty values all end at the empty text; errors are passed on, not hidden.
Value fn_t(Args args, EvalContext&) {
    if (args.empty()) return Value::error(ErrorKind::Value);
    Value v = args[0].value.to_scalar();
    if (v.is_text() || v.is_error()) return finish_result(std::move(v));
    return Value::text_from_str("");
}

// Both arguments are read before comparing, and an error in the first wins over one in the second.
// Letters that differ only in case are different.
Value fn_exact(Args args, EvalContext&) {
    auto a = read_text(args, 0);
    if (!a) return Value::error(a.error());
    auto b = read_text(args, 1);
    if (!b) return Value::error(b.error());
    return Value::boolean(a->view() == b->view());
}

Value fn_rept(Args args, EvalContext&) {
    auto text = read_text(args, 0);
    if (!text) return Value::error(text.error());
    auto times = arg_number(args, 1);
    if (!times) return Value::error(times.error());
    if (std::isnan(*times) || *times < 0) return Value::error(ErrorKind::Value);
    const std::string_view t = text->view();
    const double n = std::trunc(*times);
    // The product is taken in floating point, so a huge count can't wrap round and slip under the
    // limit.
    if (static_cast<double>(count_chars(t)) * n > static_cast<double>(kMaxTextChars)) {
        return Value::error(ErrorKind::Value);
    }
    // An empty text passes the limit with any count, so its count is forced to 0 instead of
    // converting a number that may not fit an integer.
    const auto count = static_cast<std::size_t>(t.empty() ? 0 : n);
    const std::size_t total = t.size() * count;
    std::string out;
    out.reserve(total);
    // One copy seeds the buffer, then it doubles by appending itself, the last step cut to fit:
    // "ab" five times grows through 2, 4, 8 and 10 bytes.
    if (count > 0) out.append(t);
    while (out.size() < total) out.append(out, 0, std::min(out.size(), total - out.size()));
    return finish_result(Value::text_from_string(std::move(out)));
}

}  // namespace calvix::functions
