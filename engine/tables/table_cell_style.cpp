// engine/tables/table_cell_style.cpp — a table cell's shown style.
#include "engine/tables/table_cell_style.h"

#include <algorithm>
#include <string_view>

#include "engine/tables/palettes.h"
#include "model/sheet.h"
#include "model/styles/style_table.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Computes the style a table cell shows by starting from the cell's own style and laying the
// table's palette over it. table_cell_style sorts the cell into totals row, header or body,
// applies that part's fills, fonts and borders, and finishes with the column emphasis and the font
// for dark styles. A fill or font colour set on the cell itself wins over the palette's, while
// palette borders replace the cell's own.
void solid_fill(model::Style& style, const model::Color& color) {
    style.fill.pattern = model::PatternType::Solid;
    style.fill.fg = color;
    style.fill.bg = model::Color::automatic();
}

model::Style base_style(const model::Workbook& workbook, std::uint64_t sheet, std::uint32_t row,
                        std::uint32_t col) {
    const model::Sheet* found = workbook.find_sheet(sheet);
    if (!found) return model::Style();
    return workbook.styles->get(found->style_at(row, col));
}

}  // namespace

model::Style table_cell_style(const model::Workbook& workbook, std::uint64_t sheet,
                              const model::Table& table, std::uint32_t row, std::uint32_t col) {
    model::Style style = base_style(workbook, sheet, row, col);
    const TableStylePalette palette = table_style_palette(table.style);
    // The range's corners may come in any order, so the edges are worked out here before anything
    // is compared with them.
    const std::uint32_t first_row = std::min(table.range.start.row, table.range.end.row);
    const std::uint32_t last_row = std::max(table.range.start.row, table.range.end.row);
    const std::uint32_t first_col = std::min(table.range.start.col, table.range.end.col);
    const std::uint32_t last_col = std::max(table.range.start.col, table.range.end.col);

    const bool header = table.header_row && row == first_row;
    const std::uint32_t first_data = first_row + (table.header_row ? 1u : 0u);
    // The first data row has offset 0 and so takes the first band. The test keeps the unsigned
    // subtraction from wrapping for rows above it.
    const std::uint32_t data_offset = row > first_data ? row - first_data : 0;
    const std::uint32_t col_offset = col > first_col ? col - first_col : 0;
    // Both flags are read before the overlay starts; later, a palette fill or font could not be
    // told from the cell's own.
    const bool own_fill = style.fill.pattern != model::PatternType::None;
    const bool auto_font = style.font.color.is_auto();

    // In a table of one row with both header and totals switched on, the header wins.
    if (table.totals_row && !header && row == last_row) {
        style.font.bold = true;
        if (palette.total_line)
            style.borders.top = {model::BorderStyle::Double, *palette.total_line};
    } else if (header) {
        if (!own_fill && palette.header_fill) solid_fill(style, *palette.header_fill);
        if (auto_font) style.font.color = palette.header_font;
        style.font.bold = style.font.bold || palette.header_bold;
        if (palette.row_line) style.borders.bottom = {model::BorderStyle::Thin, *palette.row_line};
    } else {
        if (!own_fill) {
            // Even data rows take the first band when rows are banded. Otherwise column banding
            // decides, if it is on, and failing that the second band applies. With both on, row
            // offset 1 therefore alternates by column.
            const std::optional<model::Color>* band = &palette.band2_fill;
            if (table.banded_rows && data_offset % 2 == 0)
                band = &palette.band1_fill;
            else if (table.banded_cols)
                band = col_offset % 2 == 0 ? &palette.band1_fill : &palette.band2_fill;
            // An empty band means no fill, so the cell stays as it was.
            if (*band) solid_fill(style, **band);
        }
        // Closes a Light table with a line under its last row; a totals row never gets here, as it
        // was handled above.
        if (palette.row_line && row == last_row &&
            std::string_view(table.style).find("Light") != std::string_view::npos)
            style.borders.bottom = {model::BorderStyle::Thin, *palette.row_line};
    }
    if ((table.first_col && col == first_col) || (table.last_col && col == last_col))
        style.font.bold = true;
    // Comes last so that it reaches totals and body cells alike; the header already has its font
    // from the palette. 14 is the length of the prefix tested.
    if (table.style.size() >= 14 && std::string_view(table.style).starts_with("TableStyleDark") &&
        !header && auto_font)
        style.font.color = model::Color::theme(0, 0);
    return style;
}

}  // namespace calvix::engine
