// formats/xlsx/write/chart_series_writer.h — the c:ser elements of a chart part: the
// series' name, colour and markers as its plot asks for them, trendlines, and
// data sources written as references with a cache of the current cell values
// (or as literals for array constants).
//
// Nothing here changes the workbook or fails: a reference that does not
// resolve, names a missing sheet or covers more cells than the cache limit
// is written without its cache.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "core/value.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

enum class PlotType { Bar, Line, Pie, Doughnut, Area, Scatter, Bubble, Radar, Stock };

// One plot element: `flag` is horizontal bars for Bar, stacked for Line and
// with lines for Scatter; `markers` is for Line; `grouping` for Bar and Area.
struct PlotForm {
    PlotType type = PlotType::Bar;
    bool flag = false;
    bool markers = false;
    std::string_view grouping;
};

// What a chart text names, resolved against the workbook.
struct ChartRef {
    std::size_t sheet = 0;
    RangeRef range;  // corners ordered
};

struct NameRef {
    std::string name;
    std::optional<std::size_t> sheet;           // the sheet it is qualified with
    const model::DefinedName* found = nullptr;  // the defined name, when there is one
};

std::optional<ChartRef> resolve_chart_ref(const model::Workbook& workbook, std::size_t sheet,
                                          std::string_view text);
std::optional<NameRef> resolve_name_ref(const model::Workbook& workbook, std::size_t sheet,
                                        std::string_view text);
// The c:f text: a reference in file form, a name qualified by its sheet, or
// "[0]!" and the name for a workbook-wide or undefined name.
std::string chart_ref_for_file(const model::Workbook& workbook, std::size_t sheet,
                               std::string_view text);
// The values of the reference row by row; none when it does not resolve or
// covers more than the cache limit (whole rows and columns cut to the used
// range first).
std::optional<std::vector<Value>> chart_ref_values(const model::Workbook& workbook,
                                                   std::size_t sheet, std::string_view text);
// The text a literal series name is written with: what lies between the
// double quotes of a name that (trimmed) begins and ends with one, else the
// name as it stands.
std::string_view literal_series_name(std::string_view name);

// The pieces between commas and semicolons (empty ones included).
std::vector<std::string_view> split_array_items(std::string_view text);

std::string write_num_source(std::string_view element, std::string_view text,
                             const model::Workbook& workbook, std::size_t sheet);
std::string write_str_source(std::string_view element, std::string_view text,
                             const model::Workbook& workbook, std::size_t sheet);

// The texts of multi-level categories, one list per level, innermost first
// (at most four levels); `across_columns` when each level is a column.
std::vector<std::vector<std::string>> category_levels(const RangeRef& rect,
                                                      const model::Sheet& sheet,
                                                      bool across_columns, std::size_t levels,
                                                      std::size_t points);

// `<a:srgbClr …/>` of a series or trendline colour; empty for none and Auto.
std::string chart_color_text(const std::optional<model::Color>& color,
                             const model::Workbook& workbook);

std::string write_chart_series(const model::Series& series, std::size_t position,
                               const PlotForm& plot, const model::Workbook& workbook,
                               std::size_t sheet);

}  // namespace calvix::xlsx
