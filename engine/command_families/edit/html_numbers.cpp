// engine/command_families/edit/html_numbers.cpp — text comparison, format inference and
// the number a pasted HTML cell recorded.
#include "engine/command_families/edit/html_numbers.h"

#include <cmath>

#include "core/finite_value.h"
#include "engine/limits.h"
#include "model/workbook.h"
#include "numfmt/text_function.h"

namespace calvix::engine {

namespace {

bool is_digit(char c) noexcept {
    // Takes the ASCII digits alone, matching the set infer_number_format searches for, so that
    // both tests agree on where the number begins and ends.
    return c >= '0' && c <= '9';
}

}  // namespace

std::string normalize_cell_text(std::string_view text) {
    return collapse_white_space(text, true);
}

std::string quote_format_literal(std::string_view text) {
    // The empty case keeps a missing prefix or suffix from adding an empty pair of quotes to the
    // code.
    if (text.empty()) return {};
    std::string out = "\"";
    // A quote inside would end the literal early. Dropping it makes text such as 5" print without
    // its quote, so the comparison in infer_number_format then rejects the code.
    for (const char c : text)
        if (c != '"') out += c;
    out += '"';
    return out;
}

std::optional<std::string> infer_number_format(std::string_view shown, double number) {
    const std::string t = normalize_cell_text(shown);
    // Splits the text at its first and last digit. "$1,234.50" gives prefix "$", body "1,234.50"
    // and no suffix; the comma and two decimals then give the code "$"#,##0.00 with the dollar
    // sign as a quoted literal.
    const std::size_t first = t.find_first_of("0123456789");
    if (first == std::string::npos) return std::nullopt;
    const std::size_t last = t.find_last_of("0123456789");
    std::string_view prefix = std::string_view(t).substr(0, first);
    const std::string_view body = std::string_view(t).substr(first, last - first + 1);
    const std::string_view suffix = std::string_view(t).substr(last + 1);
    for (const char c : body)
        if (!is_digit(c) && c != ',' && c != '.') return std::nullopt;
    if (number < 0) {
        // The format prints the minus sign itself, so the sign must lead the text and leaves the
        // prefix. "-$5" fits, while "($5)" and "$-5" are turned down.
        if (prefix.empty() || prefix.front() != '-') return std::nullopt;
        prefix.remove_prefix(1);
    }
    const std::size_t point = body.find('.');
    const std::size_t decimals = point == std::string_view::npos ? 0 : body.size() - point - 1;
    std::string code = quote_format_literal(prefix);
    code += body.find(',') != std::string_view::npos ? "#,##0" : "0";
    if (decimals > 0) {
        code += '.';
        code.append(std::min(decimals, kInferredDecimalsMax), '0');
    }
    code += quote_format_literal(suffix);
    const double x = number == 0 ? 0.0 : number;
    // The shape test lets through bodies such as "1.2.3" or "1,23", and the decimals may have been
    // capped; printing the number and comparing is what rejects those.
    const auto printed = numfmt::format_with_code(Value::number(x), code, false);
    if (!printed || normalize_cell_text(*printed) != t) return std::nullopt;
    return code;
}

void apply_html_number(model::Cell& cell, const HtmlCell& html, std::string_view field,
                       model::Workbook& workbook) {
    if (!html.has_number || cell.has_formula() || !cell.value.is_text()) return;
    const std::string_view code = workbook.styles->get(cell.style).num_fmt.view();
    if (code == "@") return;
    if (normalize_cell_text(html.cell_text) != normalize_cell_text(field)) return;
    const double x = html.number == 0 ? 0.0 : html.number;
    // The number is set before the format is looked at, so a cell with its own format keeps it,
    // and a General cell becomes numeric even when no format can be inferred.
    cell.value = finite_value(Value::number(x));
    if (code != "General") return;
    if (auto inferred = infer_number_format(field, html.number))
        cell.style = workbook.styles.write().with_num_fmt_text(cell.style, *inferred);
}

}  // namespace calvix::engine
