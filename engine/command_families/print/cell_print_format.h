// engine/command_families/print/cell_print_format.h — the printed look of one cell: its
// style with the conditional-format overrides applied, the conditional
// result (data bar, colour scale, hidden value) and what is painted behind
// it; and colours resolved for the PDF page (red in the lowest byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/cond_format/cond_format_style.h"
#include "model/styles/style.h"
#include "pdf/pdf_document.h"

namespace calvix::engine {

struct CellPrintFormat {
    std::optional<CfOutcome> cond;
    bool has_fill = false;
    pdf::PdfColor fill = 0;

    // The style it prints with: the workbook's own, unless a table style or
    // conditional formats changed it.
    const model::Style& style() const { return overridden ? *overridden : *plain; }

    const model::Style* plain = nullptr;
    std::optional<model::Style> overridden;
};

// An RGB colour packed for the PDF page.
constexpr pdf::PdfColor pdf_color(model::Rgb c) noexcept {
    return pdf::PdfColor{c.r} | (pdf::PdfColor{c.g} << 8) | (pdf::PdfColor{c.b} << 16);
}

// A model colour for the page; `automatic` stands for Auto.
pdf::PdfColor resolve_print_color(const model::Color& color, const model::Theme& theme,
                                  pdf::PdfColor automatic = 0);

// The style the cell itself states: the stored cell's, else the row's, else
// the column's, else the default.
const model::Style& plain_print_style(const model::Workbook& wb, const model::Sheet& sheet,
                                      std::uint32_t row, std::uint32_t col);

// The cell's printed look: its table's style inside a table, else its own;
// `cache` is none when the sheet has no conditional formats.
CellPrintFormat cell_print_format(const model::Workbook& wb, std::size_t sheet_index,
                                  const model::Sheet& sheet, std::uint32_t row, std::uint32_t col,
                                  CfStatsCache* cache);

}  // namespace calvix::engine
