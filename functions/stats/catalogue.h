// functions/stats/catalogue.h — the section builder of the statistical
// functions.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The section's 137 rows in catalogue order: descriptive statistics, ranks
// and percentiles, counts, paired data, regression, the distributions and
// tests. Legacy names are rows of their own (category Compatibility) that
// share the modern name's implementation. None is volatile.
std::vector<FunctionEntry> statistical_section();

}  // namespace calvix::functions
