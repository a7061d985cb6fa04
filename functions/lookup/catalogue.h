// functions/lookup/catalogue.h — the section builder of the lookup and
// reference functions.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The section's rows in catalogue order, all of the Lookup category and none
// volatile. INDEX, ROWS and COLUMNS are not here: the evaluator runs them as
// its own forms (they keep references), and their rows are the forms'.
// XLOOKUP carries the evaluator's reference form, which answers with the
// matching row or column of a return range as a reference and otherwise
// calls the implementation here.
std::vector<FunctionEntry> lookup_section();

}  // namespace calvix::functions
