// functions/math/catalogue.h — the section builder of the math and
// trigonometry functions.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The section's 86 rows in catalogue order: sums and products, rounding,
// powers and logarithms, random numbers, combinatorics, trigonometry,
// numerals and bases, matrices, series and the conditional aggregates. Only
// RAND and RANDBETWEEN are volatile.
std::vector<FunctionEntry> math_section();

}  // namespace calvix::functions
