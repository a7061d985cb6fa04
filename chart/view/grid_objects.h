// chart/view/grid_objects.h — floating objects over the grid: placing them
// from their anchors, drawing a chart into a screen rectangle, laying out and
// hit-testing slicers, the frame of a selected object, and the object under a
// screen point. The grid hands in its per-frame geometry, a slicer's items and
// the palette colours; nothing here is cached between frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "chart/view/painter.h"
#include "core/function_ref.h"
#include "model/objects/anchor.h"
#include "model/objects/chart.h"
#include "model/objects/slicer.h"

namespace calvix::model {
struct Workbook;
struct Sheet;
enum class ShowObjects : std::uint8_t;
}  // namespace calvix::model

namespace calvix::chart {

// Sheet positions of columns and rows in sheet units (widths and heights
// accumulated, hidden ones 0).
class SheetPositions {
  public:
    virtual ~SheetPositions() = default;
    virtual double column_x(std::uint32_t col) const = 0;
    virtual double row_y(std::uint32_t row) const = 0;
};

// The grid's layout in one frame.
struct GridGeometry {
    ScreenRect grid;  // the grid area on the screen
    double scroll_x = 0;
    double scroll_y = 0;
    float zoom = 1;
    std::uint32_t frozen_rows = 0;
    std::uint32_t frozen_cols = 0;
    float frozen_width = 0;                       // screen width of the frozen columns
    float frozen_height = 0;                      // screen height of the frozen rows
    const SheetPositions* sheet = nullptr;        // the normal view's positions
    const SheetPositions* page_layout = nullptr;  // set in the page-layout view
};

// The object's rectangle on the screen. A height of 0 still takes one zoomed
// unit; a width of 0 takes none.
ScreenRect anchor_screen_rect(const GridGeometry& grid, const model::Anchor& anchor);

// Paints the chart scaled to fit the rectangle, centred and clipped to it.
void draw_chart_in_rect(ChartPainter& painter, const ScreenRect& rect,
                        const model::Workbook& workbook, std::uint64_t sheet,
                        const model::Chart& chart);

struct SlicerLayout {
    ScreenRect header;
    ScreenRect clear_button;
    std::vector<ScreenRect> items;
};

SlicerLayout slicer_layout(const ScreenRect& rect, float zoom, std::size_t items,
                           std::uint32_t columns);

struct SlicerClearFilter {
    std::uint32_t slicer = 0;
    friend bool operator==(const SlicerClearFilter&, const SlicerClearFilter&) = default;
};
struct SlicerItemHit {
    std::uint32_t slicer = 0;
    std::string item;
    friend bool operator==(const SlicerItemHit&, const SlicerItemHit&) = default;
};
// Nothing, a slicer's clear-filter button, or one of its items.
using SlicerHit = std::variant<std::monostate, SlicerClearFilter, SlicerItemHit>;

// A slicer's items: the distinct displayed texts of its table column.
using SlicerItems = FunctionRef<std::vector<std::string>(const model::Slicer&)>;

// The part of the topmost slicer under the point.
SlicerHit hit_test_slicer(const GridGeometry& grid, const model::Sheet& sheet,
                          model::ShowObjects show, float x, float y, SlicerItems items);

// The interface colours of the selection frame.
struct SelectionColors {
    Rgba handle_outline;
    Rgba handle_fill;
};

// A 1-unit outline and eight round handles.
void paint_selection_frame(ChartPainter& painter, const ScreenRect& rect,
                           const SelectionColors& colors);

struct ObjectHit {
    std::string kind;  // "slicer", "chart", "image" or "shape"
    std::uint32_t id = 0;
    ScreenRect rect;

    friend bool operator==(const ObjectHit&, const ObjectHit&) = default;
};

// The topmost object under the point: slicers, then charts (4 units of
// slack), pictures, shapes (3 units of slack).
std::optional<ObjectHit> hit_test_object(model::ShowObjects show, const GridGeometry& grid,
                                         const model::Sheet& sheet, float x, float y);

}  // namespace calvix::chart
