// calc/eval/value_bands.h — a range whose area passes the cell limit read by
// the cells that hold its values.
//
// Cut to the used cells, a range may still pass the limit on its area alone:
// a format or a value in the last row of the sheet makes the used area reach
// it, and an array may fill a whole column beside a few constants. What a
// read of it must take is only what is stored there and the blocks of the
// arrays over it; the other cells are blank. So the range is split into
// bands of whole columns, each cut to the rectangle that holds every value
// it can show (its reach); while those rectangles together pass the limit,
// the largest is halved again (a column by its rows), and only where they
// still pass it, every part dense with values, is the range refused.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "core/value.h"

namespace calvix::calc {

// Whether a read of the area, cut as it would be, passes the cell limit.
bool passes_read_limit(EvalState& ctx, const Area& area);

// The rectangles, left to right and in each band top to bottom, that
// together hold every value a read of `area` can find, each the reach of a
// part of it from the part's first cell, of at most kMaxRangeCells cells
// together; none when they pass it or the host cannot tell.
std::optional<AreaList> value_reaches(EvalState& ctx, const Area& area);

// A value a read of an area finds, at its offsets from the area's first cell.
struct PlacedValue {
    std::uint32_t row;
    std::uint32_t col;
    Value value;
};

// Values gathered reach by reach (value_reaches' order), at their offsets
// from the area's first cell and no two at one place, put into the order a
// read of the area whole gives them: row by row, left to right within a row.
void put_in_read_order(std::vector<PlacedValue>& placed);

// The values that are not Empty a read of `area` can find, in the order a
// read of it whole gives them: row by row, left to right within a row (a
// sum over them then adds as the whole read does, to the last bit). None
// when the reaches pass the cell limit.
std::optional<std::vector<PlacedValue>> placed_values(EvalState& ctx, const Area& area);

// The values a read of `area` can find, as one row, for a function that reads
// a range's values alone (FunctionEntry::reads_values_alone): placed_values
// in their order, and with `blanks` every other cell of
// the area as the row's Empty rest (Array::more_cols). #NUM! when the
// reaches pass the cell limit.
Value read_values_alone(EvalState& ctx, const Area& area, bool blanks);

}  // namespace calvix::calc
