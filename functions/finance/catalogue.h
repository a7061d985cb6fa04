// functions/finance/catalogue.h — the section builder of the financial
// functions.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The section's 56 rows in catalogue order: 55 of category Financial and
// EUROCONVERT (AddIn). None is volatile.
std::vector<FunctionEntry> finance_section();

}  // namespace calvix::functions
