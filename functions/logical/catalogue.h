// functions/logical/catalogue.h — the rows of the logical functions AND, OR,
// XOR, NOT, TRUE and FALSE.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The six rows in catalogue order; they sit inside the information section.
std::vector<FunctionEntry> logical_section();

}  // namespace calvix::functions
