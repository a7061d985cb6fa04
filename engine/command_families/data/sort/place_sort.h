// engine/command_families/data/sort/place_sort.h — a stable sort of lines by unsigned
// places: the last step of a sort whose keys were each turned into one
// number per line that orders the lines as the key does.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace calvix::engine {

// A line and its place under one key.
struct PlacedLine {
    std::uint64_t place = 0;
    std::uint32_t line = 0;
};

// Sorts `items` by place, ascending; items of equal place keep their order.
// A radix sort of the places' bits that vary (none when every place is the
// same), `spare` its buffer.
void sort_by_place(std::vector<PlacedLine>& items, std::vector<PlacedLine>& spare);

// Sorts `items`, each a place (the upper 32 bits) above a line, by place;
// items of equal place keep their order. Half the bytes of a PlacedLine to
// move for places of up to 32 bits.
void sort_packed_lines(std::vector<std::uint64_t>& items, std::vector<std::uint64_t>& spare);

// Reorders `order` (lines) stably by place[line].
void sort_lines_by_place(std::vector<std::uint32_t>& order, std::span<const std::uint64_t> place);

}  // namespace calvix::engine
