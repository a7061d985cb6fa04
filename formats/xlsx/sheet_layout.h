// formats/xlsx/sheet_layout.h — the worksheet elements that set a sheet's layout and
// view: sheetPr (tab colour, outline summaries), sheetViews, sheetFormatPr
// (default sizes), cols and mergeCells.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/expected.h"
#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/read_context.h"
#include "model/sheet.h"

namespace calvix::xlsx {

void read_sheet_pr(const XlsxReadContext& ctx, const XmlElement& element, model::Sheet& sheet);
void read_sheet_views(const XmlElement& element, model::Sheet& sheet);
void read_sheet_format_pr(const XmlElement& element, model::Sheet& sheet);
// `budget` starts at kMaxColumnAssignments for each sheet.
[[nodiscard]] calvix::Expected<void, XlsxError> read_cols(const XlsxReadContext& ctx,
                                                          const XmlElement& element,
                                                          model::Sheet& sheet,
                                                          std::uint64_t& budget);
void read_merge_cells(const XmlElement& element, model::Sheet& sheet);

// The pixel width of a width in characters at the standard digit width.
float column_width_pixels(double characters);

}  // namespace calvix::xlsx
