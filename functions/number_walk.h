// functions/number_walk.h — the one reading of the numbers among a call's
// arguments that the aggregates share, as a walk that hands each number to a
// callback: the collectors of args.h copy them into a list, the statistics
// read them where they lie.
#pragma once

#include <cstdint>
#include <optional>

#include "core/value.h"
#include "core/value_convert.h"
#include "functions/function_arg.h"

namespace calvix::functions {

// The plain aggregates count only numbers among cells and array elements;
// the "A" aggregates also count text there as 0 and logicals as 1 or 0.
// Written text and logicals count the same for both.
enum class Counting { Plain, A };

// Calls f(x, n) for every number of the arguments in reading order (arrays
// row-major), n being how many elements it stands for: 1, or for the rest
// of an array that stands for a larger one (Array::for_each_rest) the count
// of its elements, handed over once for each rest after the stored ones. Stops at the first
// error, which it returns, as it does for a written text that is not a
// number (#VALUE!).
template <class Args, class F>
std::optional<ErrorKind> for_each_number_times(const Args& args, Counting counting, F&& f) {
    const bool a = counting == Counting::A;
    // An element of an array; false at an error.
    const auto element = [&](const Value& e, std::uint64_t n) {
        if (e.is_number()) {
            f(e.as_number(), n);
        } else if (e.is_error()) {
            return false;
        } else if (a && e.is_text()) {
            f(0.0, n);
        } else if (a && e.is_bool()) {
            f(e.as_bool() ? 1.0 : 0.0, n);
        }
        return true;
    };
    for (const FunctionArg& arg : args) {
        const Value& v = arg.value;
        switch (v.kind()) {
            case ValueKind::Number:
                f(v.as_number(), 1);
                break;
            case ValueKind::Error:
                return v.as_error();
            case ValueKind::Empty:
                break;
            case ValueKind::Text:
                if (!arg.from_reference) {
                    std::optional<double> n = text_to_number_1900(v.as_text());
                    if (!n) return ErrorKind::Value;
                    f(*n, 1);
                } else if (a) {
                    f(0.0, 1);
                }
                break;
            case ValueKind::Bool:
                if (!arg.from_reference || a) f(v.as_bool() ? 1.0 : 0.0, 1);
                break;
            case ValueKind::Array: {
                const Array& array = v.as_array();
                for (const Value& e : array.data)
                    if (!element(e, 1)) return e.as_error();
                std::optional<ErrorKind> failed;
                array.for_each_rest([&](const Value& rest, std::uint64_t n) {
                    if (!failed && !element(rest, n)) failed = rest.as_error();
                });
                if (failed) return failed;
                break;
            }
        }
    }
    return std::nullopt;
}

// Calls f(x) for every number of the arguments, as for_each_number_times
// does, once for each element a number stands for.
template <class Args, class F>
std::optional<ErrorKind> for_each_number(const Args& args, Counting counting, F&& f) {
    return for_each_number_times(args, counting, [&](double x, std::uint64_t n) {
        for (std::uint64_t i = 0; i < n; ++i) f(x);
    });
}

}  // namespace calvix::functions
