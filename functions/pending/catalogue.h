// functions/pending/catalogue.h — rows that carry an evaluator rule for
// functions whose family is not in the library yet.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// Unlisted rows, not built: a call notes what the row's rule says and ends
// as #NAME?. Each row goes when its family's row, with the same rule, joins
// the catalogue (a name given twice fails the build). Empty while no family
// is waiting.
std::vector<FunctionEntry> pending_section();

}  // namespace calvix::functions
