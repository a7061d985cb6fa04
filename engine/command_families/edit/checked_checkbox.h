// engine/command_families/edit/checked_checkbox.h — the test Clear Contents makes before
// it clears: while some checkbox in the cleared ranges is ticked, the clear
// unticks the checkboxes; once none is, it removes them. Rows a filter hides
// are never looked at.
#pragma once

#include <cstdint>
#include <set>
#include <span>

#include "core/cell_ref.h"

namespace calvix::model {
struct Sheet;
struct StyleTable;
}  // namespace calvix::model

namespace calvix::engine {

// The rows of `range` hidden by a filter (the auto filter or a filtered
// table), ascending. Rows hidden by hand are not among them.
std::set<std::uint32_t> filtered_rows_in(const model::Sheet& sheet, const RangeRef& range);

// Some stored cell of the ranges, in a row no filter hides, is a checkbox
// holding TRUE.
bool has_checked_checkbox(std::span<const RangeRef> ranges, const model::StyleTable& styles,
                          const model::Sheet& sheet);

}  // namespace calvix::engine
