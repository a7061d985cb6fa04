// functions/arrays/sort_rows.h — the catalogue rows of the dynamic-array
// functions that filter, sort, deduplicate and group, in catalogue order.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// FILTER, SORT, SORTBY, UNIQUE: every position taken whole, Lookup category.
std::vector<FunctionEntry> sort_filter_rows();

// GROUPBY, PIVOTBY: every position taken whole, Lookup category; a LAMBDA at
// the function position (GROUPBY's third, PIVOTBY's fourth) travels on the
// side.
std::vector<FunctionEntry> groupby_rows();

}  // namespace calvix::functions
