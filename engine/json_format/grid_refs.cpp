// engine/json_format/grid_refs.cpp — references of sheet objects checked
// against the grid.
#include "engine/json_format/grid_refs.h"

#include <string>

#include "engine/json_format/value_records.h"

namespace calvix::engine {

// Builds the error only and leaves the returning to the caller, so a reference that came from a
// key or a text gets the same wording as a record.
JsonError off_grid(const JsonReader& reader, std::string_view what, CellRef cell) {
    return reader.error("the cell of `" + std::string(what) + "` (row " + std::to_string(cell.row) +
                        ", col " + std::to_string(cell.col) + ") is outside the grid");
}

JsonError bad_range(const JsonReader& reader, std::string_view what, const RangeRef& range) {
    return reader.error("the range of `" + std::string(what) + "` (rows " +
                        std::to_string(range.start.row) + " to " + std::to_string(range.end.row) +
                        ", cols " + std::to_string(range.start.col) + " to " +
                        std::to_string(range.end.col) + ") is not a range of the grid");
}

// Equal corners pass, so a single cell is a range: rows 3 to 3, cols 2 to 2. Reversed corners are
// refused and not swapped, as with rows 5 to 2.
bool range_on_grid(const RangeRef& range) noexcept {
    return range.start.on_grid() && range.end.on_grid() && range.start.row <= range.end.row &&
           range.start.col <= range.end.col;
}

// A record that fails to read keeps its own error, since the grid test runs only on a cell that
// was read.
JsonResult<CellRef> read_grid_cell(JsonReader& reader, std::string_view what) {
    auto cell = read_cell_ref(reader);
    if (cell && !cell->on_grid()) return std::unexpected(off_grid(reader, what, *cell));
    return cell;
}

// The range comes back with its corners as read, so callers may rely on start not lying after end.
JsonResult<RangeRef> read_grid_range(JsonReader& reader, std::string_view what) {
    auto range = read_range_ref(reader);
    if (range && !range_on_grid(*range)) return std::unexpected(bad_range(reader, what, *range));
    return range;
}

}  // namespace calvix::engine
