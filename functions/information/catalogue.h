// functions/information/catalogue.h — the section builder of the
// information, logical, web and cube functions.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The section's 38 rows in catalogue order: the value tests and INFO, the
// logical functions, the conditional and selection functions, HYPERLINK,
// the web functions and the cube functions. None is volatile; INFO makes
// the formula holding it recalculate every time.
std::vector<FunctionEntry> information_section();

}  // namespace calvix::functions
