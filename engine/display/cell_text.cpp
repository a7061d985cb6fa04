// engine/display/cell_text.cpp — display, view and edit texts of a cell.
#include "engine/display/cell_text.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "core/cell_input.h"
#include "core/date_serial.h"
#include "core/unicode.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"
#include "numfmt/rendered_text.h"

namespace calvix::engine {

namespace {

// Produces the texts of a cell for showing and for editing. The display path takes the stored or
// spilled value, renders it with the effective style's number format and turns a fill into one
// space; the view path puts the formula text first when the sheet shows formulas and the formula
// is not hidden. The edit path starts from the cell's input text and changes it only where typing
// it back would lose the value's type or a date format can give a readable form.
bool workbook_date1904(const model::Workbook& workbook) noexcept {
    return model::is_1904(workbook.date_system);
}

const model::Style& effective_style(const model::Workbook& workbook, const model::Sheet& sheet,
                                    std::uint32_t row, std::uint32_t col) {
    return workbook.styles->get(sheet.style_at(row, col));
}

// True when `text` reads back as a Number within 1e-9 of `x`.
bool reads_back_as(std::string_view text, double x, bool date1904) {
    const CellInput input = parse_cell_input(text, date1904);
    // The tolerance is far below one second (about 1.16e-5 of a day), so a text that drops a
    // fraction of a second does not pass.
    return input.value.is_number() && std::fabs(input.value.as_number() - x) < 1e-9;
}

bool has_date_section(const numfmt::NumberFormat& format) noexcept {
    for (const numfmt::FormatSection& section : format.sections)
        if (section.kind == numfmt::SectionKind::DateTime) return true;
    return false;
}

// A date and time in the fixed form that typed input reads back:
// 2023-03-15 09:05:00, the time alone below 1, the date alone for a whole
// number. None when the serial is no date.
std::optional<std::string> plain_date_time_text(double x, bool date1904) {
    const auto parts = serial_to_datetime(date1904, x);
    if (!parts) return std::nullopt;
    char date[32];
    char time[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", parts->year, parts->month, parts->day);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", parts->hour, parts->minute, parts->second);
    if (x < 1.0) return std::string(time);
    if (x != std::floor(x)) return std::string(date) + ' ' + time;
    return std::string(date);
}

// The edit text of a Text value: an apostrophe keeps a text that would be
// read as something else (a number, a formula, a Boolean...) a text.
std::string text_edit_text(const std::string& base, std::string_view code, bool date1904) {
    const std::string_view text = base;
    // Under the "@" format the text goes back as it is, even one that begins with "=" or an
    // apostrophe.
    if (code == "@" || text.empty()) return base;
    bool quote = text.front() == '\'' || text.front() == '=';
    // A sign followed by a letter or a parenthesis, such as "-a" or "+(", is quoted without asking
    // the parser. "-5" or a lone "-" is left to the parse below.
    if (!quote && (text.front() == '+' || text.front() == '-') && text.size() > 1) {
        const char second = text[1];
        quote = is_ascii_letter(static_cast<unsigned char>(second)) || second == '(';
    }
    if (!quote) {
        const CellInput input = parse_cell_input(base, date1904);
        // The text must come back as the identical text: "12" parses as a number, so it becomes
        // '12, and a text the parser would alter is quoted as well.
        quote = !(input.value.is_text() && input.value.as_text() == base);
    }
    return quote ? '\'' + base : base;
}

std::string number_edit_text(std::string base, double x, std::string_view code, bool date1904) {
    const numfmt::NumberFormatPtr format = numfmt::compile_number_format_cached(code);
    // Only formats with a date or time section change the edit text; under any other format the
    // number keeps its input text.
    if (!has_date_section(*format)) return base;
    std::string rendered = format->render(Value::number(x), date1904).text;
    // The cell's own format is preferred, but it may show only part of the serial: 45000.5 shown
    // as 12:00 reads back as 0.5, so the fixed form 2023-03-15 12:00:00 is tried next. If that
    // fails too, the input text stands.
    if (reads_back_as(rendered, x, date1904)) return rendered;
    std::optional<std::string> candidate = plain_date_time_text(x, date1904);
    if (!candidate) return base;
    if (reads_back_as(*candidate, x, date1904)) return std::move(*candidate);
    return base;
}

}  // namespace

std::string text_with_fill_space(numfmt::RenderedText rendered) {
    std::string text = std::move(rendered.text);
    if (rendered.has_fill()) {
        const std::size_t pos = rendered.fill_pos;
        // Only at a character boundary: never inside a multi-byte character.
        const bool boundary =
            pos == text.size() ||
            (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80);
        // With the text "$5" and the fill at position 1 the result is "$ 5". A position past the
        // end or on a UTF-8 continuation byte (top bits 10) leaves the text without the space.
        if (boundary) text.insert(pos, 1, ' ');
    }
    return text;
}

std::string format_value_text(const model::Workbook& workbook, const Value& value,
                              std::string_view code) {
    return format_value_with(*numfmt::compile_number_format_cached(code),
                             workbook_date1904(workbook), value);
}

std::string format_value_with(const numfmt::NumberFormat& format, bool date1904,
                              const Value& value) {
    return text_with_fill_space(format.render(value, date1904));
}

std::string cell_display_text(const model::Workbook& workbook, const model::Sheet& sheet,
                              std::uint32_t row, std::uint32_t col) {
    const model::Style& style = effective_style(workbook, sheet, row, col);
    // A null pointer means there is neither a stored nor a spilled value; the format then renders
    // an Empty value.
    const Value* value = sheet.value_ref_at(row, col);
    return format_value_text(workbook, value ? *value : Value(), style.num_fmt.view());
}

std::string cell_view_text(const model::Workbook& workbook, const model::Sheet& sheet,
                           std::uint32_t row, std::uint32_t col) {
    if (sheet.show_formulas) {
        model::CellPtr cell = sheet.cells().get(row, col);
        // Only a cell that holds the formula itself shows it; the other cells of its spill range
        // fall through to their display text.
        if (cell && cell->has_formula() && !formula_hidden(workbook, sheet, row, col))
            return '=' + std::string(cell->formula->text());
    }
    return cell_display_text(workbook, sheet, row, col);
}

bool formula_hidden(const model::Workbook& workbook, const model::Sheet& sheet, std::uint32_t row,
                    std::uint32_t col) {
    // The hidden flag of a style has no effect until the sheet is protected.
    if (!sheet.protection->has_value()) return false;
    CellRef judged{row, col};
    model::CellPtr cell = sheet.cells().get(row, col);
    // A cell without a formula is judged by its spill anchor: if A1 spills over A1:A3, asking
    // about A2 reads the style of A1. Outside a spill range there is no formula to hide.
    if (!cell || !cell->has_formula()) {
        const auto anchor = sheet.spill_anchor(row, col);
        if (!anchor) return false;
        judged = *anchor;
    }
    return effective_style(workbook, sheet, judged.row, judged.col).protection.hidden;
}

std::string cell_edit_text(const model::Workbook& workbook, const model::Sheet& sheet,
                           std::uint32_t row, std::uint32_t col) {
    model::CellPtr cell = sheet.cells().get(row, col);
    // Without a stored cell the editor starts empty, even where the display text shows a spilled
    // value.
    if (!cell) return {};
    std::string base =
        sheet.cell_pictures->contains(CellRef{row, col}) ? std::string() : cell->input_text();
    // Formulas leave here because the steps below look at the value's type: a formula with a text
    // result would otherwise get an apostrophe and become plain text when entered again.
    if (cell->has_formula()) return base;
    const std::string_view code = workbook.styles->get(cell->style).num_fmt.view();
    const bool d1904 = workbook_date1904(workbook);
    if (cell->value.is_text()) return text_edit_text(base, code, d1904);
    if (cell->value.is_number())
        return number_edit_text(std::move(base), cell->value.as_number(), code, d1904);
    return base;
}

}  // namespace calvix::engine
