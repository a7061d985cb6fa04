// engine/json_format/grid_refs.h — cell and range references of sheet
// objects, read and checked against the grid.
//
// A file that opens must also save and show: an object whose cell or range
// lies outside the sheet's grid is refused, naming the key it came from.
#pragma once

#include <string_view>

#include "core/cell_ref.h"
#include "engine/json_format/json_reader.h"

namespace calvix::engine {

// A CellRef record that must name a cell of the grid; `what` names it in
// the error ("anchor", "sparkline cell", …).
JsonResult<CellRef> read_grid_cell(JsonReader& reader, std::string_view what);
// A RangeRef record whose corners lie on the grid, start before end.
JsonResult<RangeRef> read_grid_range(JsonReader& reader, std::string_view what);

// The refusals, for references read another way (A1 keys, range texts).
JsonError off_grid(const JsonReader& reader, std::string_view what, CellRef cell);
JsonError bad_range(const JsonReader& reader, std::string_view what, const RangeRef& range);
bool range_on_grid(const RangeRef& range) noexcept;

}  // namespace calvix::engine
