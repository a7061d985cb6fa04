// functions/arrays/catalogue.h — the section builder of the dynamic-array
// functions.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The section's rows in catalogue order.
std::vector<FunctionSpec> arrays_section();

}  // namespace calvix::functions
