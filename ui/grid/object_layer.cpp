// ui/grid/object_layer.cpp — drawing the sheet's floating objects.
#include "ui/grid/object_layer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "chart/view/grid_objects.h"
#include "core/limits.h"
#include "core/name_compare.h"
#include "engine/command_families/slicer/slicer_items.h"
#include "formula/parser.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/window_state.h"
#include "ui/grid/chart_paint.h"
#include "ui/grid/object_hits.h"
#include "ui/grid/shape_paint.h"
#include "ui/grid_cell/picture_texture.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/atlas_font.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui::grid {

namespace {

// Draws a sheet's floating objects into an ImGui draw list and reports, for each one drawn, its
// rectangle and the vertices it added. paint_grid_objects adds the window's selection and open
// text box to an ObjectLayer; paint_objects then places each anchor, skips what lies outside the
// clip and calls the painter for its kind. Shapes come first, then pictures, charts and slicers,
// so a later kind covers an earlier one. Placement goes through the same chart_geometry as the hit
// tests, which keeps drawn and clickable places together.
constexpr ImU32 kPlaceholder = IM_COL32(0xD6, 0xD6, 0xD6, 0xFF);
constexpr ImU32 kShadow = IM_COL32(0, 0, 0, 18);
constexpr ImU32 kSeriesOutline = IM_COL32(0x2E, 0x6F, 0xD8, 0xFF);
constexpr std::uint8_t kFilterIcon = 79;

ScreenRect ui_rect(const chart::ScreenRect& r) noexcept {
    return ScreenRect{r.left, r.top, r.right, r.bottom};
}
chart::ScreenRect chart_rect(const ScreenRect& r) noexcept {
    return chart::ScreenRect{r.x0, r.y0, r.x1, r.y1};
}

// Strict comparisons: rectangles that only share an edge do not overlap. With a clip from 0 to
// 100, an object starting at x 100 is skipped.
bool overlaps(const ScreenRect& a, const ScreenRect& b) noexcept {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Shared by the painters during one paint_objects call. It refers to the layer without owning it,
// so it must not outlive that call.
struct Painting {
    const ObjectLayer& layer;
    ScreenRect clip;
    DrawListChartPainter chart_painter;

    void handles(const ScreenRect& r) {
        const theme::Palette& p = layer.palette;
        chart::paint_selection_frame(
            chart_painter, chart_rect(r),
            chart::SelectionColors{chart::Rgba::from_channels(p.accent.r, p.accent.g, p.accent.b),
                                   chart::Rgba::from_channels(0xFF, 0xFF, 0xFF)});
    }
    bool selected(std::uint32_t id) const { return layer.selected && *layer.selected == id; }
    // Takes colours as 0xRRGGBB and packs them in ImGui's order: 0x107C41 gives red 0x10, green
    // 0x7C and blue 0x41. The top byte must be zero, as red is shifted down without a mask.
    ImU32 themed(std::uint32_t light, std::uint32_t dark) const {
        const std::uint32_t v = layer.palette.dark ? dark : light;
        return IM_COL32(v >> 16, (v >> 8) & 0xFF, v & 0xFF, 0xFF);
    }
};

// Reads a series formula as one rectangle on this sheet. Text that does not parse, anything other
// than a single reference, a span of sheets and a reference naming another sheet all give nullopt;
// a reference without a sheet name counts as this sheet's.
std::optional<RangeRef> series_range(std::string_view text, const model::Sheet& sheet) {
    const auto parsed = formula::parse_formula(text);
    if (!parsed) return std::nullopt;
    const auto root = parsed->root();
    if (root.kind() != formula::ExprKind::Ref) return std::nullopt;
    if (root.sheet_kind() == formula::SheetTarget::Span) return std::nullopt;
    if (root.sheet_kind() == formula::SheetTarget::Named &&
        !eq_ignore_ascii_case(root.sheet_name(), sheet.name))
        return std::nullopt;
    const formula::RefArea a = root.area();
    // The corners may be written in either order: B5:B2 has rows 4 and 1 counted from zero, and
    // comes out as 1 to 4.
    const auto ordered = [](std::uint32_t x, std::uint32_t y) {
        return std::pair{std::min(x, y), std::max(x, y)};
    };
    switch (a.kind) {
        case formula::RefArea::Cell:
            return RangeRef{CellRef{a.start.row, a.start.col}, CellRef{a.start.row, a.start.col}};
        case formula::RefArea::Area: {
            const auto [r0, r1] = ordered(a.start.row, a.end.row);
            const auto [c0, c1] = ordered(a.start.col, a.end.col);
            return RangeRef{CellRef{r0, c0}, CellRef{r1, c1}};
        }
        // Whole columns run from the first row to the last: B:D becomes columns 1 to 3 over rows 0
        // to kLastRow.
        case formula::RefArea::Cols: {
            const auto [c0, c1] = ordered(a.first, a.last);
            return RangeRef{CellRef{0, c0}, CellRef{kLastRow, c1}};
        }
        case formula::RefArea::Rows: {
            const auto [r0, r1] = ordered(a.first, a.last);
            return RangeRef{CellRef{r0, 0}, CellRef{r1, kLastCol}};
        }
    }
    return std::nullopt;
}

void outline_series(Painting& p, const model::Chart& chart) {
    const GridGeometry& g = p.layer.geometry;
    const model::Sheet& sheet = p.layer.sheet;
    for (const model::Series& series : chart.series) {
        const auto range = series_range(series.values, sheet);
        if (!range) continue;
        const ScreenRect whole = g.range_rect(sheet, *range);
        // Frozen panes can split the range, so each pane outlines its own visible piece. Clipping
        // to the pane keeps the 1.5 wide stroke from spilling into the neighbouring pane.
        for (const ScreenRect& pane : g.pane_clips(*range)) {
            const ScreenRect piece = whole.intersect(pane);
            // An empty intersection means the range does not show in this pane.
            if (!(piece.x0 < piece.x1) || !(piece.y0 < piece.y1)) continue;
            p.layer.painter.PushClipRect(rect_min(pane), rect_max(pane), true);
            p.layer.painter.AddRect(rect_min(piece), rect_max(piece), kSeriesOutline, 0, 0, 1.5f);
            p.layer.painter.PopClipRect();
        }
    }
}

void paint_chart(Painting& p, const model::Chart& chart, const ScreenRect& r) {
    ImDrawList& painter = p.layer.painter;
    // The shadow is the same rectangle moved down by 1.5, so it must be drawn before the
    // background, which then covers all but its lower edge.
    painter.AddRectFilled(ImVec2(r.x0, r.y0 + 1.5f), ImVec2(r.x1, r.y1 + 1.5f), kShadow, 2.0f);
    painter.AddRectFilled(rect_min(r), rect_max(r), p.layer.palette.white.packed());
    chart::draw_chart_in_rect(p.chart_painter, chart_rect(r), p.layer.workbook, p.layer.sheet_index,
                              chart);
    // The handles and series outlines come last so that they lie on top of the chart.
    if (!p.selected(chart.id)) return;
    p.handles(r);
    outline_series(p, chart);
}

void paint_picture(Painting& p, const model::Image& picture, const ScreenRect& r) {
    ImDrawList& painter = p.layer.painter;
    TextureHandle texture;
    // Without a toolkit context no texture is requested. That case, and a texture that has no id,
    // fall through to the grey placeholder, so the picture's place stays visible.
    if (p.layer.context) texture = picture_texture(*p.layer.context, p.layer.document, picture, r);
    if (texture && texture->id)
        painter.AddImage(texture->id, rect_min(r), rect_max(r), ImVec2(0, 0), ImVec2(1, 1),
                         IM_COL32_WHITE);
    else
        painter.AddRectFilled(rect_min(r), rect_max(r), kPlaceholder);
    if (p.selected(picture.id)) p.handles(r);
}

// Draws one unwrapped line from x, centred vertically in the box. Text too long for the box is cut
// at its edge, not shortened.
void label(ImDrawList& painter, const char* family, float size, float x, const ScreenRect& box,
           ImU32 color, std::string_view text) {
    ImFont* font = toolkit::atlas_font(family);
    // Written as a negation so that a NaN size is refused along with zero and negative ones.
    if (!font || !(size > 0)) return;
    const ImVec2 e =
        font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    // Passed to AddText as a fine clip, which cuts this text without pushing a clip rectangle on
    // the draw list.
    const ImVec4 clip(box.x0, box.y0, box.x1, box.y1);
    painter.AddText(font, size, ImVec2(x, (box.y0 + box.y1 - e.y) / 2), color, text.data(),
                    text.data() + text.size(), 0.0f, &clip);
}

void paint_slicer(Painting& p, const model::Slicer& slicer, const ScreenRect& r) {
    ImDrawList& painter = p.layer.painter;
    const float z = p.layer.geometry.zoom;
    const std::vector<std::string> items =
        engine::slicer_items(p.layer.workbook, p.layer.sheet_index, slicer.table, slicer.column);
    // No selection list means the slicer filters nothing, so every item shows as chosen. A list
    // that is present but empty shows none as chosen. Names match without regard to ASCII case.
    const auto chosen = [&](const std::string& item) {
        if (!slicer.selected) return true;
        return std::any_of(slicer.selected->begin(), slicer.selected->end(),
                           [&](const std::string& s) { return eq_ignore_ascii_case(s, item); });
    };
    const chart::SlicerLayout layout =
        chart::slicer_layout(chart_rect(r), z, items.size(), slicer.columns);
    const float radius = std::round(4 * z);
    painter.AddRectFilled(ImVec2(r.x0, r.y0 + 1.5f), ImVec2(r.x1, r.y1 + 1.5f), kShadow, radius);
    painter.AddRectFilled(rect_min(r), rect_max(r), p.themed(0xF3F3F3, 0x292929), radius);
    painter.AddRect(rect_min(r), rect_max(r), p.themed(0xE0E0E0, 0x484848), radius, 0, 1.0f);
    const ScreenRect header = ui_rect(layout.header);
    const ImU32 header_fill = p.themed(0xDFF1E6, 0x234531);
    painter.AddRectFilled(rect_min(header), rect_max(header), header_fill, radius);
    // The header fill above rounds all four corners; this strip squares the lower two. At zoom 1
    // the radius and the strip are both 4, so the strip just covers the curves.
    painter.AddRectFilled(ImVec2(header.x0, header.y1 - 4 * z), rect_max(header), header_fill);
    label(painter, "ui-bold", 12.5f * z, header.x0 + 8 * z, header, p.themed(0x0B5E31, 0x3FA86C),
          slicer.caption.empty() ? std::string_view(slicer.column)
                                 : std::string_view(slicer.caption));
    const ScreenRect button = ui_rect(layout.clear_button);
    const ImU32 icon =
        slicer.selected ? p.themed(0x107C41, 0x5CC587) : p.themed(0x616161, 0xB0B0B0);
    // The colour was packed by themed(), and the icon wants separate channels, so they are
    // unpacked again with red in the lowest byte, ImGui's default order.
    paint_icon(
        painter, rect_min(button), rect_max(button), kFilterIcon,
        theme::Color{std::uint8_t(icon), std::uint8_t(icon >> 8), std::uint8_t(icon >> 16), 0xFF},
        theme::Palette::light());
    // The layout may hold fewer boxes than there are items; the smaller count keeps both indexes
    // in range.
    const std::size_t n = std::min(items.size(), layout.items.size());
    for (std::size_t i = 0; i < n; ++i) {
        const ScreenRect box = ui_rect(layout.items[i]);
        // A box whose top left corner falls outside the slicer's frame is left out, label
        // included. Only that corner is tested.
        if (!(box.x0 >= r.x0 && box.x0 <= r.x1 && box.y0 >= r.y0 && box.y0 <= r.y1)) continue;
        const bool on = chosen(items[i]);
        painter.AddRectFilled(rect_min(box), rect_max(box),
                              on ? p.themed(0x107C41, 0x5CC587) : p.themed(0xEBEBEB, 0x424242),
                              std::round(3 * z));
        label(painter, "ui", 12 * z, box.x0 + 6 * z, box,
              on ? p.themed(0xFFFFFF, 0x0F2A1A) : p.themed(0x616161, 0xB0B0B0), items[i]);
    }
    if (p.selected(slicer.id)) p.handles(r);
}

}  // namespace

// The ranges come back in paint order, one per object drawn; an object outside the clip leaves no
// entry.
std::vector<ObjectPaintRange> paint_objects(const ObjectLayer& layer) {
    std::vector<ObjectPaintRange> ranges;
    if (layer.workbook.show_objects == model::ShowObjects::None) return ranges;
    ImDrawList& painter = layer.painter;
    // Uses whatever clip is current on the draw list, so the caller must have set the wanted area
    // before calling.
    const ScreenRect clip = rect_of(painter.GetClipRectMin(), painter.GetClipRectMax());
    Painting p{layer, clip, DrawListChartPainter(painter)};
    // The placement keeps a pointer to these positions, so they have to stay alive until the last
    // object is placed.
    const AxisPositions positions(layer.geometry);
    const chart::GridGeometry placement = chart_geometry(layer.geometry, positions);
    const model::Sheet& sheet = layer.sheet;

    // One loop serves all four kinds. The vertex count is read before and after painting, so an
    // object's range also includes its handles and, for a chart, the series outlines.
    const auto each = [&](const auto& objects, const auto& paint) {
        for (const auto& object : objects) {
            const ScreenRect r = ui_rect(chart::anchor_screen_rect(placement, object.anchor));
            if (!overlaps(r, clip)) continue;
            const int first = painter.VtxBuffer.Size;
            paint(object, r);
            ranges.push_back(ObjectPaintRange{first, painter.VtxBuffer.Size, r});
        }
    };
    // Handles are drawn here for text boxes only; other selected shapes get none from this
    // function. The last argument tells the painter that this shape's text is open in the editor.
    each(*sheet.shapes, [&](const model::Shape& shape, const ScreenRect& r) {
        paint_shape(ShapePaint{painter, shape, *layer.workbook.theme, r, layer.geometry.zoom,
                               layer.text_in_editor && *layer.text_in_editor == shape.id});
        if (shape.kind == model::ShapeKind::TextBox && p.selected(shape.id)) p.handles(r);
    });
    each(*sheet.images,
         [&](const model::Image& picture, const ScreenRect& r) { paint_picture(p, picture, r); });
    each(*sheet.charts,
         [&](const model::Chart& chart, const ScreenRect& r) { paint_chart(p, chart, r); });
    each(*sheet.slicers,
         [&](const model::Slicer& slicer, const ScreenRect& r) { paint_slicer(p, slicer, r); });
    return ranges;
}

std::vector<ObjectPaintRange> paint_grid_objects(const GridContext& grid, toolkit::Context& context,
                                                 ImDrawList& painter, const GridGeometry& geometry,
                                                 const model::Workbook& workbook,
                                                 const model::Sheet& sheet, std::size_t sheet_index,
                                                 std::uint64_t document,
                                                 const theme::Palette& palette) {
    // Hidden objects must not stay selected, so the selection is cleared before returning.
    // paint_objects tests the same setting for callers that reach it directly.
    if (workbook.show_objects == model::ShowObjects::None) {
        grid.services.clear_object_selection();
        return {};
    }
    ObjectLayer layer{painter,  geometry, workbook, sheet,        sheet_index,
                      document, palette,  &context, std::nullopt, std::nullopt};
    layer.selected = grid.window.selected_object;
    // The document and sheet must match as well as the shape id, or an edit open on another sheet
    // could mark a shape here that happens to have the same id.
    if (grid.window.text_box_edit && grid.window.text_box_edit->document == document &&
        grid.window.text_box_edit->sheet == sheet_index)
        layer.text_in_editor = grid.window.text_box_edit->shape_id;
    return paint_objects(layer);
}

}  // namespace calvix::ui::grid
