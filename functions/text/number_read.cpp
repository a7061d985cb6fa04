// functions/text/number_read.cpp — VALUE and NUMBERVALUE.
#include "functions/text/number_read.h"

#include <cmath>
#include <string>

#include "core/cell_input.h"
#include "core/unicode.h"
#include "functions/text/text_args.h"

namespace calvix::functions {

namespace {

// Shared by both functions, so VALUE and the normalised text of NUMBERVALUE go through the same
// parser; text it can't read becomes #VALUE!.
[[nodiscard]] calvix::Expected<double, ErrorKind> read_number_text(std::string_view text,
                                                                   bool date1904) {
    std::optional<NumberText> n = parse_number_text(trim_white_space(text), date1904);
    if (!n) return std::unexpected(ErrorKind::Value);
    return n->number;
}

// The first character of a separator argument; an empty text is #VALUE!.
[[nodiscard]] calvix::Expected<char32_t, ErrorKind> separator_at(Args args, std::size_t pos) {
    auto text = read_text(args, pos);
    if (!text) return std::unexpected(text.error());
    const std::string_view t = text->view();
    if (t.empty()) return std::unexpected(ErrorKind::Value);
    // Only the first code point counts and the rest is ignored: "ab" as a separator means "a".
    std::size_t at = 0;
    return next_code_point(t, at);
}

FnResult numbervalue(Args args, bool date1904) {
    auto text = read_text(args, 0);
    if (!text) return text.error();
    // These defaults hold for separators that are not given. The clash test below compares the
    // final pair, so a given decimal separator is also checked against the default group
    // separator.
    char32_t decimal = '.';
    char32_t group = ',';
    if (args.size() > 1) {
        auto d = separator_at(args, 1);
        if (!d) return d.error();
        decimal = *d;
        if (args.size() > 2) {
            auto g = separator_at(args, 2);
            if (!g) return g.error();
            group = *g;
        }
        if (decimal == group) return ErrorKind::Value;
    }
    std::u32string chars;
    const std::string_view t = text->view();
    for (std::size_t pos = 0; pos < t.size();) {
        const char32_t c = next_code_point(t, pos);
        if (!is_white_space(c)) chars.push_back(c);
    }
    // Tested before percent signs are stripped, so only a text that was empty or all white space
    // gives 0 here.
    if (chars.empty()) return 0.0;
    int percents = 0;
    while (!chars.empty() && chars.back() == '%') {
        chars.pop_back();
        ++percents;
    }
    // Rebuilds the number with "." as decimal point and no group separators. With decimal "," and
    // group ".", "1.234,5" becomes "1234.5". A second decimal separator, or a group separator
    // after the decimal one, is #VALUE!.
    std::string normal;
    bool seen_decimal = false;
    for (char32_t c : chars) {
        if (c == decimal) {
            if (seen_decimal) return ErrorKind::Value;
            seen_decimal = true;
            normal.push_back('.');
        } else if (c == group) {
            // A "." or "," that has neither role is refused here; copied through, it could be
            // taken by the parser for a separator the caller did not choose.
            if (seen_decimal) return ErrorKind::Value;
        } else if (c == '.' || c == ',') {
            return ErrorKind::Value;
        } else {
            append_utf8(normal, c);
        }
    }
    auto number = read_number_text(normal, date1904);
    if (!number) return number.error();
    double x = *number;
    // Each sign divides once more: "50%%" is 50, then 0.5, then 0.005.
    for (int i = 0; i < percents; ++i) x /= 100;
    return x;
}

}  // namespace

Value fn_value(Args args, EvalContext& context) {
    if (args.empty()) return Value::error(ErrorKind::Value);
    const Value v = args[0].value.to_scalar();
    // Only text leaves the switch; every other kind returns inside it. Logicals are refused here,
    // before `as_text` is reached.
    switch (v.kind()) {
        case ValueKind::Empty:
            return Value::number(0);
        case ValueKind::Number:
            return finish_result(v);
        case ValueKind::Error:
            return v;
        case ValueKind::Bool:
        case ValueKind::Array:
            return Value::error(ErrorKind::Value);
        case ValueKind::Text:
            break;
    }
    auto number = read_number_text(v.as_text(), context.is_1904());
    if (!number) return Value::error(number.error());
    return finish_result(*number);
}

Value fn_numbervalue(Args args, EvalContext& context) {
    return finish_result(numbervalue(args, context.is_1904()));
}

}  // namespace calvix::functions
