// model/objects/slicer.h — Slicer: a floating panel of buttons, one per distinct
// value of a table column, that filters the table by the values selected.
//
// The items are not stored: they are the distinct displayed values of the
// column's data rows, in row order, computed when needed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/objects/anchor.h"

namespace calvix::model {

struct Slicer {
    std::uint32_t id = 0;  // unique among tables, charts, pictures, shapes, slicers
    std::string table;     // the table it filters, found ignoring ASCII case
    std::string column;    // the table column whose values it lists
    std::string caption;   // the title at the top of the panel
    Anchor anchor;
    // The item values selected; none means no filter (every item selected).
    std::optional<std::vector<std::string>> selected;
    std::uint32_t columns = 0;  // columns of buttons (the insert command makes 1)

    friend bool operator==(const Slicer&, const Slicer&) = default;
};

}  // namespace calvix::model
