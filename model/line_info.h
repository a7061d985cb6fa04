// model/line_info.h — LineInfo: the properties of one column or row of a
// sheet, and LineMap, the sparse map of the lines that have any.
//
// A sheet keeps entries only for lines that differ from the defaults; a line
// without an entry has every default below. The geometry built on these maps
// (sizes, positions, the line at a position) is in model/geometry.h.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace calvix::model {

struct LineInfo {
    // The line's own width or height in pixels; none: the sheet's default.
    std::optional<float> size;
    bool hidden = false;
    std::uint8_t outline = 0;  // outline (grouping) level, 0 for none
    bool collapsed = false;    // the outline group at this line is collapsed
    // Style index applied to the positions of the line without a stored cell.
    std::optional<std::uint32_t> style;
    // The size was set by hand; the automatic row height leaves it alone.
    bool custom = false;

    friend bool operator==(const LineInfo&, const LineInfo&) = default;
};

// Column or row index → its properties, ascending by index.
using LineMap = std::map<std::uint32_t, LineInfo>;

}  // namespace calvix::model
