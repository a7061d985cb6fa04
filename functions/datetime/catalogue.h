// functions/datetime/catalogue.h — the section builder of the date and time
// functions.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The section's 25 rows in catalogue order, all of category DateTime; only
// NOW and TODAY are volatile.
std::vector<FunctionEntry> datetime_section();

}  // namespace calvix::functions
