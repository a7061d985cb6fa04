// ui/grid/object_hits.h — the grid's floating objects as the chart view
// places and hit-tests them: the frame's geometry in the chart view's
// terms, the object under a screen point and the slicer button under it.
// Points are in the grid's unmirrored layout (a right-to-left sheet's
// pointer is mirrored first).
#pragma once

#include <cstdint>
#include <optional>

#include "chart/view/grid_objects.h"
#include "ui/grid/geometry.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model

namespace calvix::ui::grid {

// The sheet's line offsets as the chart view asks for them.
class AxisPositions final : public chart::SheetPositions {
  public:
    explicit AxisPositions(const GridGeometry& g) : g_(g) {}
    double column_x(std::uint32_t col) const override { return g_.col_offset(col); }
    double row_y(std::uint32_t row) const override { return g_.row_offset(row); }

  private:
    const GridGeometry& g_;
};

// The frame's geometry as the chart view reads it; `positions` must outlive
// the result.
chart::GridGeometry chart_geometry(const GridGeometry& g, const chart::SheetPositions& positions);

// The topmost object under the point; nothing outside the cell area or when
// the workbook hides its objects.
std::optional<chart::ObjectHit> hit_test_object(const model::Workbook& workbook,
                                                const GridGeometry& geometry,
                                                const model::Sheet& sheet, float x, float y);

// The clear button or item button of the topmost slicer under the point.
chart::SlicerHit slicer_button_at(const GridGeometry& geometry, const model::Sheet& sheet,
                                  const model::Workbook& workbook, std::size_t sheet_index, float x,
                                  float y);

}  // namespace calvix::ui::grid
