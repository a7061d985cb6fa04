// functions/conditional/catalogue.h — the rows of IF, IFS, IFERROR, IFNA,
// SWITCH and CHOOSE.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The six rows in catalogue order; they sit inside the information section.
// Each names the evaluator's lazy form that formulas reach, and keeps its
// implementation for callers that hold evaluated values (a CHOOSE whose
// index is an array among them).
std::vector<FunctionEntry> conditional_section();

}  // namespace calvix::functions
