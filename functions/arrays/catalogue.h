// functions/arrays/catalogue.h — the section builder of the dynamic-array
// functions.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The section's rows in catalogue order. Every position is taken whole, so
// arrays are never lifted element by element; SEQUENCE and RANDARRAY are of
// the Math & Trig category, the rest Lookup & Reference; only RANDARRAY is
// volatile.
std::vector<FunctionEntry> arrays_section();

}  // namespace calvix::functions
