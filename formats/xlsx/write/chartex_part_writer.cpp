// formats/xlsx/write/chartex_part_writer.cpp — chartex parts and their style parts.
#include "formats/xlsx/write/chartex_part_writer.h"

#include <algorithm>
#include <array>

#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/write/chart_series_writer.h"
#include "formats/xlsx/write/drawing_part_writer.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

using model::ChartKind;

// Shared by the gridlines and the frame round the whole chart, so both change together. It starts
// from the theme's text colour, keeps 25% of its luminance and adds 75%, so black text gives a
// light grey and another theme brings its own tint.
constexpr std::string_view kLineColor =
    "<a:schemeClr val=\"tx1\"><a:lumMod val=\"25000\"/><a:lumOff val=\"75000\"/></a:schemeClr>";

// What differs between the chart kinds in the markup. The views point at string literals, so a
// Layout can be copied and kept freely; a view of a temporary string would dangle here.
struct Layout {
    std::string_view id;
    std::string_view dim;  // the numDim type
    std::string_view gap;  // the category axis's gap width; empty: no axes
};

// Box and whisker is the default branch, so a kind that is not listed is written as a box plot
// rather than rejected. Callers must pass only chartex kinds.
Layout layout_of(ChartKind kind) {
    switch (kind) {
        case ChartKind::Histogram:
            return {"clusteredColumn", "val", "0"};
        case ChartKind::Waterfall:
            return {"waterfall", "val", "0.5"};
        case ChartKind::Funnel:
            return {"funnel", "val", "0.06"};
        case ChartKind::Treemap:
            return {"treemap", "size", ""};
        case ChartKind::Sunburst:
            return {"sunburst", "size", ""};
        default:
            return {"boxWhisker", "val", "1"};
    }
}

// The theme's accent colours are numbered 1 to 6, so callers reduce their index with `% 6 + 1`
// before calling.
std::string accent(std::size_t n) {
    return "<a:schemeClr val=\"accent" + std::to_string(n) + "\"/>";
}

// Overrides the fill of one data point. The index counts from 0 in the order of the series'
// values, while the accent number counts from 1.
std::string point_fill(std::size_t index, std::size_t accent_number) {
    std::string out = "<cx:dataPt idx=\"";
    push_decimal(out, index);
    out += "\"><cx:spPr><a:solidFill>" + accent(accent_number) +
           "</a:solidFill></cx:spPr></cx:dataPt>";
    return out;
}

// A missing title and an empty one both give no element at all, so the caller can append the
// result without testing it.
std::string axis_title(const std::optional<std::string>& title) {
    if (!title || title->empty()) return {};
    return "<cx:title><cx:tx><cx:txData><cx:v>" + escape_xml_text(*title) +
           "</cx:v></cx:txData></cx:tx></cx:title>";
}

// Writes a series name either as a live reference or as fixed text. Only a name that resolves as a
// reference takes an entry in `names`; a literal one leaves the numbering alone.
void write_name(std::string& out, const model::Workbook& workbook, std::size_t sheet,
                const std::string& name, std::vector<std::string>& names) {
    if (resolve_chart_ref(workbook, sheet, name)) {
        out += "<cx:tx><cx:txData>";
        out += chartex_formula_element(workbook, sheet, name, names);
        out += "<cx:v>";
        // The first value's display text is stored beside the formula as the name to show before
        // recalculation. When the reference gives no values, the cx:v element stays but is empty.
        if (const auto values = chart_ref_values(workbook, sheet, name);
            values && !values->empty()) {
            out += escape_xml_text(values->front().display_text());
        }
        out += "</cx:v></cx:txData></cx:tx>";
        return;
    }
    out += "<cx:tx><cx:txData><cx:v>";
    out += escape_xml_text(literal_series_name(name));
    out += "</cx:v></cx:txData></cx:tx>";
}

}  // namespace

// The reference text itself never reaches the chart part: the element holds only a number, which
// is the text's position in `names`. With three entries already there, the new one becomes
// "_xlchart.v1.3". Each call appends, even for a text seen before, so call it once per element
// written and do not reorder or trim the list afterwards.
std::string chartex_formula_element(const model::Workbook& workbook, std::size_t sheet,
                                    std::string_view text, std::vector<std::string>& names) {
    names.emplace_back(text);
    const std::size_t n = names.size() - 1;
    std::string out = "<cx:f";
    // B2:F2 gets the row direction. B2:B6, the single cell B2 and a block such as B2:F6 do not,
    // nor does a text that does not resolve, though that text has still been added to `names`.
    if (const auto ref = resolve_chart_ref(workbook, sheet, text);
        ref && ref->range.start.row == ref->range.end.row &&
        ref->range.end.col > ref->range.start.col) {
        out += " dir=\"row\"";
    }
    out += ">_xlchart.v1.";
    push_decimal(out, n);
    out += "</cx:f>";
    return out;
}

// Builds the part in two passes over the series: first the data blocks, then the drawn series that
// point back at them by number. Names are appended in writing order, so with an empty list two
// series with categories take 0 and 1 for the first, 2 and 3 for the second, and series names that
// are references follow from 4. The numbers already written depend on that order.
std::string write_chartex_part(const model::Workbook& workbook, std::size_t sheet,
                               const model::Chart& chart, std::vector<std::string>& names) {
    const Layout layout = layout_of(chart.kind);
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<cx:chartSpace xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:cx=\"http://schemas.microsoft.com/office/drawing/2014/chartex\"><cx:chartData>";
    // The id is the series index; the cx:dataId of the second pass repeats it, so both loops must
    // walk the same list in the same order.
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
        const model::Series& series = chart.series[s];
        out += "<cx:data id=\"";
        push_decimal(out, s);
        out += "\">";
        // A histogram makes its own bins from the values, so its categories are left out and take
        // no entry in `names`.
        if (chart.kind != ChartKind::Histogram && series.categories) {
            out += "<cx:strDim type=\"cat\">";
            out += chartex_formula_element(workbook, sheet, *series.categories, names);
            out += "</cx:strDim>";
        }
        out += "<cx:numDim type=\"";
        out += layout.dim;
        out += "\">";
        out += chartex_formula_element(workbook, sheet, series.values, names);
        out += "</cx:numDim></cx:data>";
    }
    out += "</cx:chartData><cx:chart>";
    if (chart.title && !chart.title->empty()) {
        out += "<cx:title pos=\"t\" align=\"ctr\" overlay=\"0\"><cx:tx><cx:txData><cx:v>";
        out += escape_xml_text(*chart.title);
        out += "</cx:v></cx:txData></cx:tx></cx:title>";
    }
    out += "<cx:plotArea><cx:plotAreaRegion>";
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
        const model::Series& series = chart.series[s];
        out += "<cx:series layoutId=\"";
        out += layout.id;
        // The last group of the id joins the chart id in 8 hex digits with the series index in 4,
        // so series of one chart differ from each other and saving again gives the same ids. Chart
        // id 5 and series 1 give 000000050001.
        out += "\" uniqueId=\"{00000000-0000-0000-0000-";
        push_hex_digits(out, chart.id, 8);
        push_hex_digits(out, s, s > 0xFFFF ? 8 : 4);
        out += "}\">";
        if (series.name) write_name(out, workbook, sheet, *series.name, names);
        // An automatic colour counts as none here and falls back to the accent cycle: series 0
        // takes accent 1, series 5 takes accent 6 and series 6 starts again at accent 1.
        const std::string color = series.color && !series.color->is_auto()
                                      ? srgb_color_xml(*series.color, *workbook.theme)
                                      : accent(s % 6 + 1);
        out += "<cx:spPr><a:solidFill>" + color + "</a:solidFill>";
        // A box plot also draws lines, such as whiskers, that a fill does not colour, so the
        // series colour is repeated as its outline.
        if (chart.kind == ChartKind::BoxWhisker) {
            out += "<a:ln w=\"9525\"><a:solidFill>" + color + "</a:solidFill></a:ln>";
        }
        out += "</cx:spPr>";
        const bool waterfall = chart.kind == ChartKind::Waterfall;
        // Treemaps and sunbursts show their parts by colour, so each point gets its own accent
        // unless the series has a colour set, which then covers them all.
        const bool every_point =
            (chart.kind == ChartKind::Treemap || chart.kind == ChartKind::Sunburst) &&
            !series.color;
        if (waterfall || every_point) {
            if (const auto values = chart_ref_values(workbook, sheet, series.values)) {
                // The cap limits the size of the part for very long ranges; points past it keep
                // the series fill.
                const std::size_t count = std::min(values->size(), kMaxPointFills);
                for (std::size_t i = 0; i < count; ++i) {
                    const Value& v = (*values)[i];
                    // A falling step takes the accent after the one its series index would give:
                    // in the first series accent 2 marks the negatives against accent 1 for the
                    // rest. Texts, blanks and zeros are not negative numbers and get no override.
                    if (waterfall && v.is_number() && v.as_number() < 0) {
                        out += point_fill(i, (s + 1) % 6 + 1);
                    } else if (every_point) {
                        out += point_fill(i, i % 6 + 1);
                    }
                }
            }
        }
        if (chart.data_labels) {
            out +=
                "<cx:dataLabels><cx:visibility seriesName=\"0\" categoryName=\"0\" "
                "value=\"1\"/></cx:dataLabels>";
        }
        out += "<cx:dataId val=\"";
        push_decimal(out, s);
        out += "\"/>";
        // Only these three kinds have layout settings of their own; the others go without the
        // element. The histogram's bins are closed on the right, so a value equal to a bin's upper
        // bound is counted in that bin.
        if (chart.kind == ChartKind::Histogram) {
            out += "<cx:layoutPr><cx:binning intervalClosed=\"r\"/></cx:layoutPr>";
        } else if (chart.kind == ChartKind::Treemap) {
            out += "<cx:layoutPr><cx:parentLabelLayout val=\"overlapping\"/></cx:layoutPr>";
        } else if (chart.kind == ChartKind::BoxWhisker) {
            out +=
                "<cx:layoutPr><cx:visibility meanLine=\"0\" meanMarker=\"1\" nonoutliers=\"0\" "
                "outliers=\"1\"/><cx:statistics quartileMethod=\"";
            out += series.quartiles == model::QuartileMethod::Inclusive ? "inclusive" : "exclusive";
            out += "\"/></cx:layoutPr>";
        }
        out += "</cx:series>";
    }
    out += "</cx:plotAreaRegion>";
    // An empty gap width doubles as the mark of a kind without axes, so treemaps and sunbursts
    // skip the whole block, along with any axis titles and gridlines the chart holds.
    if (!layout.gap.empty()) {
        out += "<cx:axis id=\"0\"><cx:catScaling gapWidth=\"";
        out += layout.gap;
        out += "\"/>" + axis_title(chart.x_title) + "<cx:tickLabels/></cx:axis>";
        // A funnel has only its category axis, so its y title and gridlines are not written.
        if (chart.kind != ChartKind::Funnel) {
            out += "<cx:axis id=\"1\"><cx:valScaling/>" + axis_title(chart.y_title);
            if (chart.gridlines) {
                out += "<cx:majorGridlines><cx:spPr><a:ln w=\"9525\"><a:solidFill>";
                out += kLineColor;
                out += "</a:solidFill></a:ln></cx:spPr></cx:majorGridlines>";
            }
            out += "<cx:tickLabels/></cx:axis>";
        }
    }
    out += "</cx:plotArea>";
    if (chart.legend != model::LegendPos::None) {
        out += "<cx:legend pos=\"";
        // Right is the last branch, so any position other than None, Bottom, Top and Left ends up
        // there.
        out += chart.legend == model::LegendPos::Bottom ? "b"
               : chart.legend == model::LegendPos::Top  ? "t"
               : chart.legend == model::LegendPos::Left ? "l"
                                                        : "r";
        out += "\" align=\"ctr\" overlay=\"0\"/>";
    }
    out +=
        "</cx:chart><cx:spPr><a:solidFill><a:schemeClr val=\"bg1\"/></a:solidFill><a:ln "
        "w=\"9525\"><a:solidFill>";
    out += kLineColor;
    out += "</a:solidFill></a:ln></cx:spPr></cx:chartSpace>";
    return out;
}

// The text depends on no chart, so each call gives the same bytes.
std::string write_chart_style_part() {
    // The size must match the list: a larger number would leave empty names at the end, each
    // written as an element without a name, which breaks the XML.
    static constexpr std::array<std::string_view, 31> kEntries = {"axisTitle",
                                                                  "categoryAxis",
                                                                  "chartArea",
                                                                  "dataLabel",
                                                                  "dataLabelCallout",
                                                                  "dataPoint",
                                                                  "dataPoint3D",
                                                                  "dataPointLine",
                                                                  "dataPointMarker",
                                                                  "dataPointMarkerLayout",
                                                                  "dataPointWireframe",
                                                                  "dataTable",
                                                                  "downBar",
                                                                  "dropLine",
                                                                  "errorBar",
                                                                  "floor",
                                                                  "gridlineMajor",
                                                                  "gridlineMinor",
                                                                  "hiLoLine",
                                                                  "leaderLine",
                                                                  "legend",
                                                                  "plotArea",
                                                                  "plotArea3D",
                                                                  "seriesAxis",
                                                                  "seriesLine",
                                                                  "title",
                                                                  "trendline",
                                                                  "trendlineLabel",
                                                                  "upBar",
                                                                  "valueAxis",
                                                                  "wall"};
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<cs:chartStyle xmlns:cs=\"http://schemas.microsoft.com/office/drawing/2012/chartStyle\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" id=\"201\">";
    for (const std::string_view name : kEntries) {
        // This entry describes a marker's shape and size with attributes, so it takes none of the
        // line, fill, effect and font references the others carry.
        if (name == "dataPointMarkerLayout") {
            out += "<cs:dataPointMarkerLayout symbol=\"circle\" size=\"5\"/>";
            continue;
        }
        out += "<cs:";
        out += name;
        out +=
            "><cs:lnRef idx=\"0\"/><cs:fillRef idx=\"0\"/><cs:effectRef idx=\"0\"/><cs:fontRef "
            "idx=\"minor\"><a:schemeClr val=\"tx1\"/></cs:fontRef></cs:";
        out += name;
        out += '>';
    }
    out += "</cs:chartStyle>";
    return out;
}

std::string write_chart_colors_part() {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<cs:colorStyle xmlns:cs=\"http://schemas.microsoft.com/office/drawing/2012/chartStyle\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" meth=\"cycle\" "
        "id=\"10\">";
    // The six accents in theme order, the same cycle that write_chartex_part uses for series
    // without a colour.
    for (std::size_t n = 1; n <= 6; ++n) out += accent(n);
    out += "<cs:variation/></cs:colorStyle>";
    return out;
}

}  // namespace calvix::xlsx
