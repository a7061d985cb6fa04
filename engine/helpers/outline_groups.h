// engine/helpers/outline_groups.h — the outline groups of a sheet's rows or
// columns, computed from the line records, and which of them Hide Detail and
// Show Detail act on: those holding the selected lines, and those whose
// summary line is selected.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/line_info.h"

namespace calvix::engine {

// A group of rows or columns of an outline.
struct OutlineGroup {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint8_t level = 0;
    // The sheet's summary lines sit before their details (rows above,
    // columns to the left).
    bool summary_before = false;
    // Every line of the group is hidden.
    bool all_hidden = false;

    friend bool operator==(const OutlineGroup&, const OutlineGroup&) = default;
};

// The groups of one line map: for each level k from 1 to 7, the maximal runs
// of consecutive lines whose level is at least k (levels above 7 count as 7).
// Groups come out in the order they close; groups closing together from the
// highest level to the lowest.
std::vector<OutlineGroup> outline_groups(const model::LineMap& lines, bool summary_before);

// The group's summary line: the line before its first (summaries before) or
// after its last; none when that line would lie off the grid of `line_count`
// lines.
std::optional<std::uint32_t> summary_line(const OutlineGroup& group, std::uint32_t line_count);

// True when the group holds every line from `first` to `last`.
bool group_contains_lines(const OutlineGroup& group, std::uint32_t first,
                          std::uint32_t last) noexcept;

// True when the group's summary line lies among the lines `first` to `last`
// (never when the summary line would fall inside the group at the sheet's
// edge).
bool group_summary_in_lines(const OutlineGroup& group, std::uint32_t first,
                            std::uint32_t last) noexcept;

}  // namespace calvix::engine
