// formats/xlsx/write/styles_writer.h — write_styles_part: the styles part of a save.
// One xf per style of the workbook's StyleTable, in table order, so a cell's
// style index is its xf index; fonts, fills, borders and number formats are
// shared; then the named cell styles and the differential formats.
#pragma once

#include <span>
#include <string>

#include "formats/xlsx/write/dxf_list.h"
#include "formats/xlsx/write/number_format_ids.h"
#include "model/workbook.h"

namespace calvix::xlsx {

// The bytes of xl/styles.xml. `num_fmts` starts empty and is left holding
// every custom code with its id for the parts written afterwards;
// `extra_num_fmts` are codes those parts need listed (pivot tables).
std::string write_styles_part(const model::Workbook& workbook, const DxfList& dxfs,
                              std::span<const std::string> extra_num_fmts, NumFmtTable& num_fmts);

// Whether any style of the table is the checkbox pseudo-format, for which the
// package writer adds the feature property bag part.
bool has_checkbox_style(const model::StyleTable& styles);

// The pseudo number-format code that marks a checkbox cell.
inline constexpr std::string_view kCheckboxFormatCode = "checkbox";

}  // namespace calvix::xlsx
