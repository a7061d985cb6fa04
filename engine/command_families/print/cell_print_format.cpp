// engine/command_families/print/cell_print_format.cpp — a cell's printed style, the
// conditional overrides and its fill colour.
#include "engine/command_families/print/cell_print_format.h"

#include "engine/tables/table_cell_style.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/sheet_objects.h"
#include "model/workbook.h"

namespace calvix::engine {

// Works out how a cell looks in print: the style it uses, its conditional-format result and the
// colour behind it. cell_print_format starts from the cell's plain style, lays the table style
// over it, then the conditional one, and picks the fill from the outcome. Colours pass through
// resolve_print_color, which falls back to `automatic` when a colour has no RGB value. The result
// points at the plain style instead of copying it, so it must not outlive the workbook.
pdf::PdfColor resolve_print_color(const model::Color& color, const model::Theme& theme,
                                  pdf::PdfColor automatic) {
    const auto rgb = color.to_rgb(theme);
    return rgb ? pdf_color(*rgb) : automatic;
}

const model::Style& plain_print_style(const model::Workbook& wb, const model::Sheet& sheet,
                                      std::uint32_t row, std::uint32_t col) {
    return wb.styles->get(sheet.style_at(row, col));
}

namespace {

std::uint8_t mix_channel(std::uint32_t fg, std::uint32_t bg, int shift) {
    // One part foreground to three parts background: 0 over 255 gives 765 / 4 = 191. The sum is at
    // most 1020, so the result fits a byte.
    return static_cast<std::uint8_t>((((fg >> shift) & 0xFF) + 3 * ((bg >> shift) & 0xFF)) / 4);
}

}  // namespace

CellPrintFormat cell_print_format(const model::Workbook& wb, std::size_t sheet_index,
                                  const model::Sheet& sheet, std::uint32_t row, std::uint32_t col,
                                  CfStatsCache* cache) {
    CellPrintFormat f;
    f.plain = &plain_print_style(wb, sheet, row, col);
    // The first table holding the cell lays its style's colours over it.
    if (const model::Table* table = sheet.table_at(row, col))
        f.overridden = table_cell_style(wb, sheet_index, *table, row, col);
    if (cache) {
        f.cond = cond_format_style(*cache, wb, sheet_index, row, col);
        if (f.cond && f.cond->style) {
            // The plain style belongs to the workbook, so it is copied before the merge. Merging
            // after the table step lets conditional formats win over the table's colours.
            if (!f.overridden) f.overridden = *f.plain;
            merge_differential_style(*f.overridden, *f.cond->style);
        }
    }
    const model::Theme& theme = *wb.theme;
    // Read only now, when `overridden` is settled; a colour scale still goes before this fill.
    const model::Fill& fill = f.style().fill;
    if (f.cond && f.cond->color_scale) {
        f.has_fill = true;
        f.fill = pdf_color(*f.cond->color_scale);
    } else if (fill.pattern == model::PatternType::Solid) {
        // A solid fill with an automatic colour paints nothing.
        if (!fill.fg.is_auto()) {
            f.has_fill = true;
            f.fill = resolve_print_color(fill.fg, theme);
        }
    } else if (fill.pattern != model::PatternType::None) {
        // Other patterns are printed as one flat mixed colour; with both colours automatic, black
        // over white gives 191 in each channel.
        const pdf::PdfColor fg = resolve_print_color(fill.fg, theme, 0x000000);
        const pdf::PdfColor bg = resolve_print_color(fill.bg, theme, 0xFFFFFF);
        f.has_fill = true;
        f.fill = pdf::PdfColor{mix_channel(fg, bg, 0)} |
                 (pdf::PdfColor{mix_channel(fg, bg, 8)} << 8) |
                 (pdf::PdfColor{mix_channel(fg, bg, 16)} << 16);
    }
    return f;
}

}  // namespace calvix::engine
