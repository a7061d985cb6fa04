// chart/view/grid_objects.cpp — object placement, chart drawing, slicer
// layout and the hit tests.
#include "chart/view/grid_objects.h"

#include <algorithm>
#include <cmath>

#include "chart/render/render_chart.h"
#include "chart/view/paint_primitives.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::chart {

namespace {

// The screen x (or y) of a column (or row) along one direction of the grid.
float screen_position(std::uint32_t index, std::uint32_t frozen, float start, float frozen_extent,
                      double scroll, float zoom, double (SheetPositions::*at)(std::uint32_t) const,
                      const SheetPositions& pos) {
    // Frozen columns and rows ignore the scroll offset: their position depends on zoom alone.
    if (index < frozen) return start + static_cast<float>((pos.*at)(index)) * zoom;
    // The scrolling part begins after the frozen extent and counts from the first index that is
    // not frozen. With 2 frozen columns, all 64 wide, zoom 1, start 0 and scroll 64, column 5
    // lands at 128 + (320 - 128 - 64) = 256. The subtraction is done in double, so far positions
    // keep their precision until narrowed.
    return start + frozen_extent +
           static_cast<float>((pos.*at)(index) - (pos.*at)(frozen)-scroll) * zoom;
}

template <class Object>
std::optional<ObjectHit> topmost(const std::vector<Object>& objects, const GridGeometry& grid,
                                 float slack, const char* kind, float x, float y) {
    // Later entries lie on top, so the search runs from the back; the test before the decrement
    // also ends it at once on an empty list.
    for (std::size_t i = objects.size(); i-- > 0;) {
        const ScreenRect r = anchor_screen_rect(grid, objects[i].anchor);
        // Slack widens only the area that reacts; the hit carries the object's true rectangle.
        if (r.enlarged(slack).contains(x, y)) return ObjectHit{kind, objects[i].id, r};
    }
    return std::nullopt;
}

}  // namespace

ScreenRect anchor_screen_rect(const GridGeometry& g, const model::Anchor& a) {
    float x = g.grid.left, y = g.grid.top;
    // The page layout wins when both position sources are set, and has no frozen part. With
    // neither set, objects are placed from the grid's top-left corner.
    if (g.page_layout) {
        x = g.grid.left +
            static_cast<float>(g.page_layout->column_x(a.cell.col) - g.scroll_x) * g.zoom;
        y = g.grid.top + static_cast<float>(g.page_layout->row_y(a.cell.row) - g.scroll_y) * g.zoom;
    } else if (g.sheet) {
        x = screen_position(a.cell.col, g.frozen_cols, g.grid.left, g.frozen_width, g.scroll_x,
                            g.zoom, &SheetPositions::column_x, *g.sheet);
        y = screen_position(a.cell.row, g.frozen_rows, g.grid.top, g.frozen_height, g.scroll_y,
                            g.zoom, &SheetPositions::row_y, *g.sheet);
    }
    // The offsets within the cell are unzoomed, like the object's width and height, so they are
    // scaled here, after the cell's own position.
    const float left = x + a.dx * g.zoom;
    const float top = y + a.dy * g.zoom;
    return {left, top, left + a.width * g.zoom, top + std::max(a.height, 1.0f) * g.zoom};
}

void draw_chart_in_rect(ChartPainter& painter, const ScreenRect& rect,
                        const model::Workbook& workbook, std::uint64_t sheet,
                        const model::Chart& chart) {
    // The chart's own size, in the points its display list is laid out in.
    const float cw = std::max(chart.anchor.width * kChartPointsPerPixel, 1.0f);
    const float ch = std::max(chart.anchor.height * kChartPointsPerPixel, 1.0f);
    // The smaller ratio keeps the proportions. A 300 × 200 point chart in a 600 × 300 rectangle
    // gets min(2, 1.5) = 1.5, so it is 450 wide and leaves 75 free on either side.
    const float scale = std::min(rect.width() / cw, rect.height() / ch);
    // The negated comparison turns away NaN as well as zero and negative scales, such as those of
    // a collapsed rectangle. It comes before the clip is pushed, so push and pop stay paired.
    if (!std::isfinite(scale) || !(scale > 0)) return;
    const ResolvedChart resolved = resolve_chart_data(workbook, sheet, chart);
    // The layout works in chart points but must reserve the room the text takes at display size,
    // so the measure gets the same scale as the painting below.
    const ViewTextMeasure measure(painter, scale);
    const std::vector<ChartPrimitive> list = render_chart(chart, resolved, cw, ch, measure);
    const float ox = (rect.left + rect.right) / 2 - cw * scale / 2;
    const float oy = (rect.top + rect.bottom) / 2 - ch * scale / 2;
    painter.push_clip(rect);
    paint_chart_primitives(painter, ox, oy, list, scale);
    painter.pop_clip();
}

// At zoom 1 a slicer 200 wide with 2 columns has items (188 - 3) / 2 = 92.5 wide. Item 3 is in
// column 1, row 1: its left is 6 + 95.5 = 101.5 from the slicer's left, its top 26 + 6 + 25 = 57
// below the slicer's top. Rows are 25 apart, 22 for the item and 3 for the gap. Items may run past
// the bottom edge.
SlicerLayout slicer_layout(const ScreenRect& r, float z, std::size_t items, std::uint32_t columns) {
    const float pad = 6 * z;
    SlicerLayout out;
    out.header = {r.left, r.top, r.right, r.top + 26 * z};
    const float button = 16 * z;
    const float button_top = r.top + (26 * z - button) / 2;
    out.clear_button = {r.right - pad - button, button_top, r.right - pad, button_top + button};
    // Zero columns count as one; otherwise c - 1 would wrap and the divisions by c would fail.
    const std::uint32_t c = std::max<std::uint32_t>(columns, 1);
    const float item_w =
        std::max(1.0f, (std::max(1.0f, r.width() - 2 * pad) - static_cast<float>(c - 1) * 3 * z) /
                           static_cast<float>(c));
    const float item_h = 22 * z;
    out.items.reserve(items);
    for (std::size_t i = 0; i < items; ++i) {
        const float col = static_cast<float>(i % c);
        const float row = static_cast<float>(i / c);
        const float left = r.left + pad + col * (item_w + 3 * z);
        const float top = r.top + 26 * z + pad + row * 25 * z;
        out.items.push_back({left, top, left + item_w, top + item_h});
    }
    return out;
}

SlicerHit hit_test_slicer(const GridGeometry& grid, const model::Sheet& sheet,
                          model::ShowObjects show, float x, float y, SlicerItems items) {
    if (show == model::ShowObjects::None || !grid.grid.contains(x, y)) return {};
    const std::vector<model::Slicer>& slicers = *sheet.slicers;
    for (std::size_t i = slicers.size(); i-- > 0;) {
        const model::Slicer& s = slicers[i];
        const ScreenRect r = anchor_screen_rect(grid, s.anchor);
        if (!r.contains(x, y)) continue;
        // Layout entry k belongs to text k, so the items are fetched once and serve both the count
        // and the answer.
        const std::vector<std::string> texts = items(s);
        const SlicerLayout layout = slicer_layout(r, grid.zoom, texts.size(), s.columns);
        if (layout.clear_button.contains(x, y)) return SlicerClearFilter{s.id};
        for (std::size_t k = 0; k < layout.items.size(); ++k) {
            const ScreenRect& box = layout.items[k];
            // Items whose top-left corner lies outside the slicer are no targets; one that is only
            // cut off at the bottom still is.
            if (!r.contains(box.left, box.top)) continue;
            if (box.contains(x, y)) return SlicerItemHit{s.id, texts[k]};
        }
        // The topmost slicer keeps the point even where it has no button or item, so slicers
        // beneath it do not react.
        return {};
    }
    return {};
}

void paint_selection_frame(ChartPainter& painter, const ScreenRect& r,
                           const SelectionColors& colors) {
    const PaintColor outline = premultiplied(colors.handle_outline);
    const PaintColor fill = premultiplied(colors.handle_fill);
    painter.stroke_rect(r, 0, outline, 1);
    // Handles sit on the corners and edge midpoints. Their radius of 4 takes no zoom, so they stay
    // equally easy to grab at any zoom.
    const float mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    const ChartPoint handles[] = {{r.left, r.top}, {mx, r.top},        {r.right, r.top},
                                  {r.left, my},    {r.right, my},      {r.left, r.bottom},
                                  {mx, r.bottom},  {r.right, r.bottom}};
    for (const auto& [hx, hy] : handles) {
        painter.fill_circle(hx, hy, 4, fill);
        painter.stroke_circle(hx, hy, 4, outline, 1);
    }
}

std::optional<ObjectHit> hit_test_object(model::ShowObjects show, const GridGeometry& grid,
                                         const model::Sheet& sheet, float x, float y) {
    // The grid check comes first, so a chart's or shape's slack never reaches beyond the grid
    // area.
    if (show == model::ShowObjects::None || !grid.grid.contains(x, y)) return std::nullopt;
    // The kinds are asked in a fixed order: a slicer wins over a chart at the same point, and list
    // order matters only within one kind.
    if (auto hit = topmost(*sheet.slicers, grid, 0, "slicer", x, y)) return hit;
    if (auto hit = topmost(*sheet.charts, grid, 4, "chart", x, y)) return hit;
    if (auto hit = topmost(*sheet.images, grid, 0, "image", x, y)) return hit;
    return topmost(*sheet.shapes, grid, 3, "shape", x, y);
}

}  // namespace calvix::chart
