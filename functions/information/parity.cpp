// functions/information/parity.cpp — ISEVEN, ISODD.
#include "functions/information/parity.h"

#include <cmath>

#include "functions/information/is_functions.h"
#include "functions/limits.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// A failed read is returned as its error, not as FALSE. A call without arguments is read as a
// blank, which counts as 0 and so as even.
Value parity_is(Args args, int wanted) {
    calvix::Expected<int, ErrorKind> p = parity_of(args.empty() ? Value() : args[0].value);
    if (!p) return finish_result(p.error());
    return finish_result(Value::boolean(*p == wanted));
}

}  // namespace

calvix::Expected<int, ErrorKind> parity_of(const Value& value) {
    const Value v = first_element(value);
    // A logical has no parity, though it reads as a number elsewhere.
    if (v.is_bool()) return std::unexpected(ErrorKind::Value);
    calvix::Expected<double, ErrorKind> x = v.to_number_1900();
    if (!x) return std::unexpected(x.error());
    // The sign goes first because fmod keeps it: -3 would give -1, which matches neither 0 nor 1.
    const double magnitude = std::fabs(*x);
    if (!(magnitude <= kMaxExactWhole)) return std::unexpected(ErrorKind::Num);
    // The fraction is dropped before the remainder is taken: -2.9 becomes 2.9, then 2, then 0, so
    // it is even.
    return static_cast<int>(std::fmod(std::trunc(magnitude), 2.0));
}

Value fn_iseven(Args args, EvalContext&) {
    return parity_is(args, 0);
}

Value fn_isodd(Args args, EvalContext&) {
    return parity_is(args, 1);
}

}  // namespace calvix::functions
