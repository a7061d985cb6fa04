// functions/args.cpp — the argument readers and collectors.
#include "functions/args.h"

#include <cmath>
#include <utility>

#include "core/value_convert.h"
#include "functions/limits.h"
#include "functions/number_walk.h"

namespace calvix::functions {

namespace {

// Turns argument lists into plain C++ values, with failures carried as an ErrorKind in the
// Expected. Two private readers, for numbers and for logicals, settle what an absent position
// gives, and the exported number and logical readers differ in the fallback they pass, with
// arg_int adding a range check. The number collectors share one loop over for_each_number and
// differ in the counting mode. flatten_args and value_as_array convert nothing and hand on Values.
[[nodiscard]] calvix::Expected<double, ErrorKind> number_at(Args args, std::size_t pos,
                                                            std::optional<double> fallback) {
    // The bounds test must come before args[pos], since a span does not check its index. An
    // argument that is present but empty passes this test, so it is converted and never takes the
    // fallback.
    if (pos >= args.size()) {
        if (fallback) return *fallback;
        return std::unexpected(ErrorKind::Value);
    }
    return args[pos].value.to_number_1900();
}

[[nodiscard]] calvix::Expected<bool, ErrorKind> bool_at(Args args, std::size_t pos,
                                                        std::optional<bool> fallback) {
    if (pos >= args.size()) {
        if (fallback) return *fallback;
        return std::unexpected(ErrorKind::Value);
    }
    return args[pos].value.to_bool();
}

[[nodiscard]] calvix::Expected<std::vector<double>, ErrorKind> collect(Args args,
                                                                       Counting counting) {
    std::vector<double> out;
    // A returned error ends the collection, and the numbers gathered up to then are dropped with
    // `out`.
    if (auto e = for_each_number(args, counting, [&](double x) { out.push_back(x); }))
        return std::unexpected(*e);
    return out;
}

}  // namespace

calvix::Expected<double, ErrorKind> arg_number(Args args, std::size_t pos) {
    return number_at(args, pos, std::nullopt);
}

calvix::Expected<double, ErrorKind> arg_number_or(Args args, std::size_t pos, double fallback) {
    return number_at(args, pos, fallback);
}

calvix::Expected<std::int64_t, ErrorKind> arg_int(Args args, std::size_t pos) {
    calvix::Expected<double, ErrorKind> x = number_at(args, pos, std::nullopt);
    if (!x) return std::unexpected(x.error());
    // Both tests guard the cast below, which is undefined for a double outside the int64 range.
    // NaN needs isfinite, because every comparison with it is false and the magnitude test alone
    // would let it through.
    if (!std::isfinite(*x) || std::fabs(*x) > kMaxExactWhole)
        return std::unexpected(ErrorKind::Num);
    // Truncation drops the fraction on either side of zero: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<std::int64_t>(std::trunc(*x));
}

calvix::Expected<bool, ErrorKind> arg_bool(Args args, std::size_t pos) {
    return bool_at(args, pos, std::nullopt);
}

calvix::Expected<bool, ErrorKind> arg_bool_or(Args args, std::size_t pos, bool fallback) {
    return bool_at(args, pos, fallback);
}

calvix::Expected<std::string, ErrorKind> arg_text(Args args, std::size_t pos) {
    if (pos >= args.size()) return std::unexpected(ErrorKind::Value);
    return args[pos].value.to_text();
}

calvix::Expected<std::vector<double>, ErrorKind> value_numbers(const Value& value) {
    // One written argument, counted as the plain aggregates count it: a
    // written text is parsed, a logical is 1 or 0.
    FunctionArg arg{value, false};
    // The span points at the local `arg`, which is fine because collect returns doubles and keeps
    // no view of it.
    return collect(Args(&arg, 1), Counting::Plain);
}

calvix::Expected<std::vector<double>, ErrorKind> collect_numbers(Args args) {
    return collect(args, Counting::Plain);
}

calvix::Expected<std::vector<double>, ErrorKind> collect_numbers_a(Args args) {
    return collect(args, Counting::A);
}

std::vector<Value> flatten_args(Args args) {
    // Counted first so that the copy below allocates once: a 2 x 3 array and a single number
    // reserve 7 places.
    std::size_t total = 0;
    for (const FunctionArg& arg : args)
        total += arg.value.is_array() ? arg.value.as_array().data.size() : 1;
    std::vector<Value> out;
    out.reserve(total);
    for (const FunctionArg& arg : args) {
        if (arg.value.is_array()) {
            const std::vector<Value>& data = arg.value.as_array().data;
            // Only one level is opened: an element that is itself an array is copied as one value.
            // An array without elements adds nothing.
            out.insert(out.end(), data.begin(), data.end());
        } else {
            out.push_back(arg.value);
        }
    }
    return out;
}

ArrayView value_as_array(const Value& value) {
    if (value.is_array()) return ArrayView(value);
    // The wrapping keeps ArrayView's rule that its holder is an array, on which its accessors
    // rely.
    return ArrayView(Value::from_array(Array::single(value)));
}

}  // namespace calvix::functions
