// engine/files/chart_svg.cpp — charts as SVG elements.
#include "engine/files/chart_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

#include "chart/canvas.h"
#include "chart/render/render_chart.h"
#include "chart/resolved_chart.h"
#include "engine/files/cell_css.h"
#include "engine/files/plain_number.h"
#include "pdf/font_metrics.h"

namespace calvix::engine {

namespace {

// The largest sweep drawn: just under a full turn, so that the arc's end
// point differs from its start and the arc is drawn at all.
constexpr double kMaxSweep = 6.2821856;
constexpr double kHalfTurn = 3.1415927;
constexpr double kDegreesPerRadian = 57.29578;

// render_chart lays the chart out with these widths, so they have to match the font family
// svg_of_primitives names first; with another face, labels would take more or less room than was
// kept for them.
class HelveticaMeasure final : public chart::TextMeasure {
  public:
    float measure(std::string_view text, float size, bool bold) const override {
        return pdf::pdf_text_width(text, size, bold);
    }
};

void append_hex_color(std::string& out, chart::Rgba c) {
    // Exactly "#", six digits and the closing zero. Alpha isn't part of this text; append_opacity
    // writes it separately.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r(), c.g(), c.b());
    out += buf;
}

// The opacity attribute of a colour that is not opaque: alpha ÷ 255 with two
// decimals.
void append_opacity(std::string& out, std::string_view kind, chart::Rgba c) {
    // Opaque colours, the default in SVG, get no attribute. An alpha of 128 gives 0.50.
    if (c.a() == 255) return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", c.a() / 255.0);
    out += ' ';
    out += kind;
    out += "-opacity=\"";
    out += buf;
    out += '"';
}

// svg_number's text, written straight into `out`.
void append_number(std::string& out, double x) {
    // printf would write "nan" or "inf" here, which SVG doesn't accept as a number.
    if (!std::isfinite(x)) {
        out += '0';
        return;
    }
    char buf[48];
    const int n = std::snprintf(buf, sizeof buf, "%.2f", x);
    // snprintf returns the length the full text would have had, which for a huge value is more
    // than buf holds; the clamp keeps the view inside the buffer.
    std::string_view text(buf, static_cast<std::size_t>(std::clamp(n, 0, int{sizeof buf} - 1)));
    while (text.ends_with('0')) text.remove_suffix(1);
    // The point goes only after the zeros, and it is what stops them from being stripped too far:
    // "100.00" becomes "100." and then "100", not "1". "12.50" stops at "12.5".
    if (text.ends_with('.')) text.remove_suffix(1);
    out += text;
}

// An attribute holding a number: name="x".
void append_attr(std::string& out, std::string_view name, double x) {
    out += name;
    out += "=\"";
    append_number(out, x);
    out += '"';
}

// The point at angle a (clockwise from 12 o'clock) and radius r about the
// centre.
void append_polar(std::string& out, double cx, double cy, double a, double r) {
    // SVG's y axis points down, so the cosine is subtracted: angle 0 gives (cx, cy - r), the top,
    // and a quarter turn gives (cx + r, cy), the right.
    append_number(out, cx + r * std::sin(a));
    out += ' ';
    append_number(out, cy - r * std::cos(a));
}

void append_wedge_path(std::string& out, const chart::WedgePrim& w) {
    const double cx = w.center_x, cy = w.center_y, radius = w.radius, inner = w.inner_radius;
    const double start = w.start_angle;
    // A full circle from 0 to 6.2831853 is cut to 6.2821856, leaving a gap too small to see. A
    // negative sweep is kept and drawn anticlockwise.
    const double sweep =
        std::clamp(static_cast<double>(w.end_angle) - start, -kMaxSweep, kMaxSweep);
    // SVG joins two points by the shorter or the longer arc, and this flag picks which: a sweep of
    // 1.57 gives '0', one of 4.71 gives '1'. Both arcs of a ring span the same angle, so they
    // share it.
    const char large = std::abs(sweep) > kHalfTurn ? '1' : '0';
    const bool turn = sweep >= 0;
    // Draws from the path's current point to angle `to`, so the point before it must already lie
    // on the circle of radius r.
    const auto arc_to = [&](double r, bool clockwise, double to) {
        out += " A";
        append_number(out, r);
        out += ' ';
        append_number(out, r);
        out += " 0 ";
        out += large;
        out += ' ';
        out += clockwise ? '1' : '0';
        out += ' ';
        append_polar(out, cx, cy, to, r);
    };
    out += "<path d=\"M";
    append_polar(out, cx, cy, start, radius);
    arc_to(radius, turn, start + sweep);
    out += " L";
    // A ring segment steps in to the inner circle at the end angle and runs back to the start
    // angle, hence the reversed direction. Without an inner radius the outline goes to the centre
    // instead, which makes a pie slice.
    if (inner > 0) {
        append_polar(out, cx, cy, start + sweep, inner);
        arc_to(inner, !turn, start);
    } else {
        append_number(out, cx);
        out += ' ';
        append_number(out, cy);
    }
    // Closes the path data but leaves the tag open; append_primitive adds the paint and the "/>".
    out += " Z\"";
}

void append_text(std::string& out, const chart::TextPrim& t) {
    // SVG places text by its baseline, so y is moved by a share of the font size. For y = 20 and
    // size 10, Middle gives 23.5, Bottom 17.9, and any other alignment 27.8.
    double shift = 0.78;
    if (t.v_align == chart::TextBaseline::Middle) shift = 0.35;
    if (t.v_align == chart::TextBaseline::Bottom) shift = -0.21;
    out += "<text ";
    append_attr(out, "x", t.x);
    out += ' ';
    append_attr(out, "y", static_cast<double>(t.y) + shift * t.size);
    out += ' ';
    append_attr(out, "font-size", t.size);
    out += " text-anchor=\"";
    out += t.h_align == chart::TextAnchor::Middle ? "middle"
           : t.h_align == chart::TextAnchor::End  ? "end"
                                                  : "start";
    out += '"';
    if (t.bold) out += " font-weight=\"bold\"";
    // The angle is in radians and SVG wants degrees. The turn is about the anchor point itself,
    // with y before the baseline shift, so the shift turns along with the text. An angle that
    // isn't finite leaves the text level.
    if (std::isfinite(t.angle) && t.angle != 0) {
        out += " transform=\"rotate(";
        append_number(out, t.angle * kDegreesPerRadian);
        out += ' ';
        append_number(out, t.x);
        out += ' ';
        append_number(out, t.y);
        out += ")\"";
    }
    out += " fill=\"";
    append_hex_color(out, t.color);
    out += '"';
    append_opacity(out, "fill", t.color);
    out += '>';
    // Without escaping, a label such as "A<B" would be read as the start of a tag.
    append_escaped_html(out, t.text);
    out += "</text>";
}

void append_primitive(std::string& out, const chart::ChartPrimitive& primitive) {
    std::visit(
        [&out](const auto& p) {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, chart::RectPrim>) {
                out += "<rect ";
                append_attr(out, "x", p.x);
                out += ' ';
                append_attr(out, "y", p.y);
                out += ' ';
                append_attr(out, "width", p.width);
                out += ' ';
                append_attr(out, "height", p.height);
                if (p.corner_radius > 0) {
                    out += ' ';
                    append_attr(out, "rx", p.corner_radius);
                }
                // svg_paint's text begins with a space, so none is added before it here or in the
                // branches below.
                out += svg_paint(p.fill, p.stroke);
                out += "/>";
            } else if constexpr (std::is_same_v<P, chart::PolylinePrim>) {
                out += "<polyline points=\"";
                out += svg_points(p.points);
                out += '"';
                // The missing fill matters: it makes svg_paint write fill="none", without which
                // SVG would fill the area under the line in black.
                out += svg_paint(std::nullopt, chart::ChartStroke{p.color, p.width});
                if (p.dashed) out += " stroke-dasharray=\"3 2\"";
                out += "/>";
            } else if constexpr (std::is_same_v<P, chart::PolygonPrim>) {
                out += "<polygon points=\"";
                out += svg_points(p.points);
                out += '"';
                out += svg_paint(p.fill, p.stroke);
                out += "/>";
            } else if constexpr (std::is_same_v<P, chart::WedgePrim>) {
                append_wedge_path(out, p);
                out += svg_paint(p.fill, p.stroke);
                out += "/>";
            } else if constexpr (std::is_same_v<P, chart::CirclePrim>) {
                out += "<circle ";
                append_attr(out, "cx", p.center_x);
                out += ' ';
                append_attr(out, "cy", p.center_y);
                out += ' ';
                append_attr(out, "r", p.radius);
                out += svg_paint(p.fill, p.stroke);
                out += "/>";
            } else {
                // Takes whatever kind the branches above don't name, which has to be text: a new
                // kind of primitive needs its own branch before this one.
                append_text(out, p);
            }
        },
        primitive);
}

}  // namespace

std::string svg_number(double x) {
    std::string text;
    append_number(text, x);
    return text;
}

std::string svg_paint(const std::optional<chart::Rgba>& fill,
                      const std::optional<chart::ChartStroke>& stroke) {
    std::string out;
    if (fill) {
        out += " fill=\"";
        append_hex_color(out, *fill);
        out += '"';
        append_opacity(out, "fill", *fill);
    } else {
        // Must be spelled out, as SVG fills shapes in black by default. A missing stroke needs no
        // such text, because the default there is none.
        out += " fill=\"none\"";
    }
    if (stroke) {
        out += " stroke=\"";
        append_hex_color(out, stroke->color);
        out += "\" stroke-width=\"";
        append_number(out, stroke->width);
        out += '"';
        append_opacity(out, "stroke", stroke->color);
    }
    return out;
}

std::string svg_points(std::span<const chart::ChartPoint> points) {
    std::string out;
    for (const chart::ChartPoint& p : points) {
        // Serves as the test for the first point, since every point adds at least "0,0".
        if (!out.empty()) out += ' ';
        append_number(out, p.first);
        out += ',';
        append_number(out, p.second);
    }
    return out;
}

std::string svg_of_primitives(std::span<const chart::ChartPrimitive> primitives, float width,
                              float height, std::string_view box_style) {
    // The viewBox repeats the width and height, so one unit of the primitives' coordinates is one
    // pixel.
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    append_plain_number(out, width);
    out += "\" height=\"";
    append_plain_number(out, height);
    out += "\" viewBox=\"0 0 ";
    append_plain_number(out, width);
    out += ' ';
    append_plain_number(out, height);
    out += "\" font-family=\"Helvetica,Arial,sans-serif\" style=\"";
    // Goes into the attribute as it stands, so it must not hold a double quote.
    out += box_style;
    out += "\">";
    // Elements are painted in the order of the list, so a later primitive covers an earlier one.
    for (const chart::ChartPrimitive& primitive : primitives) append_primitive(out, primitive);
    out += "</svg>";
    return out;
}

std::optional<std::string> chart_svg(const model::Workbook& workbook, std::size_t sheet,
                                     const model::Chart& chart, std::string_view box_style) {
    // A longer side is cut to the limit, each on its own, and the chart is laid out anew at that
    // size rather than scaled down; its proportions may change.
    const float width = std::min(chart.anchor.width, kChartSvgMaxSide);
    const float height = std::min(chart.anchor.height, kChartSvgMaxSide);
    // Written as a negated comparison so that a NaN side, which fails every comparison, also gives
    // no chart.
    if (!(width >= 1) || !(height >= 1)) return std::nullopt;
    const chart::ResolvedChart resolved = chart::resolve_chart_data(workbook, sheet, chart);
    const std::vector<chart::ChartPrimitive> primitives =
        chart::render_chart(chart, resolved, width, height, HelveticaMeasure());
    return svg_of_primitives(primitives, width, height, box_style);
}

}  // namespace calvix::engine
