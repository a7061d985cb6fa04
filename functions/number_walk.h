// functions/number_walk.h — the one reading of the numbers among a call's
// arguments that the aggregates share, as a walk that hands each number to a
// callback: the collectors of args.h copy them into a list, the statistics
// read them where they lie.
#pragma once

#include <optional>

#include "core/value.h"
#include "core/value_convert.h"
#include "functions/function_arg.h"

namespace calvix::functions {

// The plain aggregates count only numbers among cells and array elements;
// the "A" aggregates also count text there as 0 and logicals as 1 or 0.
// Written text and logicals count the same for both.
enum class Counting { Plain, A };

// Calls f(x) for every number of the arguments in reading order (arrays
// row-major); stops at the first error, which it returns, as it does for a
// written text that is not a number (#VALUE!).
template <class Args, class F>
std::optional<ErrorKind> for_each_number(const Args& args, Counting counting, F&& f) {
    const bool a = counting == Counting::A;
    for (const FunctionArg& arg : args) {
        const Value& v = arg.value;
        switch (v.kind()) {
            case ValueKind::Number:
                f(v.as_number());
                break;
            case ValueKind::Error:
                return v.as_error();
            case ValueKind::Empty:
                break;
            case ValueKind::Text:
                if (!arg.from_reference) {
                    std::optional<double> n = text_to_number_1900(v.as_text());
                    if (!n) return ErrorKind::Value;
                    f(*n);
                } else if (a) {
                    f(0.0);
                }
                break;
            case ValueKind::Bool:
                if (!arg.from_reference || a) f(v.as_bool() ? 1.0 : 0.0);
                break;
            case ValueKind::Array:
                for (const Value& e : v.as_array().data) {
                    if (e.is_number()) {
                        f(e.as_number());
                    } else if (e.is_error()) {
                        return e.as_error();
                    } else if (a && e.is_text()) {
                        f(0.0);
                    } else if (a && e.is_bool()) {
                        f(e.as_bool() ? 1.0 : 0.0);
                    }
                }
                break;
        }
    }
    return std::nullopt;
}

}  // namespace calvix::functions
