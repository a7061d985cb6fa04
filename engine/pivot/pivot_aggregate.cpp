// engine/pivot/pivot_aggregate.cpp — the update and closing steps of the
// pivot statistics.
#include "engine/pivot/pivot_aggregate.h"

#include <cmath>

namespace calvix::engine {

// Empty values return before any counter moves, so they don't show even in Count. Both number
// branches keep the product, min and max up to date; `moments` decides only the mean and m2.
void Accumulator::add(const Value& value, bool moments) noexcept {
    switch (value.kind()) {
        case ValueKind::Empty:
            return;
        case ValueKind::Number:
            if (moments)
                add_number<true, true>(value.as_number());
            else
                add_number<true, false>(value.as_number());
            return;
        case ValueKind::Error:
            add_error(value.as_error());
            return;
        default:
            add_other();
            return;
    }
}

namespace {

// A sum or product that overflowed to infinity, or became NaN, turns into a Num error. The
// comparison with 0 also matches -0.0, which is returned as plain 0.
Value finite_or_num(double x) noexcept {
    if (!std::isfinite(x)) return Value::error(ErrorKind::Num);
    return Value::number(x == 0 ? 0.0 : x);
}

// Clamping comes before the root, which would give NaN for a negative quotient. For 2, 4 and 6, m2
// is 8: divisor 2 gives variance 4 and deviation 2.
Value deviation(double m2, double divisor, bool root) noexcept {
    double q = m2 / divisor;
    if (std::isnan(q) || q < 0) q = 0;
    if (root) q = std::sqrt(q);
    if (std::isinf(q)) return Value::error(ErrorKind::Num);
    return Value::number(q == 0 ? 0.0 : q);
}

}  // namespace

Value finish_sum(const SumAccumulator& acc) noexcept {
    if (acc.first_error != 255) return Value::error(static_cast<ErrorKind>(acc.first_error));
    return finite_or_num(acc.sum);
}

Value finish_aggregate(const Accumulator& acc, model::PivotFunc func) noexcept {
    using F = model::PivotFunc;
    const auto n = static_cast<double>(acc.numeric_count);
    // Both counts are answered before the error check, so errors don't hide them: 5, a text and an
    // error give Count 3 and CountNumbers 1, but Sum gives the error.
    if (func == F::Count) return Value::number(static_cast<double>(acc.count));
    if (func == F::CountNumbers) return Value::number(n);
    if (acc.first_error != 255) return Value::error(static_cast<ErrorKind>(acc.first_error));
    const bool none = acc.numeric_count == 0;
    switch (func) {
        case F::Sum:
            return finite_or_num(acc.sum);
        case F::Average:
            return none ? Value::error(ErrorKind::Div0) : finite_or_num(acc.sum / n);
        case F::Max:
            return none ? Value::number(0) : finite_or_num(acc.max);
        case F::Min:
            return none ? Value::number(0) : finite_or_num(acc.min);
        case F::Product:
            return none ? Value::number(0) : finite_or_num(acc.product);
        case F::StdDev:
        case F::Var:
            // The divisor is n - 1, which would be 0 for a single number.
            if (acc.numeric_count < 2) return Value::error(ErrorKind::Div0);
            return deviation(acc.m2, n - 1, func == F::StdDev);
        case F::StdDevP:
        case F::VarP:
            if (none) return Value::error(ErrorKind::Div0);
            return deviation(acc.m2, n, func == F::StdDevP);
        default:
            return Value::number(0);
    }
}

}  // namespace calvix::engine
