// model/objects/anchor.h — Anchor: where a floating picture, shape, chart or slicer
// sits, tied to the top-left corner of a cell, and how it follows the cells.
//
// Offsets and sizes are pixels at 100% zoom, the unit of the sheet's column
// widths and row heights. The rectangle comes from the sheet's geometry, so
// an object moves when the columns left of it or the rows above it change
// size or are hidden.
#pragma once

#include <concepts>
#include <cstdint>

#include "core/cell_ref.h"
#include "model/enum_text.h"

namespace calvix::model {

// MoveAndSize: moves and resizes with the cells under it; MoveOnly: moves
// with its cell, keeps its size; Absolute: keeps position and size.
enum class AnchorMode : std::uint8_t { MoveAndSize, MoveOnly, Absolute };
constexpr EnumNames<3> enum_names(AnchorMode) noexcept {
    return {"MoveAndSize", "MoveOnly", "Absolute"};
}
static_assert(names_cover(AnchorMode::Absolute));

// An object's rectangle on the sheet, pixels at 100% zoom from the sheet's
// top-left corner.
struct AnchorRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const AnchorRect&, const AnchorRect&) = default;
};

// What the rectangle needs of a sheet: the distance of a column's left edge
// and of a row's top edge from the sheet's edges.
template <class G>
concept SheetGeometry = requires(const G& g, std::uint32_t i) {
    { g.col_left(i) } -> std::convertible_to<double>;
    { g.row_top(i) } -> std::convertible_to<double>;
};

struct Anchor {
    CellRef cell;  // the cell whose top-left corner the object is placed from
    float dx = 0;  // offset of the object's left edge from that corner
    float dy = 0;  // offset of the object's top edge from that corner
    float width = 0;
    float height = 0;
    AnchorMode mode = AnchorMode::MoveAndSize;

    // The object's rectangle: left = col_left(cell.col) + dx, top =
    // row_top(cell.row) + dy. A view then subtracts its scroll position and
    // multiplies by its zoom.
    template <SheetGeometry G>
    AnchorRect rect(const G& sheet) const {
        return AnchorRect{static_cast<double>(sheet.col_left(cell.col)) + dx,
                          static_cast<double>(sheet.row_top(cell.row)) + dy, width, height};
    }

    friend bool operator==(const Anchor&, const Anchor&) = default;
};

}  // namespace calvix::model
