// functions/single_cell_flags.h — the single-cell groups: which argument
// positions of which functions refuse a multi-cell range read from cells.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace calvix::functions {

// The single-cell flags of a catalogue name (upper case): the flags of the
// first group naming it, or an empty list. A list of one 1 flags every
// position; {1, 1, 0} flags the first two only.
std::vector<std::uint8_t> single_cell_flags_for(std::string_view name);

}  // namespace calvix::functions
