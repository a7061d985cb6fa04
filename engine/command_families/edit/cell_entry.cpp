// engine/command_families/edit/cell_entry.cpp — typed input to cell content.
#include "engine/command_families/edit/cell_entry.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/cell_input.h"
#include "formula/parser.h"
#include "formula/walk.h"
#include "functions/catalogue.h"
#include "functions/limits.h"
#include "model/lambda_calls.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Decides what typed text means for a given cell. interpret_cell_entry reads the cell's effective
// style first, because the number format there can override how the text is read. It then tries
// the cases in a fixed order: empty, text-formatted cell, formula, plain value. Formulas are
// parsed with missing parentheses supplied, and their argument counts are checked before a cell is
// made. The style table is the shared state, gaining an entry when an input implies a format or
// wrapping the cell lacks.
bool is_ascii_letter_byte(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// An entry read as a formula: "=…", or a sign followed by "(" or a letter
// that is not a number ("-A1", "+SUM(B1:B2)"; "-5" and "+" are not).
bool is_formula_text(std::string_view text) {
    if (text.empty()) return false;
    if (text.front() == '=') return true;
    if (text.size() < 2 || (text.front() != '+' && text.front() != '-')) return false;
    if (parse_number_text(text, false)) return false;
    return text[1] == '(' || is_ascii_letter_byte(text[1]);
}

// Changes ASCII letters only; other bytes, such as those of UTF-8 sequences, pass through
// unchanged.
std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}

// The format a date or time function implies in a General cell.
std::optional<std::string_view> implied_function_format(std::string_view printed) {
    const std::string upper = ascii_upper(printed);
    // Only the start of the formula is compared, bracket included: "TODAY()+1" gets a date format,
    // while "1+TODAY()" and "DATEVALUE(A1)" do not.
    for (const std::string_view head : {"TODAY(", "DATE(", "EDATE(", "EOMONTH(", "WORKDAY("})
        if (upper.starts_with(head)) return "m/d/yyyy";
    if (upper.starts_with("NOW(")) return "m/d/yyyy h:mm";
    if (upper.starts_with("TIME(")) return "h:mm AM/PM";
    return std::nullopt;
}

}  // namespace

std::uint32_t effective_style(const model::Workbook& workbook, std::size_t sheet, std::uint32_t row,
                              std::uint32_t col) {
    const model::Sheet* s = workbook.find_sheet(sheet);
    // A sheet that does not exist gives style 0.
    return s ? s->style_at(row, col) : 0;
}

std::uint32_t wrapping_style(model::Workbook& workbook, std::uint32_t style) {
    // Works on a copy, so the other cells that share `style` do not start to wrap.
    model::Style copy = workbook.styles->get(style);
    if (copy.align.wrap) return style;
    copy.align.wrap = true;
    return workbook.styles.write().intern(std::move(copy));
}

calvix::Expected<formula::Expr, CommandError> parse_entered_formula(std::string_view text) {
    return parse_entered_formula(text,
                                 [](std::string_view t) { return formula::parse_formula(t); });
}

calvix::Expected<formula::Expr, CommandError> parse_entered_formula(std::string_view text,
                                                                    FormulaReader read) {
    // The text as typed is tried first, and its error is the one kept, since errors from the
    // padded attempts would concern brackets the user never typed.
    auto first = read(text);
    if (first) return std::move(*first);
    std::string padded(text);
    for (int i = 0; i < kAddedParenthesesMax; ++i) {
        // One more bracket per round: "SUM(A1,(B1" parses on the second round as "SUM(A1,(B1))".
        padded += ')';
        if (auto again = read(padded)) return std::move(*again);
    }
    return std::unexpected(
        CommandError::message("There's a problem with this formula: " + first.error().message));
}

// Visits the whole tree, nested calls included, and keeps the first failure; later nodes are then
// skipped. Names the catalogue does not know pass unchecked.
std::optional<std::string> check_argument_counts(const formula::Expr& tree) {
    std::optional<std::string> failure;
    formula::visit(tree, [&](formula::Node node) {
        if (failure || node.kind() != formula::ExprKind::Func) return;
        const functions::FunctionEntry* entry = functions::find_function(node.name());
        if (entry == nullptr) return;
        const std::uint32_t n = node.arg_count();
        // The general limit on call arguments applies even to functions whose own maximum is
        // unlimited.
        const bool too_many = n >= kCallArgumentsMax ||
                              (entry->max_args != functions::kUnlimitedArgs && n > entry->max_args);
        if (n >= entry->min_args && !too_many) return;
        failure = std::string(entry->name) + " has too " + (n < entry->min_args ? "few" : "many") +
                  " arguments. Use " + std::string(entry->signature);
    });
    return failure;
}

// Null becomes empty text, and booleans take the spelling a user would type. Numbers, arrays and
// objects become their JSON text.
std::string json_to_cell_text(const nlohmann::json& value) {
    if (value.is_null()) return {};
    if (value.is_boolean()) return value.get<bool>() ? "TRUE" : "FALSE";
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

calvix::Expected<std::optional<model::Cell>, CommandError> interpret_cell_entry(
    std::string_view text, std::size_t sheet, std::uint32_t row, std::uint32_t col,
    model::Workbook& workbook) {
    const std::uint32_t d = effective_style(workbook, sheet, row, col);
    if (text.empty()) {
        // With the default style there is nothing to keep, so the cell can go. Any other style
        // stays on a blank cell, so emptying a coloured cell does not lose its colour.
        if (d == 0) return std::optional<model::Cell>();
        return model::Cell{Value::empty(), {}, d};
    }
    // This is a view, not a copy; its last use in each branch comes before the call that writes to
    // the style table.
    const std::string_view code = workbook.styles->get(d).num_fmt.view();
    // Must precede the formula test: in a text-formatted cell "=A1" is stored as those three
    // characters.
    if (code == "@") return model::Cell{Value::text_from_str(text), {}, d};

    if (is_formula_text(text)) {
        // Only '=' is dropped. A leading sign belongs to the expression, so "-A1" is parsed whole.
        const std::string_view body = text.front() == '=' ? text.substr(1) : text;
        auto tree = parse_entered_formula(body);
        if (!tree) return std::unexpected(tree.error());
        formula::Expr respelled = model::respell_lambda_calls(std::move(*tree), workbook);
        if (auto message = check_argument_counts(respelled))
            return std::unexpected(CommandError::message(*message));
        model::Formula f = model::Formula::from_tree(std::move(respelled));
        std::uint32_t style = d;
        // An implied format replaces General only; a format already chosen for the cell stays.
        if (code == "General") {
            if (const auto format = implied_function_format(f.text()))
                style = workbook.styles.write().with_num_fmt_text(d, *format);
        }
        return model::Cell{Value::empty(), model::FormulaPtr::make(std::move(f)), style};
    }

    CellInput input = parse_cell_input(text, workbook.date_system == model::DateSystem::D1904);
    // In a percentage cell a bare "5" means 5% and is stored as 0.05, while "0.5" is below 1 and
    // stays 0.5. Input with a percent sign or an implied format of its own is not divided.
    if (!input.format && text.find('%') == std::string_view::npos && code.ends_with('%') &&
        input.value.is_number() && std::abs(input.value.as_number()) >= 1.0)
        input.value = Value::number(input.value.as_number() / 100.0);
    std::uint32_t style = d;
    if (input.format && code == "General")
        style = workbook.styles.write().with_num_fmt_text(d, *input.format);
    // Applied last, on top of any implied format, so the cell ends up with both.
    if (text.find('\n') != std::string_view::npos) style = wrapping_style(workbook, style);
    return model::Cell{std::move(input.value), {}, style};
}

}  // namespace calvix::engine
