// engine/helpers/outline_groups.h — which outline groups Hide Detail and Show
// Detail act on: those holding the selected lines, and those whose summary
// line is selected.
#pragma once

#include <cstdint>

namespace calvix::engine {

// A group of rows or columns of an outline.
struct OutlineGroup {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint8_t level = 0;
    // The sheet's summary lines sit before their details (rows above,
    // columns to the left).
    bool summary_before = false;
};

// True when the group holds every line from `first` to `last`.
bool group_contains_lines(const OutlineGroup& group, std::uint32_t first,
                          std::uint32_t last) noexcept;

// True when the group's summary line lies among the lines `first` to `last`
// (never when the summary line would fall inside the group at the sheet's
// edge).
bool group_summary_in_lines(const OutlineGroup& group, std::uint32_t first,
                            std::uint32_t last) noexcept;

}  // namespace calvix::engine
