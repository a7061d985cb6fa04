// calc/eval/cell_info.cpp — CELL and its table of info types.
#include "calc/eval/cell_info.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "calc/eval/cell_format_code.h"
#include "calc/eval/evaluator.h"
#include "core/cell_ref.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// The cell CELL reports on: its place, and its sheet's record when the
// workbook has that sheet.
struct InfoTarget {
    EvalState* ctx;
    std::uint64_t sheet;
    std::uint32_t row;
    std::uint32_t col;
    const model::Sheet* record;

    const model::Workbook& workbook() const { return ctx->host->workbook(); }
    const model::Style& style() const { return workbook().styles->get(record->style_at(row, col)); }
};

Operand info_number(double x) {
    return Value::number(x);
}

Operand info_text(std::string_view s) {
    return Value::text_from_str(s);
}

double round_to_hundredths(double x) {
    return std::round(x * 100.0) / 100.0;
}

// The column width in characters, whole: widths are kept in pixels, and a
// character of the default font is 7 pixels with 5 of padding (12 pixels
// hold the first character). A column of the default width reports the
// whole characters the sheet's default is made of: files give it as a
// number of characters that was padded and rounded up to a multiple of 8
// pixels, so the characters are rounded down again (a base width of 10
// characters is 80 pixels, 10.71 characters, and reports 10).
Operand column_width(const InfoTarget& t) {
    if (t.record == nullptr) return info_number(std::round(8.43));
    const model::LineMap& cols = *t.record->cols;
    const auto line = cols.find(t.col);
    const model::LineInfo* info = line != cols.end() ? &line->second : nullptr;
    if (info != nullptr && info->hidden) return info_number(0);
    const bool own = info != nullptr && info->size;
    const double w = own ? *info->size : t.record->default_col_width;
    const double chars = round_to_hundredths(w <= 12 ? w / 12 : (w - 5) / 7);
    return info_number(own ? std::round(chars) : std::floor(chars));
}

Operand format_code(const InfoTarget& t) {
    if (t.record == nullptr) return info_text(cell_format_code(""));
    return info_text(cell_format_code(t.style().num_fmt.view()));
}

Operand info_locked(const InfoTarget& t) {
    return info_number(t.record != nullptr && t.style().protection.locked ? 1 : 0);
}

Operand value_kind(const InfoTarget& t) {
    const Value v = t.ctx->host->read_cell(t.sheet, t.row, t.col);
    return info_text(v.is_empty() ? "b" : v.is_text() ? "l" : "v");
}

Operand contents(const InfoTarget& t) {
    return t.ctx->host->read_cell(t.sheet, t.row, t.col);
}

Operand address(const InfoTarget& t) {
    return info_text("$" + column_letters(t.col) + "$" + std::to_string(std::uint64_t(t.row) + 1));
}

std::string_view info_sheet_name(const InfoTarget& t) {
    return t.record != nullptr ? std::string_view(t.record->name) : std::string_view();
}

// "folder/[Book.xlsx]Sheet1" of the file the workbook was last saved to (or
// read from); empty for a workbook never saved.
Operand file_name(const InfoTarget& t) {
    const std::string_view file = t.ctx->host->file_path();
    if (file.empty()) return info_text("");
    const std::filesystem::path path(file);
    const std::string book = "[" + path.filename().string() + "]" + std::string(info_sheet_name(t));
    return info_text((path.parent_path() / book).string());
}

struct InfoType {
    std::string_view name;
    Operand (*answer)(const InfoTarget&);
};

constexpr std::array<InfoType, 13> kInfoTypes{{
    {"row", [](const InfoTarget& t) { return info_number(double(t.row) + 1); }},
    {"col", [](const InfoTarget& t) { return info_number(double(t.col) + 1); }},
    {"type", value_kind},
    {"width", column_width},
    {"color", [](const InfoTarget&) { return info_number(0); }},
    {"format", format_code},
    {"prefix", [](const InfoTarget&) { return info_text(""); }},
    {"address", address},
    {"protect", info_locked},
    {"contents", contents},
    {"filename", file_name},
    {"sheetname", [](const InfoTarget& t) { return info_text(info_sheet_name(t)); }},
    {"parentheses", [](const InfoTarget&) { return info_number(0); }},
}};

}  // namespace

Operand eval_cell(EvalState& ctx, formula::Node call) {
    calvix::Expected<std::string, ErrorKind> info =
        eval_value(ctx, call.arg(0)).to_scalar().to_text();
    if (!info) return Operand::error(info.error());
    for (char& c : *info)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');

    InfoTarget target{&ctx, ctx.sheet, ctx.row, ctx.col, nullptr};
    if (call.arg_count() >= 2) {
        const Operand ref = eval_expr(ctx, call.arg(1));
        if (!ref.is_ref()) return Operand::error(ErrorKind::Value);
        if (ref.areas().empty()) return Operand::error(ErrorKind::Ref);
        const Area& a = ref.areas().front();
        target.sheet = a.sheet;
        target.row = a.start_row;
        target.col = a.start_col;
    }
    target.record = ctx.host->workbook().find_sheet(target.sheet);

    for (const InfoType& type : kInfoTypes)
        if (type.name == *info) return type.answer(target);
    return Operand::error(ErrorKind::Value);
}

}  // namespace calvix::calc
