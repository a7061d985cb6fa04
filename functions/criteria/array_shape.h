// functions/criteria/array_shape.h — whether an array value keeps its own shape.
//
// Arrays built through Array::from_vec always hold rows x cols values, but
// the struct's fields are public and readers tolerate arrays that break the
// rule. Functions that walk every row and column of an argument refuse such
// an array instead of walking a shape its data does not fill (a claimed
// shape may be far larger than anything stored).
#pragma once

#include <cstddef>

#include "core/value.h"

namespace calvix::functions {

inline bool is_ragged(const Value& v) noexcept {
    if (!v.is_array()) return false;
    const Array& a = v.as_array();
    std::size_t cells = 0;
    return __builtin_mul_overflow(a.rows, a.cols, &cells) || cells != a.data.size();
}

}  // namespace calvix::functions
