// ui/grid_cell/grid_cell_text.cpp — the cases of a cell's grid text, first
// match wins: formula view, hidden zero, fitted General number, check box,
// number format.
#include "ui/grid_cell/grid_cell_text.h"

#include <algorithm>
#include <cmath>

#include "engine/display/cell_text.h"
#include "model/styles/indexed_colors.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"
#include "numfmt/general_fit.h"
#include "numfmt/number_format.h"
#include "numfmt/rendered_text.h"

namespace calvix::ui::grid {

namespace {

// The widest General text the grid fits into a cell.
constexpr float kGeneralMaxChars = 11;
// Points a General number keeps free inside its cell.
constexpr float kGeneralInset = 4;

}  // namespace

// Turns a cell's value and style into the string, colour and fill that the painter draws.
// grid_cell_text tries its cases in order and returns at the first match, so only what passes them
// all reaches the compiled number format. That last step alone asks section_color for a colour and
// may set a fill. The earlier returns leave both at the defaults of CellText, and of them only the
// fitted General number sets numeric.
std::optional<ScreenColor> section_color(numfmt::FormatColor color) noexcept {
    using numfmt::FormatColor;
    // Looked up directly by tag, so the order of the entries must follow the order of
    // FormatColor's tags.
    static constexpr std::uint32_t kNamed[8] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00,
                                                0xFF00FF, 0xFF0000, 0xFFFFFF, 0xFFFF00};
    if (color.tag == FormatColor::kNone) return std::nullopt;
    if (color.tag < 8) return opaque_hex(kNamed[color.tag]);
    // Index 1 reads table entry 8 and index 56 reads entry 63; the range check comes first because
    // it bounds the array access.
    if (color.tag == FormatColor::kIndexed && color.index >= FormatColor::kMinIndex &&
        color.index <= FormatColor::kMaxIndex)
        return opaque_hex(model::kDefaultIndexedColors[color.index + 7u]);
    return opaque_hex(0x000000);
}

CellText grid_cell_text(const model::Workbook& workbook, const model::Sheet& sheet,
                        std::uint32_t row, std::uint32_t col, const Value& value,
                        const model::Style& style, float available_width, float digit_width) {
    CellText out;
    if (sheet.show_formulas) {
        model::CellPtr cell = sheet.cells().get(row, col);
        // A hidden formula falls through to the later cases, so the cell shows its value even
        // while the sheet shows formulas.
        if (cell && cell->has_formula() && !engine::formula_hidden(workbook, sheet, row, col)) {
            out.text = '=' + std::string(cell->formula->text());
            return out;
        }
    }
    if (!sheet.show_zeros && value.is_number() && value.as_number() == 0) return out;

    const std::string_view code = style.num_fmt.view();
    if (code == "General" && value.is_number()) {
        const float digit = std::max(digit_width, 1.0f);
        // With 64 points available and digits 7 wide, (64 - 4) / 7 = 8.57 gives 8 characters. A
        // cell narrower than the inset gives a negative count, which the clamp lifts to 1.
        const float fit = std::floor((available_width - kGeneralInset) / digit);
        // NaN widths count as the narrowest cell.
        const float chars = std::clamp(std::isnan(fit) ? 1.0f : fit, 1.0f, kGeneralMaxChars);
        const auto budget = static_cast<std::size_t>(chars);
        std::optional<std::string> text = numfmt::format_general_fit(value.as_number(), budget);
        // A number with no form short enough becomes a row of hashes as long as the budget, for
        // example ### for 3.
        out.text = text ? std::move(*text) : std::string(budget, '#');
        out.numeric = true;
        return out;
    }
    if (code == "checkbox" && (value.is_bool() || value.is_empty())) return out;

    numfmt::RenderedText rendered = numfmt::compile_number_format_cached(code)->render(
        value, model::is_1904(workbook.date_system));
    out.text = std::move(rendered.text);
    out.numeric = rendered.is_number;
    if (rendered.has_fill()) {
        out.fill_char = static_cast<char32_t>(rendered.fill_char);
        // Measured against out.text because rendered.text has already been moved from; the cap
        // keeps the offset within the string.
        out.fill_pos = std::min(rendered.fill_pos, out.text.size());
    }
    if (const std::optional<ScreenColor> color = section_color(rendered.colour)) {
        out.has_color = true;
        out.color = *color;
    }
    return out;
}

}  // namespace calvix::ui::grid
