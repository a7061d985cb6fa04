// formats/xlsx/drawing/drawing_elements.cpp — fill colours, plot kinds and trendlines.
#include "formats/xlsx/drawing/drawing_elements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/unicode.h"

namespace calvix::xlsx {

namespace {

using model::ChartKind;

// The bg and tx names share the slots of the lt and dk names by a fixed pairing, bg1 with lt1 and
// tx1 with dk1; no colour map is consulted.
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 16> kSchemeSlots = {{
    {"bg1", 0},
    {"lt1", 0},
    {"tx1", 1},
    {"dk1", 1},
    {"bg2", 2},
    {"lt2", 2},
    {"tx2", 3},
    {"dk2", 3},
    {"accent1", 4},
    {"accent2", 5},
    {"accent3", 6},
    {"accent4", 7},
    {"accent5", 8},
    {"accent6", 9},
    {"hlink", 10},
    {"folHlink", 11},
}};

constexpr std::array<std::pair<std::string_view, model::LineDash>, 11> kDashes = {{
    {"solid", model::LineDash::Solid},
    {"dot", model::LineDash::Dot},
    {"dash", model::LineDash::Dash},
    {"lgDash", model::LineDash::LgDash},
    {"dashDot", model::LineDash::DashDot},
    {"lgDashDot", model::LineDash::LgDashDot},
    {"lgDashDotDot", model::LineDash::LgDashDotDot},
    {"sysDash", model::LineDash::SysDash},
    {"sysDot", model::LineDash::SysDot},
    {"sysDashDot", model::LineDash::SysDashDot},
    {"sysDashDotDot", model::LineDash::SysDashDotDot},
}};

// A missing child and a child without `val` both give none, so callers can compare the result with
// a string directly and get false in either case.
std::optional<std::string_view> child_val(const XmlElement& element, std::string_view name) {
    const XmlElement* child = element.child(name);
    if (!child) return std::nullopt;
    return child->attr("val");
}

// An unsigned integer with an optional leading '+', of at most `max`.
std::optional<std::uint64_t> unsigned_val(const XmlElement& element, std::string_view name,
                                          std::uint64_t max) {
    auto text = child_val(element, name);
    if (!text) return std::nullopt;
    std::string_view v = trim_white_space(*text);
    if (!v.empty() && v[0] == '+') v.remove_prefix(1);
    return parse_decimal_digits(v, max);
}

// One kind has to stand for the whole plot: a single series that does not hide its symbol is
// enough for the plot's own marker setting to decide.
ChartKind line_kind(const XmlElement& plot) {
    bool markers = true;
    if (const XmlElement* marker = plot.child("marker")) {
        // Markers are on unless the plot's `marker` carries a `val` other than "true" or "1"; a
        // missing element or attribute leaves them on.
        if (const auto val = marker->attr("val")) markers = *val == "true" || *val == "1";
    }
    bool any_series = false;
    for (const XmlElement& ser : plot.children) {
        if (ser.name != "ser") continue;
        any_series = true;
        const XmlElement* symbol = ser.child_at_path({"marker", "symbol"});
        // Only an explicit "none" hides the symbol; a series that says nothing about its marker
        // counts as showing it.
        const bool hidden = symbol && symbol->attr("val") == "none";
        if (!hidden) return markers ? ChartKind::LineMarkers : ChartKind::Line;
    }
    // Reaching here with a series means that every one hides its symbol, so the plot's setting no
    // longer matters. Without series, that setting is all there is to go by.
    if (any_series) return ChartKind::Line;
    return markers ? ChartKind::LineMarkers : ChartKind::Line;
}

ChartKind scatter_kind(const XmlElement& plot) {
    // This style settles the kind alone, whatever the lines of the series say.
    if (child_val(plot, "scatterStyle") == "marker") return ChartKind::Scatter;
    bool any_series = false;
    for (const XmlElement& ser : plot.children) {
        if (ser.name != "ser") continue;
        any_series = true;
        const XmlElement* ln = ser.child_at_path({"spPr", "ln"});
        // A series without line properties counts as drawn with a line, so one such series makes
        // the whole plot ScatterLines; Scatter needs `noFill` on every series.
        if (!ln || !ln->child("noFill")) return ChartKind::ScatterLines;
    }
    return any_series ? ChartKind::Scatter : ChartKind::ScatterLines;
}

}  // namespace

std::optional<model::Color> read_drawing_color(const XmlElement& fill) {
    if (const XmlElement* srgb = fill.child("srgbClr")) {
        if (const auto val = srgb->attr("val")) {
            const auto rgb = model::parse_rgb_hex(*val);
            // A value that is present but does not parse ends the read with none; only a missing
            // attribute lets the next colour form be tried.
            if (!rgb) return std::nullopt;
            return model::Color::rgb(*rgb);
        }
    }
    if (const XmlElement* sys = fill.child("sysClr")) {
        if (const auto last = sys->attr("lastClr")) {
            const auto rgb = model::parse_rgb_hex(*last);
            if (!rgb) return std::nullopt;
            return model::Color::rgb(*rgb);
        }
    }
    if (const XmlElement* scheme = fill.child("schemeClr")) {
        const auto val = scheme->attr("val");
        if (!val) return std::nullopt;
        for (const auto& [name, slot] : kSchemeSlots) {
            if (name == *val) return model::Color::theme(slot);
        }
        // A scheme name outside the table, such as phClr, has no slot of its own to point at.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<model::ChartKind> plot_chart_kind(const XmlElement& plot) {
    // Without a grouping both flags stay false, and the plot falls to the clustered or plain kind
    // of its family.
    const auto grouping = child_val(plot, "grouping");
    const bool percent = grouping == "percentStacked";
    const bool stacked = grouping == "stacked";
    const std::string_view name = plot.name;
    if (name == "barChart" || name == "bar3DChart") {
        // Anything but "bar", a missing direction included, gives columns. The 3-D forms share the
        // flat kinds here and below.
        if (child_val(plot, "barDir") == "bar") {
            return stacked   ? ChartKind::BarStacked
                   : percent ? ChartKind::BarStacked100
                             : ChartKind::BarClustered;
        }
        return stacked   ? ChartKind::ColumnStacked
               : percent ? ChartKind::ColumnStacked100
                         : ChartKind::ColumnClustered;
    }
    if (name == "lineChart" || name == "line3DChart") {
        // Both stacked groupings give the one stacked line kind, and markers are looked at only
        // when the lines are not stacked.
        return stacked || percent ? ChartKind::LineStacked : line_kind(plot);
    }
    if (name == "areaChart" || name == "area3DChart") {
        return percent   ? ChartKind::AreaStacked100
               : stacked ? ChartKind::AreaStacked
                         : ChartKind::Area;
    }
    if (name == "pieChart" || name == "pie3DChart" || name == "ofPieChart") return ChartKind::Pie;
    if (name == "doughnutChart") return ChartKind::Doughnut;
    if (name == "radarChart") return ChartKind::Radar;
    if (name == "stockChart") return ChartKind::Stock;
    if (name == "bubbleChart") return ChartKind::Bubble;
    if (name == "scatterChart") return scatter_kind(plot);
    return std::nullopt;
}

std::optional<model::Trendline> read_trendline(const XmlElement& element) {
    using TK = model::TrendlineKind;
    model::Trendline out;
    // A trendline that names no type is read as linear, while an unknown name gives none further
    // down.
    const std::string_view type = child_val(element, "trendlineType").value_or("linear");
    if (type == "linear") {
        out.kind.data = TK::Linear{};
    } else if (type == "exp") {
        out.kind.data = TK::Exponential{};
    } else if (type == "log") {
        out.kind.data = TK::Logarithmic{};
    } else if (type == "power") {
        out.kind.data = TK::Power{};
    } else if (type == "poly") {
        // The order is held to 2 to 6, so 1 becomes 2 and 9 becomes 6, and none read gives 2. The
        // clamp also makes the narrowing cast lossless.
        const auto order = unsigned_val(element, "order", 255);
        out.kind.data = TK::Polynomial{
            static_cast<std::uint8_t>(order ? std::clamp<std::uint64_t>(*order, 2, 6) : 2)};
    } else if (type == "movingAvg") {
        // Any 32-bit period is accepted and then held to 2 to 255: 1 becomes 2 and 300 becomes
        // 255.
        const auto period = unsigned_val(element, "period", 0xFFFFFFFFu);
        out.kind.data = TK::MovingAverage{
            static_cast<std::uint32_t>(period ? std::clamp<std::uint64_t>(*period, 2, 255) : 2)};
    } else {
        return std::nullopt;
    }
    if (const XmlElement* name = element.child("name")) out.name = name->text;
    const auto periods = [&](std::string_view child) {
        const auto val = child_val(element, child);
        const auto number = val ? parse_xml_number(*val) : std::nullopt;
        // A forecast length that is missing or unreadable counts as 0, the same as a negative one
        // after the clamp.
        return number ? std::clamp(*number, 0.0, 100000.0) : 0.0;
    };
    out.forward = periods("forward");
    out.backward = periods("backward");
    // Unlike the forecast lengths, the intercept is not clamped, as a negative one is meaningful.
    if (const auto val = child_val(element, "intercept")) out.intercept = parse_xml_number(*val);
    const auto flag = [&](std::string_view child) {
        const auto val = child_val(element, child);
        return val && parse_xml_bool(*val) == true;
    };
    out.display_equation = flag("dispEq");
    out.display_r_squared = flag("dispRSqr");
    if (const XmlElement* ln = element.child_at_path({"spPr", "ln"})) {
        // Only a solid fill sets the colour, and one whose colour cannot be read leaves it none.
        if (const XmlElement* fill = ln->child("solidFill")) out.color = read_drawing_color(*fill);
        if (const auto w = ln->attr_number("w"); w && *w >= 0) {
            // The width comes in EMU, 12700 to the point: 19050 gives 1.5. A negative width is
            // ignored.
            out.width = static_cast<float>(*w / 12700.0);
        }
        if (const auto dash = child_val(*ln, "prstDash")) {
            for (const auto& [text, kind] : kDashes) {
                // A dash name outside the table leaves the trendline's default dash in place.
                if (text == *dash) out.dash = kind;
            }
        }
    }
    return out;
}

std::string_view trim_braces(std::string_view text) {
    while (!text.empty() && (text.front() == '{' || text.front() == '}')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '{' || text.back() == '}')) text.remove_suffix(1);
    // The result is a view into the caller's text and must not outlive it. Braces further in are
    // kept: "{1,{2},3}" gives "1,{2},3".
    return text;
}

void run_text(const std::vector<XmlElement>& elements, std::string_view name, std::string& out) {
    for (const XmlElement& e : elements) {
        if (e.name != name) continue;
        // `out` is appended to, never cleared, so the caller starts it empty or gathers several
        // lists in it. An element without a `t` child adds nothing.
        if (const XmlElement* t = e.child("t")) out += t->text;
    }
}

std::string text_or_default(const std::optional<std::string>& text, std::string_view fallback) {
    // A text that is present but empty is returned empty; the fallback stands in only for an
    // absent one.
    return text ? *text : std::string(fallback);
}

}  // namespace calvix::xlsx
