// engine/tables/palettes.h — the colours of the built-in table and
// PivotTable styles, read from the style's name, and the cell style a pivot
// report cell gets from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/value.h"
#include "model/styles/color.h"
#include "model/styles/style.h"

namespace calvix::engine {

enum class TableStyleKind : std::uint8_t { Light, Medium, Dark };

struct TableStyleName {
    TableStyleKind kind = TableStyleKind::Medium;
    std::uint32_t number = 2;
};

// "TableStyleMedium9" → (Medium, 9); anything unreadable is (Medium, 2).
TableStyleName parse_table_style_name(std::string_view name);

struct TableStylePalette {
    model::Color header_font;
    std::optional<model::Color> header_fill;
    std::optional<model::Color> band1_fill;
    std::optional<model::Color> band2_fill;
    std::optional<model::Color> row_line;
    std::optional<model::Color> total_line;
    bool header_bold = true;
};

// The colours of a built-in table style; never fails.
TableStylePalette table_style_palette(std::string_view name);

struct PivotStylePalette {
    model::Color header_fill;
    model::Color header_font;
    model::Color line;
    model::Color filter_fill;
};

// The colours of a built-in PivotTable style ("PivotStyleLight16" …); never fails.
PivotStylePalette pivot_style_palette(std::string_view name);

// The style of one report cell: the row kind (0 inner item, 1 outer item,
// 2 filter, 3 after the filters, 4 header, 6 subtotal, 7 grand total,
// 8 message), the cell's role code (1 header … 8 message), its value,
// indent and number format, and the emphasis flag.
model::Style pivot_cell_style(const PivotStylePalette& palette, std::uint8_t row_kind,
                              std::uint8_t role, const Value& value, std::uint8_t indent,
                              std::optional<std::string_view> number_format, bool emphasis);

// The same from a report cell record with `style`, `value`, `indent` and an
// optional `number_format`.
template <class ReportCell>
model::Style pivot_cell_style(const PivotStylePalette& palette, std::uint8_t row_kind,
                              const ReportCell& cell, bool emphasis) {
    std::optional<std::string_view> format;
    if (cell.number_format) format = std::string_view(*cell.number_format);
    return pivot_cell_style(palette, row_kind, cell.style, cell.value, cell.indent, format,
                            emphasis);
}

}  // namespace calvix::engine
