// calc/eval/value_bands.cpp — value_reaches and read_values_alone.
#include "calc/eval/value_bands.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/evaluator.h"
#include "core/limits.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// A band is split into narrower ones no further once its reach holds no
// more cells than one whole column: halving it more would cost more walks
// than it saves reads.
constexpr std::uint64_t kBandCells = std::uint64_t{kLastRow} + 1;
// At most this many pieces are halved again while the reaches together pass
// the limit, each for two walks over its stored cells.
constexpr std::size_t kMaxRefinements = 1024;

// A part of the area and the rectangle from its first cell that holds every
// value it can show. Halving a dense part gains nothing: such a part is
// halved no more.
struct Piece {
    Area part;
    Area reach;
    bool dense = false;
};

std::optional<Piece> piece_of(EvalState& ctx, const Area& part, std::uint64_t max_cells) {
    const std::optional<RangeRef> reach =
        ctx.host->reach_within(part.sheet, part.range(), max_cells);
    if (!reach) return std::nullopt;
    Area read = part;
    read.end_row = reach->end.row;
    read.end_col = reach->end.col;
    return Piece{part, read};
}

// The two halves of a part: of its columns, or of its rows when it has one.
std::pair<Area, Area> halves(const Area& part) {
    Area first = part;
    Area second = part;
    if (part.cols() > 1) {
        first.end_col = part.start_col + std::uint32_t((part.cols() - 1) / 2);
        second.start_col = first.end_col + 1;
    } else {
        first.end_row = part.start_row + std::uint32_t((part.rows() - 1) / 2);
        second.start_row = first.end_row + 1;
    }
    return {first, second};
}

// Adds the pieces of `band` to `out`, halving its columns while its reach
// is larger than kBandCells; false when the host cannot tell.
bool add_bands(EvalState& ctx, const Area& band, std::vector<Piece>& out) {
    const bool last = band.cols() == 1;
    std::optional<Piece> piece = piece_of(ctx, band, last ? kMaxRangeCells : kBandCells);
    if (!piece) return false;
    if (last || piece->reach.cells() <= kBandCells) {
        out.push_back(*piece);
        return true;
    }
    const auto [left, right] = halves(band);
    return add_bands(ctx, left, out) && add_bands(ctx, right, out);
}

std::uint64_t reach_cells(const std::vector<Piece>& pieces) {
    std::uint64_t cells = 0;
    for (const Piece& p : pieces) cells += p.reach.cells();
    return cells;
}

}  // namespace

bool passes_read_limit(EvalState& ctx, const Area& area) {
    return !area.is_cell() && area.cells() > kMaxRangeCells &&
           read_extent(ctx, area).cells() > kMaxRangeCells;
}

std::optional<AreaList> value_reaches(EvalState& ctx, const Area& area) {
    if (area.sheet >= ctx.host->workbook().sheets.size()) return std::nullopt;
    std::vector<Piece> pieces;
    if (!add_bands(ctx, read_extent(ctx, area), pieces)) return std::nullopt;
    // Values far apart in one band (the first and the last row of a column)
    // make a reach of mostly blank cells: while the reaches together pass
    // the limit, the largest is halved, by its columns, then by its rows.
    std::uint64_t cells = reach_cells(pieces);
    for (std::size_t round = 0; cells > kMaxRangeCells; ++round) {
        const auto largest =
            std::max_element(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
                return (a.dense ? 0 : a.reach.cells()) < (b.dense ? 0 : b.reach.cells());
            });
        if (round == kMaxRefinements || largest->dense || largest->reach.is_cell())
            return std::nullopt;
        const auto [first, second] = halves(largest->part);
        std::optional<Piece> top = piece_of(ctx, first, kMaxRangeCells);
        std::optional<Piece> bottom = piece_of(ctx, second, kMaxRangeCells);
        if (!top || !bottom) return std::nullopt;
        const std::uint64_t before = largest->reach.cells();
        const std::uint64_t after = top->reach.cells() + bottom->reach.cells();
        top->dense = bottom->dense = after >= before;
        cells = cells - before + after;
        const std::ptrdiff_t at = largest - pieces.begin();
        pieces[at] = *top;
        pieces.insert(pieces.begin() + at + 1, *bottom);
    }
    AreaList out;
    out.reserve(pieces.size());
    for (const Piece& p : pieces) out.push_back(p.reach);
    return out;
}

void put_in_read_order(std::vector<PlacedValue>& placed) {
    // The reaches come band by band, each row-major: runs already in the
    // range's own order, merged pairwise into it. A sort of the whole would
    // cost several times the walk (such runs are the worst case of its
    // partitioning), the merges a pass over the values each.
    const auto before = [](const PlacedValue& a, const PlacedValue& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    };
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 1; i < placed.size(); ++i)
        if (before(placed[i], placed[i - 1])) starts.push_back(i);
    starts.push_back(placed.size());
    const auto at = [&](std::size_t i) { return placed.begin() + std::ptrdiff_t(i); };
    while (starts.size() > 2) {
        std::vector<std::size_t> merged;
        std::size_t run = 0;
        for (; run + 2 < starts.size(); run += 2) {
            std::inplace_merge(at(starts[run]), at(starts[run + 1]), at(starts[run + 2]), before);
            merged.push_back(starts[run]);
        }
        // An odd run left over goes on as it is.
        for (; run < starts.size(); ++run) merged.push_back(starts[run]);
        starts = std::move(merged);
    }
}

std::optional<std::vector<PlacedValue>> placed_values(EvalState& ctx, const Area& area) {
    const std::optional<AreaList> reaches = value_reaches(ctx, area);
    if (!reaches) return std::nullopt;
    std::vector<PlacedValue> placed;
    const auto place = [&](const Area& at, Value v) {
        if (!v.is_empty())
            placed.push_back(PlacedValue{at.start_row - area.start_row,
                                         at.start_col - area.start_col, std::move(v)});
    };
    for (const Area& reach : *reaches) {
        if (reach.is_cell()) {
            place(reach, ctx.host->read_cell(reach.sheet, reach.start_row, reach.start_col));
            continue;
        }
        Value v = read_area_afresh(ctx, reach);
        if (!v.is_array()) {
            place(reach, std::move(v));
            continue;
        }
        const Array& a = v.as_array();
        if (a.cols == 0) continue;
        for (std::size_t i = 0; i < a.data.size(); ++i) {
            if (a.data[i].is_empty()) continue;
            Area cell = reach;
            cell.start_row += std::uint32_t(i / a.cols);
            cell.start_col += std::uint32_t(i % a.cols);
            place(cell, a.data[i]);
        }
    }
    // The parts are disjoint, so no two share a place.
    put_in_read_order(placed);
    return placed;
}

Value read_values_alone(EvalState& ctx, const Area& area, bool blanks) {
    std::optional<std::vector<PlacedValue>> placed = placed_values(ctx, area);
    if (!placed) return Value::error(ErrorKind::Num);
    std::vector<Value> values;
    values.reserve(placed->size());
    for (PlacedValue& p : *placed) values.push_back(std::move(p.value));
    if (values.empty()) values.push_back(Value());  // a row holds one element at least
    Value row = Value::from_array(Array::row_of(std::move(values)));
    if (!blanks) return row;
    const std::uint64_t stored = row.as_array().cols;
    return with_rest(std::move(row), 0, area.cells() - stored, Value());
}

}  // namespace calvix::calc
