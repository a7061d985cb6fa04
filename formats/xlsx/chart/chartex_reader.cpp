// formats/xlsx/chart/chartex_reader.cpp — chartex parts into the model's Chart.
#include "formats/xlsx/chart/chartex_reader.h"

#include <array>
#include <utility>

#include "formats/xlsx/chart/chart_reader.h"
#include "formats/xlsx/drawing/drawing_elements.h"
#include "formats/xlsx/drawing/drawing_reader.h"
#include "formats/xlsx/formula_file_text.h"

namespace calvix::xlsx {

namespace {

using model::ChartKind;

// Maps a layoutId to the model's kind. A layoutId missing here makes read_chartex_part give up the
// whole part, apart from "paretoLine", which is skipped before the lookup.
constexpr std::array<std::pair<std::string_view, ChartKind>, 6> kLayouts = {{
    {"clusteredColumn", ChartKind::Histogram},
    {"waterfall", ChartKind::Waterfall},
    {"funnel", ChartKind::Funnel},
    {"treemap", ChartKind::Treemap},
    {"sunburst", ChartKind::Sunburst},
    {"boxWhisker", ChartKind::BoxWhisker},
}};

// Returns the first child in document order that has this name and one of the types. The order of
// the types gives no priority: with {"y", "val", "size"}, a "size" child standing before a "val"
// child wins.
const XmlElement* dim_of(const XmlElement& data, std::string_view name,
                         std::initializer_list<std::string_view> types) {
    for (const XmlElement& c : data.children) {
        if (c.name != name) continue;
        const auto type = c.attr("type");
        if (!type) continue;
        for (const std::string_view t : types) {
            if (*type == t) return &c;
        }
    }
    return nullptr;
}

// The first axis with this id decides the answer, even when it has no title; an axis without an id
// attribute matches nothing.
std::optional<std::string> axis_title(const XmlElement& plot_area, std::string_view id) {
    for (const XmlElement& axis : plot_area.children) {
        if (axis.name != "axis" || axis.attr("id") != id) continue;
        const XmlElement* tx = axis.child_at_path({"title", "tx"});
        return tx ? read_chartex_text(tx->children) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// Makes two passes so that txData wins over rich wherever the two stand. A formula reference wins
// over the v text beside it and is normalised, while v is returned as it stands.
std::optional<std::string> read_chartex_text(const std::vector<XmlElement>& tx_children) {
    for (const XmlElement& c : tx_children) {
        if (c.name != "txData") continue;
        if (const XmlElement* f = c.child("f")) return normalize_chart_ref_text(f->text);
        if (const XmlElement* v = c.child("v")) return v->text;
        // The first txData ends the search even when it holds neither f nor v; rich is then not
        // consulted.
        return std::nullopt;
    }
    for (const XmlElement& c : tx_children) {
        if (c.name != "rich") continue;
        std::string text;
        const std::vector<std::string> paragraphs = paragraph_texts(c.children, "p");
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            // The line feed goes between paragraphs only, so a single empty paragraph gives an
            // empty text and thus none, while two empty ones give one line feed, which is
            // returned.
            if (i) text += '\n';
            text += paragraphs[i];
        }
        if (text.empty()) return std::nullopt;
        return text;
    }
    return std::nullopt;
}

std::optional<std::string> read_dim_reference(const XmlElement& dim) {
    const XmlElement* f = dim.child("f");
    if (!f) return std::nullopt;
    // Normalising comes first, so formula_from_file gets the text already without its leading '='
    // and "[0]!" prefix.
    return formula_from_file(normalize_chart_ref_text(f->text));
}

std::vector<ChartexData> chartex_data_elements(const XmlElement& chart_data) {
    std::vector<ChartexData> out;
    for (const XmlElement& data : chart_data.children) {
        if (data.name != "data") continue;
        ChartexData record;
        record.id = std::string(data.attr("id").value_or(""));
        // Text categories are looked for first; numeric ones serve only when there is no matching
        // strDim, whatever their order in the file.
        const XmlElement* cat = dim_of(data, "strDim", {"cat", "x"});
        if (!cat) cat = dim_of(data, "numDim", {"cat", "x"});
        if (cat) record.categories = read_dim_reference(*cat);
        if (const XmlElement* val = dim_of(data, "numDim", {"y", "val", "size"})) {
            record.values = read_dim_reference(*val);
        }
        out.push_back(std::move(record));
    }
    return out;
}

std::optional<model::Chart> read_chartex_part(const XmlElement& root) {
    const XmlElement* chart = root.child("chart");
    const XmlElement* plot_area = chart ? chart->child("plotArea") : nullptr;
    const XmlElement* region = plot_area ? plot_area->child("plotAreaRegion") : nullptr;
    // Past this check chart and plot_area are known to be non-null, which the unchecked uses after
    // the series loop rely on.
    if (!region) return std::nullopt;
    std::vector<ChartexData> data;
    if (const XmlElement* chart_data = root.child("chartData")) {
        data = chartex_data_elements(*chart_data);
    }
    model::Chart out;
    out.style = 2;
    bool kind_set = false;
    for (const XmlElement& series : region->children) {
        if (series.name != "series") continue;
        const auto layout = series.attr("layoutId");
        // Must come before the table lookup, which would reject the part. A skipped series also
        // takes no position in out.series, so it does not shift the colour index below.
        if (layout == "paretoLine") continue;
        if (!layout) return std::nullopt;
        std::optional<ChartKind> kind;
        for (const auto& [id, k] : kLayouts) {
            if (id == *layout) kind = k;
        }
        if (!kind) return std::nullopt;
        // The first series kept sets the kind of the chart. Later ones must still have a known
        // layout, but a different kind among them is ignored.
        if (!kind_set) {
            out.kind = *kind;
            kind_set = true;
        }
        model::Series s;
        const XmlElement* data_id = series.child("dataId");
        const std::string_view id = data_id ? data_id->attr("val").value_or("") : "";
        // The first record with the id wins. Its texts are copied, not moved, because several
        // series may name the same record.
        for (const ChartexData& record : data) {
            if (record.id != id) continue;
            s.values = record.values.value_or("");
            s.categories = record.categories;
            break;
        }
        // The model keeps one flag for the chart, so a single series with visible labels turns it
        // on.
        if (const XmlElement* visibility = series.child_at_path({"dataLabels", "visibility"});
            visibility && visibility->attr_bool("value") == true) {
            out.data_labels = true;
        }
        if (const XmlElement* statistics = series.child_at_path({"layoutPr", "statistics"});
            statistics && statistics->attr("quartileMethod") == "inclusive") {
            s.quartiles = model::QuartileMethod::Inclusive;
        }
        if (const XmlElement* tx = series.child("tx")) s.name = read_chartex_text(tx->children);
        if (const XmlElement* fill = series.child_at_path({"spPr", "solidFill"})) {
            s.color = read_drawing_color(*fill);
            // The index this series is about to get, as it is appended only at the end of the loop
            // body.
            const auto p = out.series.size();
            // An untinted theme colour equal to the one its position gives is not stored. Series 0
            // drops theme index 4, series 1 drops 5, and series 6 drops 4 again, since 4 + 6 % 6
            // is 4; any other colour stays.
            if (s.color && s.color->kind() == model::Color::Kind::Theme && s.color->tint() == 0 &&
                s.color->theme_index() == 4 + p % 6) {
                s.color.reset();
            }
        }
        out.series.push_back(std::move(s));
    }
    // Also reached when the region holds nothing but paretoLine series.
    if (out.series.empty()) return std::nullopt;
    if (const XmlElement* legend = chart->child("legend")) {
        const std::string_view pos = legend->attr("pos").value_or("");
        // A legend with a missing or unknown pos goes to the right; without a legend element the
        // model's default stays.
        out.legend = pos == "b"   ? model::LegendPos::Bottom
                     : pos == "t" ? model::LegendPos::Top
                     : pos == "l" ? model::LegendPos::Left
                                  : model::LegendPos::Right;
    }
    if (const XmlElement* tx = chart->child_at_path({"title", "tx"})) {
        out.title = read_chartex_text(tx->children);
    }
    // Major gridlines on any one axis set the flag for the chart.
    for (const XmlElement& axis : plot_area->children) {
        if (axis.name == "axis" && axis.child("majorGridlines")) out.gridlines = true;
    }
    out.x_title = axis_title(*plot_area, "0");
    out.y_title = axis_title(*plot_area, "1");
    return out;
}

}  // namespace calvix::xlsx
