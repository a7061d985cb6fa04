// ui/grid_selection/grid_drag.cpp — the tag of a gesture.
#include "ui/grid_selection/grid_drag.h"

namespace calvix::ui::grid {

// The kind comes from the type held in the variant, not from its index, so the enum's numbers need
// not follow the order of the alternatives. A new gesture type needs its own overload here, or
// std::visit does not compile.
GridDragKind GridDrag::kind() const noexcept {
    struct Tag {
        // The resting state, which reset() puts back. It has to stay the variant's first
        // alternative, because active() tests for index 0.
        GridDragKind operator()(std::monostate) const { return GridDragKind::None; }
        GridDragKind operator()(const SelectCellsDrag&) const { return GridDragKind::SelectCells; }
        GridDragKind operator()(const SelectRowsDrag&) const { return GridDragKind::SelectRows; }
        GridDragKind operator()(const SelectColumnsDrag&) const {
            return GridDragKind::SelectColumns;
        }
        GridDragKind operator()(const MoveColumnsDrag&) const { return GridDragKind::MoveColumns; }
        GridDragKind operator()(const ResizeColumnDrag&) const {
            return GridDragKind::ResizeColumn;
        }
        GridDragKind operator()(const ResizeRowDrag&) const { return GridDragKind::ResizeRow; }
        GridDragKind operator()(const FillHandleDrag&) const { return GridDragKind::FillHandle; }
        GridDragKind operator()(const FreezeSplitDrag&) const { return GridDragKind::FreezeSplit; }
        GridDragKind operator()(const MoveCellsDrag&) const { return GridDragKind::MoveCells; }
        GridDragKind operator()(const MoveObjectDrag&) const { return GridDragKind::MoveObject; }
    };
    return std::visit(Tag{}, state);
}

}  // namespace calvix::ui::grid
