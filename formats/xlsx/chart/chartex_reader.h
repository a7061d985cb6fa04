// formats/xlsx/chart/chartex_reader.h — read_chartex_part: a chartex part
// (cx:chartSpace) as one model Chart of the six chartex kinds.
//
// Series references usually read as the chart data names "_xlchart.v1.{n}";
// the package reader replaces them with those names' formulas once the
// workbook's names are known.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/shared/xml/xml_element.h"
#include "model/objects/chart.h"

namespace calvix::xlsx {

// One cx:data child of cx:chartData.
struct ChartexData {
    std::string id;
    std::optional<std::string> categories;
    std::optional<std::string> values;
};

std::optional<std::string> read_chartex_text(const std::vector<XmlElement>& tx_children);
std::optional<std::string> read_dim_reference(const XmlElement& dim);
std::vector<ChartexData> chartex_data_elements(const XmlElement& chart_data);

// None for a part without chart, plotArea or plotAreaRegion, without any
// series, or with a series of a layout the model has no kind for.
std::optional<model::Chart> read_chartex_part(const XmlElement& root);

}  // namespace calvix::xlsx
