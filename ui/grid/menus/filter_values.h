// ui/grid/menus/filter_values.h — the entries of an autofilter column's
// value list: the engine's drop-down items (one per distinct entry, blanks as
// "(Blanks)", numbers, texts, booleans, errors, blanks), each checked as the
// engine ticks it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/limits.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::ui::grid {

struct FilterValue {
    std::string text;
    bool checked = true;
    friend bool operator==(const FilterValue&, const FilterValue&) = default;
};

inline constexpr const char* kBlanksEntry = "(Blanks)";

// Empty for a sheet index out of range or a sheet without an AutoFilter.
std::vector<FilterValue> filter_values(const model::Workbook& workbook, std::uint64_t sheet,
                                       std::uint32_t column);

}  // namespace calvix::ui::grid
