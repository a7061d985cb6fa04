// formats/xlsx/write/chart_part_writer.cpp — the chart part: head, plots, axes, legend.
#include "formats/xlsx/write/chart_part_writer.h"

#include "core/unicode.h"
#include "formats/shared/xml/xml_text.h"

namespace calvix::xlsx {

namespace {

using model::ChartKind;

// Turns a chart of the model into the XML of a DrawingML chart part. write_chart_part drives the
// work: it writes the head, then one plot for an ordinary chart or up to three for a combination
// chart, then the axes, which plots refer to by number, and last the legend. The kind of chart is
// first reduced to a PlotForm, so the plot writer deals with nine plot types instead of every
// kind. The order of the output matters throughout, because the chart schema fixes the sequence of
// child elements.
bool is_line_like(ChartKind kind) {
    switch (kind) {
        case ChartKind::Line:
        case ChartKind::LineMarkers:
        case ChartKind::LineStacked:
        case ChartKind::Area:
        case ChartKind::AreaStacked:
        case ChartKind::AreaStacked100:
        case ChartKind::Scatter:
        case ChartKind::ScatterLines:
        case ChartKind::Radar:
            return true;
        default:
            return false;
    }
}

// A series marked Combo says nothing about its own shape and counts as having no kind. When this
// is false the kind is set, which is what lets the combo functions below dereference it.
bool own_kind_absent(const model::Series& s) {
    return !s.kind || *s.kind == ChartKind::Combo;
}

// The second field is a flag whose meaning depends on the plot type: write_chart_plot reads it as
// horizontal for bars and as stacked for lines.
PlotForm bar(bool horizontal, std::string_view grouping) {
    return PlotForm{PlotType::Bar, horizontal, false, grouping};
}

PlotForm plain_line() {
    return PlotForm{PlotType::Line, false, false, {}};
}

// The plot of a combination chart's secondary series, by the first one's kind.
PlotForm secondary_plot(const std::optional<ChartKind>& kind) {
    // A secondary series that states no kind is drawn as a line.
    if (!kind) return plain_line();
    switch (*kind) {
        case ChartKind::ColumnStacked:
            return bar(false, "stacked");
        case ChartKind::ColumnStacked100:
            return bar(false, "percentStacked");
        case ChartKind::BarClustered:
            return bar(true, "clustered");
        case ChartKind::BarStacked:
            return bar(true, "stacked");
        case ChartKind::BarStacked100:
            return bar(true, "percentStacked");
        // Kinds with no bar or line form of their own here, such as Treemap or Funnel, fall back
        // to clustered columns together with the real ones.
        case ChartKind::ColumnClustered:
        case ChartKind::Histogram:
        case ChartKind::Waterfall:
        case ChartKind::Funnel:
        case ChartKind::Treemap:
        case ChartKind::Sunburst:
        case ChartKind::BoxWhisker:
        case ChartKind::Combo:
            return bar(false, "clustered");
        // The remaining kinds, among them Area, Pie and Scatter, become lines on the secondary
        // axes.
        default:
            return plain_line();
    }
}

// None is for the round charts, HorizontalBar has the same two axes as CategoryValue but with
// their sides exchanged, and TwoValue has a value axis in both directions.
enum class AxisFamily { None, CategoryValue, HorizontalBar, TwoValue };

struct PlotChoice {
    PlotForm form;
    // The most common family is the default, so plot_of names one only where it differs.
    AxisFamily axes = AxisFamily::CategoryValue;
};

// The plot and axes of a chart drawn as a single plot. Combination charts are split up by
// write_chart_part and do not come through here.
PlotChoice plot_of(const model::Chart& chart) {
    switch (chart.kind) {
        case ChartKind::ColumnStacked:
            return {bar(false, "stacked")};
        case ChartKind::ColumnStacked100:
            return {bar(false, "percentStacked")};
        case ChartKind::BarClustered:
            return {bar(true, "clustered"), AxisFamily::HorizontalBar};
        case ChartKind::BarStacked:
            return {bar(true, "stacked"), AxisFamily::HorizontalBar};
        case ChartKind::BarStacked100:
            return {bar(true, "percentStacked"), AxisFamily::HorizontalBar};
        case ChartKind::Line:
            return {plain_line()};
        case ChartKind::LineMarkers:
            return {PlotForm{PlotType::Line, false, true, {}}};
        case ChartKind::LineStacked:
            return {PlotForm{PlotType::Line, true, false, {}}};
        case ChartKind::Pie:
            return {PlotForm{PlotType::Pie, false, false, {}}, AxisFamily::None};
        case ChartKind::Doughnut:
            return {PlotForm{PlotType::Doughnut, false, false, {}}, AxisFamily::None};
        case ChartKind::Area:
            return {PlotForm{PlotType::Area, false, false, "standard"}};
        case ChartKind::AreaStacked:
            return {PlotForm{PlotType::Area, false, false, "stacked"}};
        case ChartKind::AreaStacked100:
            return {PlotForm{PlotType::Area, false, false, "percentStacked"}};
        case ChartKind::Scatter:
            return {PlotForm{PlotType::Scatter, false, false, {}}, AxisFamily::TwoValue};
        case ChartKind::ScatterLines:
            return {PlotForm{PlotType::Scatter, true, false, {}}, AxisFamily::TwoValue};
        case ChartKind::Bubble:
            return {PlotForm{PlotType::Bubble, false, false, {}}, AxisFamily::TwoValue};
        case ChartKind::Radar:
            return {PlotForm{PlotType::Radar, false, false, {}}};
        case ChartKind::Stock:
            // The schema allows a stock plot three or four series, no more and no fewer. A stock
            // chart with two or five is drawn as plain lines, so that its data still shows.
            if (chart.series.size() == 3 || chart.series.size() == 4) {
                return {PlotForm{PlotType::Stock, false, false, {}}};
            }
            return {plain_line()};
        // Clustered columns, and also the kinds without a plot of their own in this format, such
        // as Histogram or Waterfall.
        default:
            return {bar(false, "clustered")};
    }
}

// The value is copied without escaping, so it may only be a token free of markup characters; text
// from the user goes through escape_xml_text instead.
void push_val(std::string& out, std::string_view element, std::string_view value) {
    out += "<c:";
    out += element;
    out += " val=\"";
    out += value;
    out += "\"/>";
}

void push_val(std::string& out, std::string_view element, std::uint64_t value) {
    out += "<c:";
    out += element;
    out += " val=\"";
    push_decimal(out, value);
    out += "\"/>";
}

// Writes axes 1 and 2, the numbers write_chart_part gives the primary plots. Each names the other
// as the axis it crosses, so the ids have to be changed as a pair, here and there.
void write_axes(std::string& out, AxisFamily family, const model::Chart& chart) {
    if (family == AxisFamily::None) return;
    AxisForm first;
    first.title = chart.x_title;
    first.id = 1;
    first.cross_id = 2;
    first.category = family != AxisFamily::TwoValue;
    // Horizontal bars have their categories up the left side and their values along the bottom.
    // The titles stay with their axes, so x_title then labels the left one.
    first.position = family == AxisFamily::HorizontalBar ? "l" : "b";
    AxisForm second;
    second.title = chart.y_title;
    second.id = 2;
    second.cross_id = 1;
    second.position = family == AxisFamily::HorizontalBar ? "b" : "l";
    // The chart's gridline setting reaches the value axis only.
    second.gridlines = chart.gridlines;
    out += write_chart_axis(first);
    out += write_chart_axis(second);
}

// The pivot table's name without a leading workbook in brackets, since the caller puts the current
// workbook's name there. "[Old.xlsx]Data!Pivot1" gives "Data!Pivot1"; a bracket that never closes
// is kept as it stands; text that holds only the bracketed part gives an empty string, and the
// caller then writes no pivot source.
std::string pivot_text(std::string_view pivot) {
    std::string_view text = trim_white_space(pivot);
    if (!text.empty() && text.front() == '[') {
        if (const std::size_t close = text.find(']'); close != std::string_view::npos) {
            text.remove_prefix(close + 1);
        }
    }
    return std::string(text);
}

}  // namespace

// Each line of the text becomes a paragraph of its own: "Sales\nNorth" gives two. The loop writes
// before it tests for the end, so even an empty text yields one paragraph, and a trailing line
// break yields a last, empty one.
std::string write_chart_title(std::string_view text) {
    std::string out = "<c:title><c:tx><c:rich><a:bodyPr/><a:lstStyle/>";
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        out += "<a:p><a:pPr><a:defRPr/></a:pPr><a:r><a:t>";
        out += escape_xml_text(text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        out += "</a:t></a:r></a:p>";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    out += "</c:rich></c:tx><c:overlay val=\"0\"/></c:title>";
    return out;
}

// The children follow the schema's sequence, with the gridlines and title between the position and
// the number format; an element added at the end instead of in its place would make the part
// invalid.
std::string write_chart_axis(const AxisForm& axis) {
    const std::string_view name = axis.category ? "catAx" : "valAx";
    std::string out = "<c:";
    out += name;
    out += '>';
    push_val(out, "axId", axis.id);
    out += "<c:scaling><c:orientation val=\"minMax\"/></c:scaling>";
    // A deleted axis is not drawn but still exists for the plots that refer to it, as the
    // secondary category axis does.
    push_val(out, "delete", axis.deleted ? "1" : "0");
    push_val(out, "axPos", axis.position);
    if (axis.gridlines) out += "<c:majorGridlines/>";
    if (axis.title) out += write_chart_title(*axis.title);
    out +=
        "<c:numFmt formatCode=\"General\" sourceLinked=\"1\"/><c:majorTickMark "
        "val=\"out\"/><c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/>";
    push_val(out, "crossAx", axis.cross_id);
    // With max the axis stands at the far end of the one it crosses, which brings the secondary
    // value axis to the right edge.
    push_val(out, "crosses", axis.crosses_max ? "max" : "autoZero");
    // Each branch also closes the element opened above, so this test must agree with the one that
    // chose the name.
    if (axis.category) {
        out +=
            "<c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/><c:noMultiLvlLbl "
            "val=\"0\"/></c:catAx>";
    } else {
        out += "<c:crossBetween val=\"between\"/></c:valAx>";
    }
    return out;
}

// Series, labels and axis references are built first, as nearly every plot type needs them, and
// each case then sets them in the order its element asks for. The two axis numbers must belong to
// axes written later in the same plot area; pie and doughnut plots have no axes and ignore them.
std::string write_chart_plot(const PlotForm& plot, const std::vector<IndexedSeries>& series,
                             bool data_labels, std::uint32_t first_axis, std::uint32_t second_axis,
                             const model::Workbook& workbook, std::size_t sheet) {
    std::string ser;
    // The position is the series' index in the whole chart, not in this plot, so the series of a
    // combination chart keep distinct numbers after being split up.
    for (const auto& [position, s] : series) {
        ser += write_chart_series(*s, position, plot, workbook, sheet);
    }
    // Written even when labels are off, then with every show flag at 0.
    std::string labels = "<c:dLbls><c:showLegendKey val=\"0\"/><c:showVal val=\"";
    labels += data_labels ? '1' : '0';
    labels +=
        "\"/><c:showCatName val=\"0\"/><c:showSerName val=\"0\"/><c:showPercent "
        "val=\"0\"/><c:showBubbleSize val=\"0\"/></c:dLbls>";
    std::string axes;
    push_val(axes, "axId", first_axis);
    push_val(axes, "axId", second_axis);
    std::string out;
    switch (plot.type) {
        case PlotType::Bar:
            out = "<c:barChart>";
            push_val(out, "barDir", plot.flag ? "bar" : "col");
            push_val(out, "grouping", plot.grouping);
            out += "<c:varyColors val=\"0\"/>" + ser + labels + "<c:gapWidth val=\"150\"/>";
            // Stacked bars must overlap fully to stand on one another; without this the parts of a
            // stack would be drawn side by side. Clustered bars keep the format's default.
            if (plot.grouping != "clustered") out += "<c:overlap val=\"100\"/>";
            out += axes + "</c:barChart>";
            break;
        case PlotType::Line:
            out = "<c:lineChart>";
            push_val(out, "grouping", plot.flag ? "stacked" : "standard");
            out += "<c:varyColors val=\"0\"/>" + ser + labels + "<c:marker val=\"1\"/>" + axes +
                   "</c:lineChart>";
            break;
        case PlotType::Pie:
            // Colours vary by point here, so that each slice differs; in the plots with axes a
            // series keeps one colour.
            out = "<c:pieChart><c:varyColors val=\"1\"/>" + ser + labels +
                  "<c:firstSliceAng val=\"0\"/></c:pieChart>";
            break;
        case PlotType::Doughnut:
            out = "<c:doughnutChart><c:varyColors val=\"1\"/>" + ser + labels +
                  "<c:firstSliceAng val=\"0\"/><c:holeSize val=\"50\"/></c:doughnutChart>";
            break;
        case PlotType::Area:
            out = "<c:areaChart>";
            push_val(out, "grouping", plot.grouping);
            out += "<c:varyColors val=\"0\"/>" + ser + labels + axes + "</c:areaChart>";
            break;
        case PlotType::Scatter:
            out = "<c:scatterChart><c:scatterStyle val=\"lineMarker\"/><c:varyColors val=\"0\"/>" +
                  ser + labels + axes + "</c:scatterChart>";
            break;
        case PlotType::Bubble:
            out = "<c:bubbleChart><c:varyColors val=\"0\"/>" + ser + labels +
                  "<c:bubbleScale val=\"100\"/><c:showNegBubbles val=\"0\"/>" + axes +
                  "</c:bubbleChart>";
            break;
        case PlotType::Radar:
            out = "<c:radarChart><c:radarStyle val=\"marker\"/><c:varyColors val=\"0\"/>" + ser +
                  labels + axes + "</c:radarChart>";
            break;
        case PlotType::Stock:
            // The one plot without varyColors, which the schema does not allow in a stock chart.
            // The high-low lines join the series at each category.
            out = "<c:stockChart>" + ser + labels + "<c:hiLowLines/>" + axes + "</c:stockChart>";
            break;
    }
    return out;
}

// The primary series drawn as columns. A series with a kind of its own goes by that kind; one
// without is a column only if it is the chart's first. Three series with no kinds thus give one
// column series and two lines. The test uses the position in the chart, so if the first series is
// secondary, no other takes its place.
std::vector<IndexedSeries> combo_bar_series(const std::vector<IndexedSeries>& all) {
    std::vector<IndexedSeries> out;
    for (const IndexedSeries& item : all) {
        const model::Series& s = *item.second;
        if (s.secondary) continue;
        if (own_kind_absent(s) ? item.first == 0 : !is_line_like(*s.kind)) out.push_back(item);
    }
    return out;
}

// The exact complement of combo_bar_series among the primary series. Together with the secondary
// ones, each series lands in one group and only one, so both conditions must change together.
std::vector<IndexedSeries> combo_line_series(const std::vector<IndexedSeries>& all) {
    std::vector<IndexedSeries> out;
    for (const IndexedSeries& item : all) {
        const model::Series& s = *item.second;
        if (s.secondary) continue;
        if (own_kind_absent(s) ? item.first != 0 : is_line_like(*s.kind)) out.push_back(item);
    }
    return out;
}

std::vector<IndexedSeries> combo_secondary_series(const std::vector<IndexedSeries>& all) {
    std::vector<IndexedSeries> out;
    for (const IndexedSeries& item : all) {
        if (item.second->secondary) out.push_back(item);
    }
    return out;
}

std::string write_chart_part(const model::Workbook& workbook, std::size_t sheet,
                             const model::Chart& chart, std::string_view pivot_workbook) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<c:roundedCorners val=\"0\"/>";
    // The format knows styles 1 to 48; any other number, such as 0, is left out.
    if (chart.style >= 1 && chart.style <= 48) push_val(out, "style", chart.style);
    if (chart.pivot) {
        const std::string pivot = pivot_text(*chart.pivot);
        if (!pivot.empty()) {
            out += "<c:pivotSource><c:name>[";
            out += escape_xml_text(pivot_workbook);
            out += ']';
            out += escape_xml_text(pivot);
            out += "</c:name><c:fmtId val=\"0\"/></c:pivotSource>";
        }
    }
    out += "<c:chart>";
    // An empty title counts as none. Marking the automatic title as deleted then keeps the
    // application from showing one of its own, such as the name of a single series.
    if (chart.title && !chart.title->empty()) {
        out += write_chart_title(*chart.title);
        out += "<c:autoTitleDeleted val=\"0\"/>";
    } else {
        out += "<c:autoTitleDeleted val=\"1\"/>";
    }
    out += "<c:plotArea><c:layout/>";
    std::vector<IndexedSeries> all;
    all.reserve(chart.series.size());
    // The list holds pointers into chart.series, which stays unchanged while the part is written.
    for (std::size_t i = 0; i < chart.series.size(); ++i) all.emplace_back(i, &chart.series[i]);
    if (chart.kind == ChartKind::Combo) {
        const auto columns = combo_bar_series(all);
        const auto lines = combo_line_series(all);
        const auto secondary = combo_secondary_series(all);
        // A combination chart with no series at all still gets an empty column plot, because a
        // plot area must contain at least one plot.
        if (!columns.empty() || (lines.empty() && secondary.empty())) {
            out += write_chart_plot(bar(false, "clustered"), columns, chart.data_labels, 1, 2,
                                    workbook, sheet);
        }
        if (!lines.empty()) {
            out += write_chart_plot(plain_line(), lines, chart.data_labels, 1, 2, workbook, sheet);
        }
        if (!secondary.empty()) {
            // All secondary series share one plot, shaped by the first: if that one is
            // ColumnStacked and the next is Line, both are drawn as stacked columns.
            out += write_chart_plot(secondary_plot(secondary.front().second->kind), secondary,
                                    chart.data_labels, 3, 4, workbook, sheet);
        }
        // The schema puts axes after every plot, so the primary pair waits until the secondary
        // plot is written.
        write_axes(out, AxisFamily::CategoryValue, chart);
        if (!secondary.empty()) {
            // The secondary plot refers to axes 3 and 4, so both must exist. The category axis
            // would only repeat the primary one and is therefore marked deleted, while the value
            // axis stands on the right.
            AxisForm category;
            category.position = "b";
            category.id = 3;
            category.cross_id = 4;
            category.category = true;
            category.deleted = true;
            AxisForm value;
            value.position = "r";
            value.id = 4;
            value.cross_id = 3;
            value.crosses_max = true;
            out += write_chart_axis(category);
            out += write_chart_axis(value);
        }
    } else {
        // All series go into one plot chosen by the chart's kind; the split by the series' own
        // kinds is made for combination charts only.
        const PlotChoice choice = plot_of(chart);
        out += write_chart_plot(choice.form, all, chart.data_labels, 1, 2, workbook, sheet);
        write_axes(out, choice.axes, chart);
    }
    out += "</c:plotArea>";
    if (chart.legend != model::LegendPos::None) {
        out += "<c:legend><c:legendPos val=\"";
        switch (chart.legend) {
            case model::LegendPos::Bottom:
                out += 'b';
                break;
            case model::LegendPos::Top:
                out += 't';
                break;
            case model::LegendPos::Left:
                out += 'l';
                break;
            // Right, and any position without a case above.
            default:
                out += 'r';
                break;
        }
        out += "\"/><c:overlay val=\"0\"/></c:legend>";
    }
    // Cells in hidden rows and columns are not plotted, and an empty cell leaves a gap instead of
    // counting as zero.
    out += "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart></c:chartSpace>";
    return out;
}

}  // namespace calvix::xlsx
