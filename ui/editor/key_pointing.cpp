// ui/editor/key_pointing.cpp — arrow-key pointing.
#include "ui/editor/key_pointing.h"

#include <algorithm>

#include "core/cell_ref.h"
#include "core/limits.h"
#include "ui/editor/cell_editor.h"

namespace calvix::ui {

namespace {

std::uint32_t stepped(std::uint32_t base, std::int64_t step, std::uint32_t count) {
    const std::int64_t moved = static_cast<std::int64_t>(base) + step;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(moved, 0, count - 1));
}

}  // namespace

void point_with_arrow_keys(CellEditor& editor, std::int64_t row_step, std::int64_t col_step,
                           bool extend, std::uint64_t active_sheet) {
    const PointCell base = editor.key_point.value_or(PointCell{editor.row, editor.col});
    const CellRef cell{stepped(base.row, row_step, kMaxRows),
                       stepped(base.col, col_step, kMaxCols)};
    CellRef corner = cell;
    if (extend) {
        corner = CellRef{base.row, base.col};
        if (editor.reference_span && editor.reference_span->second <= editor.text.size()) {
            const auto [from, to] = *editor.reference_span;
            if (auto range =
                    parse_range_ref(std::string_view(editor.text).substr(from, to - from))) {
                corner.row = base.row == range->start.row ? range->end.row : range->start.row;
                corner.col = base.col == range->start.col ? range->end.col : range->start.col;
            }
        }
        if (editor.point_anchor && editor.point_anchor->sheet == active_sheet)
            corner = CellRef{editor.point_anchor->row, editor.point_anchor->col};
    }
    const RangeRef range{CellRef{std::min(corner.row, cell.row), std::min(corner.col, cell.col)},
                         CellRef{std::max(corner.row, cell.row), std::max(corner.col, cell.col)}};
    editor.point_reference(extend ? range.to_a1() : cell.to_a1());
    editor.key_point = PointCell{cell.row, cell.col};
    editor.point_anchor = PointAnchor{active_sheet, corner.row, corner.col};
}

}  // namespace calvix::ui
