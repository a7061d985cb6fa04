// functions/text/array_text.cpp — VALUETOTEXT and ARRAYTOTEXT.
#include "functions/text/array_text.h"

#include "core/general_format.h"
#include "functions/text/text_args.h"

namespace calvix::functions {

namespace {

// The format option: 0 when not given; 0 or 1, else #VALUE!.
[[nodiscard]] calvix::Expected<bool, ErrorKind> strict_format(Args args) {
    // Only a missing argument takes the default; one that is present, even if left empty, goes
    // through arg_int.
    if (args.size() < 2) return false;
    auto format = arg_int(args, 1);
    if (!format) return std::unexpected(format.error());
    if (*format != 0 && *format != 1) return std::unexpected(ErrorKind::Value);
    return *format == 1;
}

FnResult arraytotext(Args args) {
    auto strict = strict_format(args);
    if (!strict) return strict.error();
    if (args.empty()) return ErrorKind::Value;
    const ArrayView array = value_as_array(args[0].value);
    // An append reports failure when the text outgrows its budget, so the loops stop there and
    // never build the oversized result.
    JoinBuffer buffer;
    if (*strict && !buffer.append("{")) return ErrorKind::Value;
    for (std::size_t r = 0; r < array.rows(); ++r) {
        for (std::size_t c = 0; c < array.cols(); ++c) {
            // The very first element gets an empty separator, and the first of each later row the
            // row separator. A 2 by 2 array gives {1,"a";TRUE,#N/A} strictly and 1, a, TRUE, #N/A
            // concisely.
            std::string_view separator;
            if (c > 0)
                separator = *strict ? "," : ", ";
            else if (r > 0)
                separator = *strict ? ";" : ", ";
            if (!buffer.append(separator) || !buffer.append(value_text(array.at(r, c), *strict))) {
                return ErrorKind::Value;
            }
        }
    }
    if (*strict && !buffer.append("}")) return ErrorKind::Value;
    return text_result(std::move(buffer.text()));
}

}  // namespace

std::string value_text(const Value& value, bool strict) {
    // Every kind but Text returns from the switch; whatever leaves it is read with as_text, so a
    // new kind needs its own case here.
    switch (value.kind()) {
        case ValueKind::Empty:
            return {};
        case ValueKind::Number:
            return format_general(value.as_number());
        case ValueKind::Bool:
            return value.as_bool() ? "TRUE" : "FALSE";
        case ValueKind::Error:
            return std::string(error_literal(value.as_error()));
        case ValueKind::Array:
            return value.to_text().value_or(std::string());
        case ValueKind::Text:
            break;
    }
    if (!strict) return std::string(value.as_text());
    std::string out = "\"";
    // Going byte by byte is enough: in UTF-8 no byte of a multi-byte character equals a quote. For
    // example, a"b becomes "a""b".
    for (char c : value.as_text()) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

Value fn_valuetotext(Args args, EvalContext&) {
    auto strict = strict_format(args);
    if (!strict) return Value::error(strict.error());
    if (args.empty()) return Value::error(ErrorKind::Value);
    // An error value is written as its literal and so gives a text, not an error.
    return finish_result(text_result(value_text(args[0].value.to_scalar(), *strict)));
}

Value fn_arraytotext(Args args, EvalContext&) {
    return finish_result(arraytotext(args));
}

}  // namespace calvix::functions
