// ui/grid/chart_paint.cpp — the chart painter on the toolkit's draw list.
#include "ui/grid/chart_paint.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "ui/toolkit/atlas_font.h"

namespace calvix::ui::grid {

namespace {

// Each drawing call here turns chart-side points and premultiplied colours into ImGui's types and
// appends the result to the draw list the painter holds by reference, so shapes stack in call
// order. Text is measured and drawn through the same font lookup, which keeps a measured extent in
// step with what is later painted. Clip rectangles live on the list's own stack, so a push has to
// be matched by a pop before other drawing goes on.
ImFont* font_for(bool bold) {
    return toolkit::atlas_font(bold ? "ui-bold" : "ui");
}

std::vector<ImVec2> points_of(std::span<const chart::ChartPoint> points) {
    std::vector<ImVec2> out;
    out.reserve(points.size());
    for (const chart::ChartPoint& p : points) out.emplace_back(p.first, p.second);
    return out;
}

}  // namespace

// Undoes premultiplication by dividing each channel by alpha, rounding to nearest: a channel of 64
// at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 returns early because it would divide by
// zero. The cap at 255 matters when a channel exceeds its alpha, since a larger value would spill
// into the next channel's byte once shifted.
ImU32 packed_color(chart::PaintColor c) noexcept {
    if (c.a == 0) return 0;
    const auto straight = [a = c.a](std::uint8_t v) {
        return static_cast<std::uint32_t>(std::min(255, (v * 255 + a / 2) / a));
    };
    return straight(c.r) | straight(c.g) << 8 | straight(c.b) << 16 |
           static_cast<std::uint32_t>(c.a) << 24;
}

void DrawListChartPainter::fill_rect(const chart::ScreenRect& r, float radius,
                                     chart::PaintColor color) {
    list_.AddRectFilled(ImVec2(r.left, r.top), ImVec2(r.right, r.bottom), packed_color(color),
                        radius);
}

void DrawListChartPainter::stroke_rect(const chart::ScreenRect& r, float radius,
                                       chart::PaintColor color, float width) {
    list_.AddRect(ImVec2(r.left, r.top), ImVec2(r.right, r.bottom), packed_color(color), radius, 0,
                  width);
}

void DrawListChartPainter::stroke_path(std::span<const chart::ChartPoint> points, bool closed,
                                       chart::PaintColor color, float width) {
    // A single point has no segment to stroke. With closed set, ImGui also joins the last point
    // back to the first.
    if (points.size() < 2) return;
    const std::vector<ImVec2> p = points_of(points);
    list_.AddPolyline(p.data(), static_cast<int>(p.size()), packed_color(color),
                      closed ? ImDrawFlags_Closed : ImDrawFlags_None, width);
}

void DrawListChartPainter::fill_convex(std::span<const chart::ChartPoint> points,
                                       chart::PaintColor color) {
    // The outline must be convex: ImGui fills it as a fan of triangles from one corner, which
    // would cover area outside a concave shape.
    if (points.size() < 3) return;
    const std::vector<ImVec2> p = points_of(points);
    list_.AddConvexPolyFilled(p.data(), static_cast<int>(p.size()), packed_color(color));
}

void DrawListChartPainter::fill_mesh(std::span<const chart::MeshVertex> vertices,
                                     std::span<const std::uint32_t> triangles) {
    // Drops an incomplete triangle at the end: 8 indices are read as 6.
    const std::size_t n = triangles.size() / 3 * 3;
    for (std::size_t i = 0; i < n; i += 3) {
        const std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // A triangle naming a vertex that does not exist is skipped alone; the others are still
        // drawn.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // One triangle at a time keeps the toolkit's 16-bit indices in range
        // whatever the mesh's size.
        list_.PrimReserve(3, 3);
        // The white texel makes the font texture neutral, so the vertex colours show unchanged and
        // blend across the triangle.
        const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
        for (const std::uint32_t k : {a, b, c}) {
            // The index goes first because writing the vertex advances the list's current index;
            // the other way round it would point one vertex too far.
            list_.PrimWriteIdx(static_cast<ImDrawIdx>(list_._VtxCurrentIdx));
            list_.PrimWriteVtx(ImVec2(vertices[k].x, vertices[k].y), uv,
                               packed_color(vertices[k].color));
        }
    }
}

void DrawListChartPainter::fill_circle(float x, float y, float radius, chart::PaintColor color) {
    list_.AddCircleFilled(ImVec2(x, y), radius, packed_color(color));
}

void DrawListChartPainter::stroke_circle(float x, float y, float radius, chart::PaintColor color,
                                         float width) {
    // Zero segments lets ImGui choose the count from the radius.
    list_.AddCircle(ImVec2(x, y), radius, packed_color(color), 0, width);
}

chart::TextExtent DrawListChartPainter::text_extent(std::string_view text, float size,
                                                    bool bold) const {
    ImFont* font = font_for(bold);
    // Written as a negation so that a NaN size is refused along with zero and negative ones.
    if (!font || !(size > 0)) return {};
    const ImVec2 e =
        font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    return {e.x, e.y};
}

void DrawListChartPainter::draw_text(std::string_view text, float x, float y, float size, bool bold,
                                     chart::PaintColor color, float angle) {
    ImFont* font = font_for(bold);
    if (!font || !(size > 0) || text.empty()) return;
    // Vertices from this count on belong to the text about to be added; the turn below must leave
    // earlier shapes alone.
    const int first = list_.VtxBuffer.Size;
    list_.AddText(font, size, ImVec2(x, y), packed_color(color), text.data(),
                  text.data() + text.size());
    if (angle == 0 || !std::isfinite(angle)) return;
    // Turn the glyphs' corners about the text's top-left corner.
    const float c = std::cos(angle), s = std::sin(angle);
    // The y axis points down, so a positive angle turns clockwise: at a quarter turn, a corner 10
    // to the right of the origin lands 10 below it.
    for (int i = first; i < list_.VtxBuffer.Size; ++i) {
        ImVec2& p = list_.VtxBuffer[i].pos;
        const float dx = p.x - x, dy = p.y - y;
        p = ImVec2(x + dx * c - dy * s, y + dx * s + dy * c);
    }
}

void DrawListChartPainter::push_clip(const chart::ScreenRect& r) {
    // An inverted rectangle collapses to an empty one, and the final true intersects it with the
    // clip already in force, so a nested clip cannot widen its parent.
    list_.PushClipRect(ImVec2(r.left, r.top),
                       ImVec2(std::max(r.left, r.right), std::max(r.top, r.bottom)), true);
}

void DrawListChartPainter::pop_clip() {
    list_.PopClipRect();
}

}  // namespace calvix::ui::grid
