// formats/xlsx/write/sheet_head_xml.h — the head of a worksheet part: sheetPr,
// dimension, sheetViews, sheetFormatPr and cols, and the width conversion
// from pixels to the file's character widths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/cell_ref.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// A width in pixels as the file's width: characters of a 7-pixel digit with
// a 5-pixel margin, in steps of 1/256, chosen so that it reads back as the
// same whole number of pixels (64 px gives 9.140625).
double pixels_to_file_width(float pixels);

// A height in pixels as points rounded to hundredths (20 px gives 15).
double pixels_to_points(float pixels);

// Nothing when the outline summaries are below and right, with no tab
// colour and no fit-to-page.
void write_sheet_pr(std::string& out, const model::Sheet& sheet);
// `used`: the range holding everything the cell data writes; A1 when none.
void write_dimension(std::string& out, const std::optional<RangeRef>& used);
void write_sheet_views(std::string& out, const model::Sheet& sheet, bool tab_selected);
void write_sheet_format_pr(std::string& out, const model::Sheet& sheet);
// Nothing when no column (below column 16384) has settings. Style ids at or
// above `style_count` are written as 0.
void write_cols(std::string& out, const model::Sheet& sheet, std::uint32_t style_count);

// One col element for columns first..last (0-based) with the run's settings.
void write_col_element(std::string& out, std::uint32_t first, std::uint32_t last,
                       const model::LineInfo& line, float default_width, std::uint32_t style_count);

// outlineLevel (capped at 7) and collapsed of a row or col element, when set.
void push_outline_attrs(std::string& out, const model::LineInfo& line);

// A style id as written: ids the table does not hold become 0.
constexpr std::uint32_t written_style(std::uint32_t style, std::uint32_t style_count) noexcept {
    return style < style_count ? style : 0;
}

}  // namespace calvix::xlsx
