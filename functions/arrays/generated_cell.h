// functions/arrays/generated_cell.h — generated_cell, one computed number as
// an element of a built array.
#pragma once

#include <cmath>

#include "core/value.h"

namespace calvix::functions {

// finish_result leaves array elements as they are, so the functions that
// compute their elements (SEQUENCE, RANDARRAY) normalise each one here: a
// number that is not finite becomes #NUM! in its cell, -0 becomes 0.
inline Value generated_cell(double x) noexcept {
    if (!std::isfinite(x)) return Value::error(ErrorKind::Num);
    return Value::number(x == 0.0 ? 0.0 : x);
}

}  // namespace calvix::functions
