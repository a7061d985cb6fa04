// ui/grid/menus/filter_values.cpp — an autofilter column's value list: the
// engine's drop-down items and ticks, as the list shows them.
#include "ui/grid/menus/filter_values.h"

#include "engine/command_families/data/autofilter.h"

namespace calvix::ui::grid {

std::vector<FilterValue> filter_values(const model::Workbook& workbook, std::uint64_t sheet,
                                       std::uint32_t column) {
    std::vector<FilterValue> out;
    for (engine::AutoFilterItem& item : engine::autofilter_items(workbook, sheet, column))
        out.push_back({std::move(item.text), item.ticked});
    return out;
}

}  // namespace calvix::ui::grid
