// ui/grid/shape_paint.cpp — painting one shape.
#include "ui/grid/shape_paint.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/name_compare.h"
#include "engine/helpers/text_pieces.h"
#include "model/styles/theme.h"
#include "ui/theme/font_setup.h"
#include "ui/toolkit/atlas_font.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui::grid {

namespace {

using model::ShapeKind;

// Paints one shape into its screen rectangle. paint_shape resolves the fill and line colours
// through the theme, draws the body for the shape's kind and then lets paint_text lay the wrapped
// text over it. Icons and ink return before that step, because their text holds an icon name or
// stroke points instead of words. Colours travel as packed ImU32 values with alpha in the top
// byte, and an empty optional means that part is not drawn.
constexpr ImU32 kAutoLine = IM_COL32(0x60, 0x60, 0x60, 0xFF);
constexpr int kEllipsePoints = 64;
// An ink stroke wider than this on screen is drawn as a highlighter.
constexpr float kHighlighterWidth = 8.0f;
constexpr float kHighlighterStrength = 0.45f;

ImU32 with_strength(ImU32 c, float strength) noexcept {
    // The strength must lie within 0 … 1 so the result still fits the alpha byte: 0xFF at 0.45 is
    // 114.75 and rounds to 115.
    const auto a = static_cast<std::uint32_t>(std::lround(float(c >> 24) * strength));
    return (c & 0x00FFFFFFu) | a << 24;
}

// The points must form a convex polygon, as AddConvexPolyFilled requires. The fill goes first so
// that the outline stays visible on top of it.
void paint_outlined_polygon(ImDrawList& painter, const std::vector<ImVec2>& points,
                            std::optional<ImU32> fill, std::optional<ImU32> line) {
    const int n = static_cast<int>(points.size());
    if (fill) painter.AddConvexPolyFilled(points.data(), n, *fill);
    if (line) painter.AddPolyline(points.data(), n, *line, ImDrawFlags_Closed, 1.0f);
}

void paint_arrow_head(ImDrawList& painter, ImVec2 from, ImVec2 tip, float back, float half,
                      ImU32 color) {
    const float dx = tip.x - from.x, dy = tip.y - from.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A zero length has no direction and would divide by zero below.
    if (!(len > 0)) return;
    const float ux = dx / len, uy = dy / len;
    const ImVec2 base(tip.x - ux * back, tip.y - uy * back);
    // The two rear corners lie at right angles to the shaft: from (0, 0) to (20, 0) with back 10
    // and half 5, the base is (10, 0) and the corners are (10, 5) and (10, -5).
    painter.AddTriangleFilled(tip, ImVec2(base.x - uy * half, base.y + ux * half),
                              ImVec2(base.x + uy * half, base.y - ux * half), color);
}

void paint_ink(const ShapePaint& p, std::optional<ImU32> line) {
    if (!line) return;
    const std::vector<std::pair<float, float>> points =
        engine::parse_ink_points(p.shape.text.view());
    if (points.size() < 2) return;
    float pen = 2.0f;
    // An ink shape's fill is not a colour here: the red byte of an Rgb value carries the pen
    // width, so 0x0C0000 means 12, and a zero byte becomes 1.
    if (p.shape.fill.kind() == model::Color::Kind::Rgb)
        pen = std::max<float>(1.0f, static_cast<float>((p.shape.fill.rgb_value() >> 16) & 0xFF));
    const float width = pen * p.zoom;
    // The test uses the zoomed width, so the same stroke can change its look with the zoom: a pen
    // of 10 is translucent at zoom 1 and solid at 0.5, where it is 5 wide.
    const ImU32 color =
        width > kHighlighterWidth ? with_strength(*line, kHighlighterStrength) : *line;
    std::vector<ImVec2> at;
    at.reserve(points.size());
    // Ink points are relative to the rectangle's top-left corner and unzoomed.
    for (const auto& [x, y] : points)
        at.emplace_back(p.rect.x0 + x * p.zoom, p.rect.y0 + y * p.zoom);
    p.painter.AddPolyline(at.data(), static_cast<int>(at.size()), color, ImDrawFlags_None, width);
}

// The bytes of the UTF-8 character that starts with `lead` (at most `left`).
std::size_t utf8_length(char lead, std::ptrdiff_t left) noexcept {
    const auto b = static_cast<unsigned char>(lead);
    // A stray continuation byte (0x80 … 0xBF) counts as one byte. Together with the limits below,
    // the result is at least 1, which the wrapping loop relies on to advance.
    const std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return std::min<std::size_t>(n, static_cast<std::size_t>(std::max<std::ptrdiff_t>(left, 1)));
}

// The pointers refer into the shape's own text, so a line is valid only while that text stays
// unchanged.
struct TextLine {
    const char* begin;
    const char* end;
    float width;
};

void paint_text(const ShapePaint& p) {
    const model::Shape& s = p.shape;
    if (s.text.empty() || p.text_in_editor) return;
    const model::ShapeFormat format = s.format.value_or(model::ShapeFormat{});
    const bool box = s.kind == ShapeKind::TextBox;
    ImU32 color = box ? IM_COL32(0, 0, 0, 0xFF) : IM_COL32(0xFF, 0xFF, 0xFF, 0xFF);
    if (format.text_color)
        if (const auto c = shape_color(*format.text_color, p.theme)) color = *c;
    ImFont* font = toolkit::atlas_font(
        theme::cell_font_family(format.font.value_or(""), format.bold, format.italic));
    if (!font) return;
    // Points become pixels at 96/72 and are limited before zooming: 12 pt is 16, drawn at 12.8 for
    // zoom 0.8.
    const float size =
        std::clamp(format.font_size ? *format.font_size * 96.0f / 72.0f : 14.0f, 1.0f, 2000.0f) *
        p.zoom;
    const ScreenRect& r = p.rect;
    // Leaves 4 points free on each side; the floor keeps the wrap width positive in a very narrow
    // shape.
    const float wrap = std::max(1.0f, r.width() - 8);
    const float scale = size / font->FontSize;

    // Lines as the toolkit wraps them at word boundaries, paragraph by
    // paragraph.
    std::vector<TextLine> lines;
    const std::string_view text = s.text.view();
    const auto measure = [&](const char* b, const char* e) {
        return font->CalcTextSizeA(size, FLT_MAX, 0.0f, b, e).x;
    };
    // The comparison includes the end so that a final newline still yields an empty last line:
    // "a\n" gives two lines.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos) stop = text.size();
        const char* at = text.data() + start;
        const char* paragraph_end = text.data() + stop;
        if (at == paragraph_end) lines.push_back({at, at, 0});
        while (at < paragraph_end) {
            const char* cut = font->CalcWordWrapPositionA(scale, at, paragraph_end, wrap);
            // When not even one character fits, the wrap position may not move. Taking a whole
            // UTF-8 character avoids an endless loop and a split sequence.
            if (cut <= at) cut = at + utf8_length(*at, paragraph_end - at);
            lines.push_back({at, cut, measure(at, cut)});
            // Spaces at the wrap point are dropped so the next line does not begin with them;
            // spaces that open a paragraph stay.
            at = cut;
            while (at < paragraph_end && *at == ' ') ++at;
        }
        start = stop + 1;
    }
    const float line_height = size;
    const float block = line_height * static_cast<float>(lines.size());

    const model::ShapeTextAlign align =
        format.align.value_or(box ? model::ShapeTextAlign::Left : model::ShapeTextAlign::Center);
    const model::ShapeTextAnchor anchor =
        format.anchor.value_or(box ? model::ShapeTextAnchor::Top : model::ShapeTextAnchor::Middle);
    float y = r.y0 + 4;
    // Three lines of 16 in a rectangle from 0 to 100 start at (100 - 48) / 2 = 26. A block taller
    // than the rectangle starts above it.
    if (anchor == model::ShapeTextAnchor::Middle) y = (r.y0 + r.y1 - block) / 2;
    if (anchor == model::ShapeTextAnchor::Bottom) y = r.y1 - 4 - block;

    std::optional<std::pair<ImU32, float>> outline;
    if (format.text_outline)
        if (const auto c = shape_color(format.text_outline->first, p.theme))
            outline = std::pair{
                *c, std::clamp(format.text_outline->second * 96.0f / 72.0f * p.zoom * 0.5f, 0.5f,
                               20.0f)};
    for (const TextLine& line : lines) {
        float x = r.x0 + 4;
        if (align == model::ShapeTextAlign::Center) x = (r.x0 + r.x1 - line.width) / 2;
        if (align == model::ShapeTextAlign::Right) x = r.x1 - 4 - line.width;
        if (outline) {
            static constexpr int kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                  {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
            const float d = outline->second;
            // The outline is made of eight shifted copies of the line, drawn first so that the
            // letters cover their middle.
            for (const auto& o : kAround)
                p.painter.AddText(font, size, ImVec2(x + o[0] * d, y + o[1] * d), outline->first,
                                  line.begin, line.end);
        }
        p.painter.AddText(font, size, ImVec2(x, y), color, line.begin, line.end);
        y += line_height;
    }
}

}  // namespace

std::optional<ImU32> shape_color(const model::Color& color, const model::Theme& theme) noexcept {
    const auto rgb = color.to_rgb(theme);
    if (!rgb) return std::nullopt;
    // The result is always opaque; translucency is added only by with_strength.
    return IM_COL32(rgb->r, rgb->g, rgb->b, 0xFF);
}

std::optional<std::uint8_t> shape_icon_code(std::string_view name) noexcept {
    for (const NamedIcon& icon : named_icons())
        if (eq_ignore_ascii_case(icon.name, name)) return static_cast<std::uint8_t>(icon.icon);
    return std::nullopt;
}

void paint_shape(const ShapePaint& p) {
    const model::Shape& s = p.shape;
    const ScreenRect& r = p.rect;
    ImDrawList& painter = p.painter;
    const bool no_line = s.format && s.format->no_line;
    const std::optional<ImU32> fill = shape_color(s.fill, p.theme);
    std::optional<ImU32> line;
    // Auto means grey for a line but no fill at all for a body, because shape_color returns none
    // for it. With no_line set, even an explicit line colour is ignored.
    if (!no_line) line = s.line.is_auto() ? kAutoLine : shape_color(s.line, p.theme);

    switch (s.kind) {
        case ShapeKind::Rectangle:
        case ShapeKind::TextBox:
        case ShapeKind::RoundedRectangle: {
            const float radius = s.kind == ShapeKind::RoundedRectangle
                                     ? std::clamp(std::round(10 * p.zoom), 0.0f, 255.0f)
                                     : 0.0f;
            if (fill) painter.AddRectFilled(rect_min(r), rect_max(r), *fill, radius);
            if (line) painter.AddRect(rect_min(r), rect_max(r), *line, radius, 0, 1.0f);
            break;
        }
        case ShapeKind::Ellipse: {
            std::vector<ImVec2> points;
            points.reserve(kEllipsePoints);
            const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
            // The angle stops one step short of the full turn, so the first point is not repeated;
            // the closed outline joins the ends.
            for (int i = 0; i < kEllipsePoints; ++i) {
                const float a =
                    2 * std::numbers::pi_v<float> * static_cast<float>(i) / kEllipsePoints;
                points.emplace_back(cx + std::cos(a) * r.width() / 2,
                                    cy + std::sin(a) * r.height() / 2);
            }
            paint_outlined_polygon(painter, points, fill, line);
            break;
        }
        case ShapeKind::Triangle:
            paint_outlined_polygon(
                painter, {ImVec2((r.x0 + r.x1) / 2, r.y0), ImVec2(r.x1, r.y1), ImVec2(r.x0, r.y1)},
                fill, line);
            break;
        case ShapeKind::Line:
        case ShapeKind::Arrow:
            // This leaves only the switch, so the shape's text is still painted without its line.
            if (!line) break;
            // The stroke width and the arrow head are in screen points and do not grow with the
            // zoom.
            painter.AddLine(rect_min(r), rect_max(r), *line, 2.0f);
            if (s.kind == ShapeKind::Arrow)
                paint_arrow_head(painter, rect_min(r), rect_max(r), 10, 5, *line);
            break;
        case ShapeKind::Icon:
            if (const auto code = shape_icon_code(s.text.view())) {
                const ImU32 c = fill.value_or(IM_COL32(0, 0, 0, 0xFF));
                // The packed colour holds red in its lowest byte, then green and blue, so it is
                // taken apart in that order.
                paint_icon(painter, rect_min(r), rect_max(r), *code,
                           theme::Color{std::uint8_t(c), std::uint8_t(c >> 8),
                                        std::uint8_t(c >> 16), 0xFF},
                           theme::Palette::light());
            }
            return;
        case ShapeKind::Ink:
            paint_ink(p, line);
            return;
    }
    paint_text(p);
}

}  // namespace calvix::ui::grid
