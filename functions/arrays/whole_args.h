// functions/arrays/whole_args.h — the array functions' arguments that stand
// for larger arrays (a whole column read from a sheet: its used block plus
// one repeated rest): stored whole for the readers of stored elements, or
// kept as they are for a function that reads the rest itself, and parts of
// such an array taken without storing it.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "core/value.h"
#include "functions/args.h"
#include "functions/results.h"

namespace calvix::functions {

// Whether the whole `a` stands for is within the cap of stored wholes and
// its stored block fills its shape: a function may then read its rest itself
// and give what it would give over the whole stored.
bool whole_within_cap(const Array& a) noexcept;

// The value, when it is an array that stands for a larger one, with every
// element of the whole stored: #NUM! past the cap of stored wholes or when
// the memory is not there.
Value stored_whole_value(const Value& value);

// The arguments with every array that stands for a larger one stored whole,
// but the one at `kept` when whole_within_cap holds for it.
std::vector<FunctionArg> stored_whole_args(
    Args args, std::size_t kept = std::numeric_limits<std::size_t>::max());

// An array value with rows and columns exchanged, an array that stands for a
// larger one standing for the larger one exchanged.
Value transposed_whole(const Value& value);

// The part of the whole `a` stands for of `rows` rows from row `first_row`
// and `cols` columns from column `first_col` (all within the whole), as an
// array that stands for it: the elements it takes from the stored block
// stored, the rest of `a` past them as its rest (at least one element
// stored; rests that differ by column kept by column). #NUM! past the
// result cap.
FnResult whole_part(const Array& a, std::size_t first_row, std::size_t rows, std::size_t first_col,
                    std::size_t cols);

}  // namespace calvix::functions
