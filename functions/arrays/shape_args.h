// functions/arrays/shape_args.h — the argument rules the array-shaping
// functions share: the shape SEQUENCE and RANDARRAY build, the row and
// column counts of TAKE, DROP and EXPAND, and the pad value of the functions
// that fill missing cells.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/expected.h"
#include "core/value.h"
#include "functions/args.h"

namespace calvix::functions {

struct Shape {
    std::size_t rows = 1;
    std::size_t cols = 1;
};

// Rows (position 0) and columns (position 1), each 1 when absent or omitted,
// otherwise read as a number (its error ends the reading) and truncated.
// Then, in this order: rows not finite or negative, columns likewise
// #VALUE!; rows or columns 0 #CALC!; more rows or columns than a sheet has,
// or more cells than the result cap, #NUM!. A blank cell reads as 0.
[[nodiscard]] calvix::Expected<Shape, ErrorKind> read_shape(Args args);

// A row or column count at `pos`: none when omitted (the caller keeps every
// row or column); otherwise read as a number (its error ends the reading),
// #NUM! when not finite or beyond 1e15 in magnitude, truncated toward zero.
[[nodiscard]] calvix::Expected<std::optional<std::int64_t>, ErrorKind> read_count(Args args,
                                                                                  std::size_t pos);

// The pad value at `pos`: #N/A when absent or omitted, else the top-left
// element of what was given.
Value read_pad(Args args, std::size_t pos);

}  // namespace calvix::functions
