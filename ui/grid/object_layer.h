// ui/grid/object_layer.h — the floating objects of the active sheet drawn
// over the cells each frame: its shapes, then its pictures, charts and
// slicers, each in stored order, a selected one with its handles and a
// selected chart with its data ranges outlined on the sheet. Objects whose
// rectangle misses the grid's clip are skipped before any work. Nothing
// here changes the model.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/grid/geometry.h"

namespace calvix::model {
struct Sheet;
struct Slicer;
struct Workbook;
}  // namespace calvix::model
namespace calvix::ui {
struct GridContext;
namespace toolkit {
class Context;
}
namespace theme {
struct Palette;
}
}  // namespace calvix::ui

namespace calvix::ui::grid {

// What one drawn object added to the draw list (vertex indices, first and
// one past the last) and where it lies, so that a right-to-left sheet can
// move it whole instead of mirroring its content.
struct ObjectPaintRange {
    int first_vertex = 0;
    int end_vertex = 0;
    ScreenRect rect;
};

struct ObjectLayer {
    ImDrawList& painter;  // clipped to the grid rectangle
    const GridGeometry& geometry;
    const model::Workbook& workbook;
    const model::Sheet& sheet;
    std::size_t sheet_index = 0;
    std::uint64_t document = 0;
    const theme::Palette& palette;
    // For picture textures; none draws every picture as its placeholder.
    toolkit::Context* context = nullptr;
    std::optional<std::uint32_t> selected;        // the selected object's id
    std::optional<std::uint32_t> text_in_editor;  // the shape the text box editor holds
};

// Paints the objects (nothing when the workbook hides them).
std::vector<ObjectPaintRange> paint_objects(const ObjectLayer& layer);

// The frame's object layer with the App's selection and text box edit; a
// workbook that hides its objects also loses the selection.
std::vector<ObjectPaintRange> paint_grid_objects(const GridContext& grid, toolkit::Context& context,
                                                 ImDrawList& painter, const GridGeometry& geometry,
                                                 const model::Workbook& workbook,
                                                 const model::Sheet& sheet, std::size_t sheet_index,
                                                 std::uint64_t document,
                                                 const theme::Palette& palette);

}  // namespace calvix::ui::grid
