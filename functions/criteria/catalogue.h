// functions/criteria/catalogue.h — the section builder of the database
// functions.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The twelve database functions in catalogue order: every argument whole,
// three arguments each, category Database, none volatile.
std::vector<FunctionEntry> database_section();

}  // namespace calvix::functions
