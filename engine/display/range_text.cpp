// engine/display/range_text.cpp — the tab-separated text of a range.
#include "engine/display/range_text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/limits.h"
#include "engine/display/cell_text.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"
#include "numfmt/general_fit.h"
#include "numfmt/render_number.h"
#include "numfmt/rendered_text.h"

namespace calvix::engine {

RangeRef clipboard_text_range(const RangeRef& range) noexcept {
    const std::uint64_t rows = std::uint64_t(range.end.row) - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t(range.end.col) - range.start.col + 1;
    if (rows * cols <= kClipboardCellsMax) return range;
    // The block never reaches past the range: cells that were not selected
    // must not reach the clipboard.
    RangeRef cut = range;
    cut.end.row = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        std::uint64_t(range.start.row) + kClipboardCutRows - 1, range.end.row));
    cut.end.col = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        std::uint64_t(range.start.col) + kClipboardCutCols - 1, range.end.col));
    return cut;
}

ClipboardCellText::ClipboardCellText(const model::Workbook& workbook, const model::Sheet& sheet)
    : workbook_(workbook), sheet_(sheet), date1904_(model::is_1904(workbook.date_system)) {}

const numfmt::NumberFormat& ClipboardCellText::format_of(std::uint32_t style) {
    // Indices past the table read as style 0, so they share its slot.
    const std::size_t slot = style < workbook_.styles->styles.size() ? style : 0;
    if (slot >= formats_.size()) formats_.resize(slot + 1);
    numfmt::NumberFormatPtr& format = formats_[slot];
    if (!format)
        format = numfmt::compile_number_format_cached(workbook_.styles->get(style).num_fmt.view());
    return *format;
}

const Value* ClipboardCellText::shown_value(std::uint32_t row, std::uint32_t col,
                                            model::CellPtr stored, std::uint32_t& style) const {
    const Value* value = nullptr;
    style = 0;
    if (stored) {
        style = stored->style;
        if (!stored->value.is_empty() || stored->has_formula()) value = &stored->value;
    } else {
        style = sheet_.style_at(row, col);
    }
    if (!value && sheet_.has_spilled_values()) value = sheet_.value_ref_at(row, col);
    return value;
}

std::string ClipboardCellText::text(std::uint32_t row, std::uint32_t col, model::CellPtr stored) {
    if (sheet_.show_formulas && stored && stored->has_formula() &&
        !formula_hidden(workbook_, sheet_, row, col))
        return '=' + std::string(stored->formula->text());
    std::uint32_t style = 0;
    const Value* value = shown_value(row, col, stored, style);
    static const Value kEmpty;
    return text_with_fill_space(format_of(style).render(value ? *value : kEmpty, date1904_));
}

void ClipboardCellText::append_field(std::string& out, std::uint32_t row, std::uint32_t col,
                                     model::CellPtr stored) {
    if (!stored && !sheet_.has_spilled_values()) return;  // nothing shows there
    if (!(sheet_.show_formulas && stored && stored->has_formula())) {
        std::uint32_t style = 0;
        const Value* value = shown_value(row, col, stored, style);
        if (!value) return;  // Empty shows nothing in any format
        if (value->is_number() && std::isfinite(value->as_number()) &&
            format_of(style).is_general) {
            // What the General format shows: digits, sign, point and exponent,
            // none of which needs quoting.
            if (!numfmt::append_general_fit(out, value->as_number(), numfmt::kGeneralWidth))
                out += numfmt::kNumberSigns;
            return;
        }
    }
    const std::string field = text(row, col, stored);
    if (field.find_first_of("\t\n\"") == std::string::npos) {
        out += field;
        return;
    }
    out += '"';
    out += double_quotes(field);
    out += '"';
}

std::string double_quotes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        out += ch;
        if (ch == '"') out += '"';
    }
    return out;
}

namespace {

// The first row from which the sheet keeps nothing a row of its own: past
// every stored cell, every spilled value kept a cell
// and every stored block of an array kept whole. Below it a row shows only
// the rests of arrays kept whole.
std::uint64_t first_rest_row(const model::Sheet& sheet) noexcept {
    std::uint64_t first = 0;
    if (const std::optional<RangeRef> extent = sheet.cells().extent())
        first = std::uint64_t{extent->end.row} + 1;
    if (!sheet.spill_values->empty())
        first = std::max(first, std::uint64_t{sheet.spill_values->rbegin()->first.row} + 1);
    for (const auto& [range, block] : *sheet.spill_blocks)
        first = std::max(first, std::uint64_t{block.stored(range).end.row} + 1);
    return first;
}

// The last row of the stretch from `row` (at or past first_rest_row) that
// shows what `row` shows in the columns of `cut`: no row of the stretch but
// the first has a record of its own (a style, a height, hiding), and the
// same spill ranges cover all of them. At most `last`.
std::uint32_t same_rows_end(const model::Sheet& sheet, const RangeRef& cut, std::uint32_t row,
                            std::uint32_t last) noexcept {
    std::uint64_t end = last;
    if (const auto next = sheet.rows->lower_bound(row); next != sheet.rows->end()) {
        if ((*next).first == row) return row;
        end = std::min<std::uint64_t>(end, std::uint64_t{(*next).first} - 1);
    }
    for (const auto& [range, anchor] : *sheet.spill_ranges) {
        if (range.end.col < cut.start.col || range.start.col > cut.end.col) continue;
        if (range.start.row > row) {
            end = std::min<std::uint64_t>(end, std::uint64_t{range.start.row} - 1);
        } else if (range.end.row >= row) {
            end = std::min<std::uint64_t>(end, range.end.row);
        }
    }
    return static_cast<std::uint32_t>(end);
}

}  // namespace

std::string range_to_tsv(const model::Workbook& workbook, std::size_t sheet_index,
                         const RangeRef& range) {
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    if (!sheet) return {};
    const RangeRef cut = clipboard_text_range(range);
    ClipboardCellText texts(workbook, *sheet);
    std::string out;
    // Past what the sheet keeps row by row (a whole column's spill, whose
    // rest is one value), a stretch of rows that show the same is one line
    // written once and repeated, not a walk of each row.
    const std::uint64_t rest_from = first_rest_row(*sheet);
    for (std::uint64_t r = cut.start.row; r <= cut.end.row; ++r) {
        const auto row = static_cast<std::uint32_t>(r);
        if (sheet->row_hidden(row)) continue;
        const std::size_t line_start = out.size();
        const std::uint32_t same_end =
            r >= rest_from ? same_rows_end(*sheet, cut, row, cut.end.row) : row;
        std::uint64_t col = cut.start.col;
        const auto fill_to = [&](std::uint64_t end) {
            for (; col < end; ++col) {
                if (col != cut.start.col) out += '\t';
                texts.append_field(out, row, static_cast<std::uint32_t>(col), nullptr);
            }
        };
        for (const model::RowCell cell :
             sheet->cells().row_range(row, cut.start.col, cut.end.col)) {
            fill_to(cell.col);
            if (col != cut.start.col) out += '\t';
            texts.append_field(out, row, cell.col, model::CellPtr(cell.cell));
            col = std::uint64_t(cell.col) + 1;
        }
        fill_to(std::uint64_t(cut.end.col) + 1);
        out += '\n';
        if (same_end > row) {
            const std::string line = out.substr(line_start);
            const std::uint64_t repeats = same_end - row;
            out.reserve(out.size() + line.size() * repeats);
            for (std::uint64_t k = 0; k < repeats; ++k) out += line;
            r = same_end;
        }
    }
    return out;
}

}  // namespace calvix::engine
