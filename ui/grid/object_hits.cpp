// ui/grid/object_hits.cpp — hit tests of the grid's floating objects.
#include "ui/grid/object_hits.h"

#include "engine/command_families/slicer/slicer_items.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/grid/object_layer.h"

namespace calvix::ui::grid {

// Translates the grid frame's geometry into the chart view's form and hands it to the chart view's
// hit tests. The result stores only a pointer to the positions, so each hit test keeps its
// AxisPositions in a local that lives through the call.
chart::GridGeometry chart_geometry(const GridGeometry& g, const chart::SheetPositions& positions) {
    chart::GridGeometry out;
    out.grid = chart::ScreenRect{g.cells.x0, g.cells.y0, g.cells.x1, g.cells.y1};
    out.scroll_x = g.scroll.x;
    out.scroll_y = g.scroll.y;
    out.zoom = g.zoom;
    out.frozen_rows = g.frozen_rows;
    out.frozen_cols = g.frozen_cols;
    out.frozen_width = g.frozen_width;
    out.frozen_height = g.frozen_height;
    out.sheet = &positions;
    return out;
}

std::optional<chart::ObjectHit> hit_test_object(const model::Workbook& workbook,
                                                const GridGeometry& geometry,
                                                const model::Sheet& sheet, float x, float y) {
    const AxisPositions positions(geometry);
    return chart::hit_test_object(workbook.show_objects, chart_geometry(geometry, positions), sheet,
                                  x, y);
}

chart::SlicerHit slicer_button_at(const GridGeometry& geometry, const model::Sheet& sheet,
                                  const model::Workbook& workbook, std::size_t sheet_index, float x,
                                  float y) {
    const AxisPositions positions(geometry);
    // Runs the same item query as the slicer painting, so the buttons tested are those drawn. It
    // captures by reference and is valid only during this call.
    const auto items = [&](const model::Slicer& slicer) {
        return engine::slicer_items(workbook, sheet_index, slicer.table, slicer.column);
    };
    return chart::hit_test_slicer(chart_geometry(geometry, positions), sheet, workbook.show_objects,
                                  x, y, items);
}

}  // namespace calvix::ui::grid
