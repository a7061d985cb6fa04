// formats/xlsx/write/chartex_part_writer.h — write_chartex_part: a chart of the six
// chartex kinds (histogram, waterfall, funnel, treemap, sunburst, box and
// whisker) as a cx:chartSpace part, and the fixed chart style and colour
// parts that go beside it.
//
// A chartex part names its data only through the hidden workbook names
// "_xlchart.v1.{n}": every reference is appended to the save's chart data
// names, which the workbook part publishes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/objects/chart.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// The cx:f element of a reference, appending the text to `names`; ` dir="row"`
// for a rectangle of one row and several columns.
std::string chartex_formula_element(const model::Workbook& workbook, std::size_t sheet,
                                    std::string_view text, std::vector<std::string>& names);

std::string write_chartex_part(const model::Workbook& workbook, std::size_t sheet,
                               const model::Chart& chart, std::vector<std::string>& names);

std::string write_chart_style_part();
std::string write_chart_colors_part();

}  // namespace calvix::xlsx
