// formats/xlsx/chart/chart_reader.h — read_chart_part: a chart part's c:chartSpace as
// one model Chart, with the reference texts of its series (never their
// cached values: charts read their data from the cells).
//
// The reader accepts more than the writer makes (3-D and pie-of-pie plots,
// date axes, literal data, titles linked to cells, several plots in one plot
// area) and drops what the model cannot hold without a note.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/shared/xml/xml_element.h"
#include "model/objects/chart.h"

namespace calvix::xlsx {

// The chart, or none when the part has no chart, no plotArea or no plot the
// model has a kind for. Its id and anchor are left for the drawing reader.
std::optional<model::Chart> read_chart_part(const XmlElement& root);

// The text of a title's tx child: its rich paragraphs joined with line
// feeds, else the cached or formula text of a strRef; none without tx.
std::optional<std::string> read_chart_text(const std::vector<XmlElement>& title_children);

// The reference or literal text of a data source (cat, val, …); none for an
// absent element and for one that holds neither.
std::optional<std::string> read_data_source(const XmlElement* source);

// A reference text from a chart file in the program's form: trimmed, one
// leading '=' dropped, and the "[0]!" that marks a name of this workbook
// removed where it prefixes a name.
std::string normalize_chart_ref_text(std::string_view text);

// The val attributes of the plot's axId children, in order.
std::vector<std::string> plot_axis_ids(const XmlElement& plot);

// One text per pt child of a numLit or strLit: numbers trimmed, texts in
// double quotes with inner quotes doubled.
std::vector<std::string> literal_point_texts(const XmlElement& literal);

// The plots among plotArea's children, with their kinds, in document order.
std::vector<std::pair<const XmlElement*, model::ChartKind>> recognise_plots(
    const std::vector<XmlElement>& plot_area_children);

// The trendlines of a series' children, leaving out those of unknown type.
std::vector<model::Trendline> read_series_trendlines(const std::vector<XmlElement>& ser_children);

}  // namespace calvix::xlsx
