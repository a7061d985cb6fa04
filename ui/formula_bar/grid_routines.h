// ui/formula_bar/grid_routines.h — small routines the formula bar, the cell
// editor and the autofilter drop-down share: function names in the formula
// language of the moment, the argument names of a signature, and which
// value entries stay ticked while a search text is typed. Pure reads of the
// engine's active document; none of them can fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/formula_text/local_function_names.h"

namespace calvix::ui {

// The argument names of a signature's argument list split at `separator`,
// trimmed of white space and of their surrounding square brackets; empty
// pieces are dropped.
std::vector<std::string> signature_arguments(std::string_view arguments, char separator);

// One value entry of a filter list: its text and whether it is ticked.
using FilterEntry = std::pair<std::string, bool>;

// The entries with their ticked state while `search` (trimmed, lower case)
// is typed: an unticked entry stays unticked, a ticked one stays ticked
// when its lower-case text contains the search.
std::vector<FilterEntry> filter_search_states(const std::vector<FilterEntry>& entries,
                                              std::string_view search);

}  // namespace calvix::ui
