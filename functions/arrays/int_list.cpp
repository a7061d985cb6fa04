// functions/arrays/int_list.cpp — arg_int_list.
#include "functions/arrays/int_list.h"

#include <cmath>

#include "functions/limits.h"

namespace calvix::functions {

namespace {

// The limit is tested before truncating and before the cast, so the cast gets only finite values
// within range. -2.7 gives -2, and 0.5 gives 0, which is not refused here.
[[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> whole_of(const Value& element) {
    const calvix::Expected<double, ErrorKind> x = element.to_number_1900();
    if (!x) return std::unexpected(x.error());
    if (!std::isfinite(*x) || std::fabs(*x) > kMaxShapeCount)
        return std::unexpected(ErrorKind::Value);
    return static_cast<std::int64_t>(std::trunc(*x));
}

}  // namespace

// A single value and a 1 x 1 array give the same list. Rows 1, 2 and 3, 4 give 1, 2, 3, 4; an
// array without elements gives an empty list, not an error. On failure the numbers read so far are
// dropped.
calvix::Expected<std::vector<std::int64_t>, ErrorKind> arg_int_list(const Value& value) {
    std::vector<std::int64_t> out;
    if (!value.is_array()) {
        const auto whole = whole_of(value);
        if (!whole) return std::unexpected(whole.error());
        out.push_back(*whole);
        return out;
    }
    const Array& array = value.as_array();
    out.reserve(array.rows * array.cols);
    for (std::size_t r = 0; r < array.rows; ++r) {
        for (std::size_t c = 0; c < array.cols; ++c) {
            const auto whole = whole_of(array.at(r, c));
            if (!whole) return std::unexpected(whole.error());
            out.push_back(*whole);
        }
    }
    return out;
}

}  // namespace calvix::functions
