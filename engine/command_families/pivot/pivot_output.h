// engine/command_families/pivot/pivot_output.h — clearing a pivot table's report off its
// sheet before the report is written again or the pivot table goes.
#pragma once

#include <cstddef>

namespace calvix::engine {

struct Transaction;

// Removes every cell of the pivot table's recorded report range and forgets
// the range; nothing when either position or the range is missing.
void clear_pivot_output(Transaction& tx, std::size_t sheet, std::size_t pivot);

}  // namespace calvix::engine
