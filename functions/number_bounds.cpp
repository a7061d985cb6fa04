// functions/number_bounds.cpp — the bounds of an array's numbers
// (functions/number_bounds.h).
#include "functions/number_bounds.h"

#include <algorithm>
#include <cmath>

#include "functions/shared_indexes.h"

namespace calvix::functions {

namespace {

void widen(NumberBounds& bounds, const Value& v) {
    if (v.is_error()) {
        bounds.clean = false;
    } else if (v.is_number()) {
        const double x = v.as_number();
        if (!std::isfinite(x)) {
            bounds.clean = false;
            return;
        }
        bounds.largest = std::max(bounds.largest, std::fabs(x));
        bounds.lowest = std::min(bounds.lowest, x);
        bounds.highest = std::max(bounds.highest, x);
    }
}

}  // namespace

NumberBounds number_bounds_of(const Array& array) {
    NumberBounds bounds;
    for (const Value& v : array.data) widen(bounds, v);
    array.for_each_rest([&](const Value& rest, std::uint64_t) { widen(bounds, rest); });
    return bounds;
}

std::optional<NumberBounds> shared_number_bounds(EvalContext& context, const Array& array) {
    SharedIndexes* shared = context.shared_indexes(array);
    if (shared == nullptr) return std::nullopt;
    return shared->get<NumberBounds>(IndexKind::NumberBounds, 0,
                                     [&] { return number_bounds_of(array); });
}

}  // namespace calvix::functions
