// functions/number_bounds.cpp — the bounds of an array's numbers
// (functions/number_bounds.h).
#include "functions/number_bounds.h"

#include <algorithm>
#include <cmath>

#include "functions/shared_indexes.h"

namespace calvix::functions {

namespace {

void widen(NumberBounds& bounds, const Value& v) {
    if (v.is_error())
        bounds.clean = false;
    else if (v.is_number())
        bounds.add_number(v.as_number());
}

}  // namespace

void NumberBounds::add_number(double x) noexcept {
    // A non-finite number only clears clean and leaves before the min and max, so the three bounds
    // describe the finite numbers alone.
    if (!std::isfinite(x)) {
        clean = false;
        return;
    }
    // Numbers -5 and 3 give largest 5, lowest -5 and highest 3.
    largest = std::max(largest, std::fabs(x));
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
}

NumberBounds number_bounds_of(const Array& array) {
    NumberBounds bounds;
    for (const Value& v : array.data) widen(bounds, v);
    // The repeat count is ignored, since meeting the same value again cannot move a bound.
    array.for_each_rest([&](const Value& rest, std::uint64_t) { widen(bounds, rest); });
    return bounds;
}

std::optional<NumberBounds> shared_number_bounds(EvalContext& context, const Array& array) {
    SharedIndexes* shared = context.shared_indexes(array);
    // Only a shared array has a place to keep the bounds; for others the caller gets none, and
    // nothing is walked here.
    if (shared == nullptr) return std::nullopt;
    return shared->get<NumberBounds>(IndexKind::NumberBounds, 0,
                                     [&] { return number_bounds_of(array); });
}

}  // namespace calvix::functions
