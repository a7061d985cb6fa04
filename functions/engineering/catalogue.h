// functions/engineering/catalogue.h — the section builder of the engineering
// functions.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The section's rows in catalogue order: base conversion and bits, CONVERT,
// DELTA and GESTEP, the complex-number functions and the Bessel functions.
// All are Engineering and none is volatile; every position is lifted except
// those of IMSUM and IMPRODUCT, which take ranges whole.
std::vector<FunctionEntry> engineering_section();

}  // namespace calvix::functions
