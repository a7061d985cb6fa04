// functions/number_bounds.h — NumberBounds: whether an array holds no
// error and no number that is not finite, the largest magnitude of its
// numbers, and its smallest and largest number.
//
// A product of finite factors no larger than these bounds stays finite, so
// a product that meets a 0 is an exact zero: SUMPRODUCT skips such terms
// beside an argument whose rest counts as 0 without reading the other
// arguments there again, when their bounds say so. MAX and MIN of such an
// array alone are its largest and smallest number (functions/stats/
// kept_extremes.h). Over an array the pass shares (ROW of a whole column,
// kept once a pass), the bounds are worked out once and kept with it
// (functions/shared_indexes.h).
#pragma once

#include <limits>
#include <optional>

#include "core/value.h"
#include "functions/eval_context.h"

namespace calvix::functions {

struct NumberBounds {
    // No element is an error or a number that is infinite or NaN.
    bool clean = true;
    // The largest magnitude of a number element (0 when there is none).
    double largest = 0;
    // The smallest and the largest finite number element (of 0 and -0 the
    // first met, as MIN and MAX walk them); infinite, + and − respectively,
    // when there is none.
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();

    // Takes one number element into the bounds.
    void add_number(double x) noexcept;
};

// The bounds of the whole the array stands for: its stored elements and its
// rest.
NumberBounds number_bounds_of(const Array& array);

// The same, kept with the array when the calls of the pass share it (made
// by the first call that asks); none for an array not shared.
std::optional<NumberBounds> shared_number_bounds(EvalContext& context, const Array& array);

}  // namespace calvix::functions
