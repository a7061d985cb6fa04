// functions/text/catalogue.h — the section builder of the text functions.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The section's rows in catalogue order.
std::vector<FunctionSpec> text_section();

}  // namespace calvix::functions
