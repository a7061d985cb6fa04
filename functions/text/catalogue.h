// functions/text/catalogue.h — the section builder of the text functions.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The text section's rows in catalogue order: CONCATENATE to PHONETIC, then
// TEXT, the evaluator's form. Every row is in the Text category except
// USDOLLAR (Compatibility); none is volatile.
std::vector<FunctionEntry> text_section();

}  // namespace calvix::functions
