// engine/command_families/data/validation/validation_list.cpp — list items of a rule.
#include "engine/command_families/data/validation/validation_list.h"

#include <algorithm>

#include "calc/pass/eval_formula.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "formula/parser.h"
#include "model/rules/data_validation.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// The text of a literal list between its delimiters.
std::string literal_body(std::string_view t) {
    // The size test keeps a lone quote from counting as both the opening and the closing one,
    // which would make the length below wrap around.
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
        std::string out;
        const std::string_view inner = t.substr(1, t.size() - 2);
        for (std::size_t i = 0; i < inner.size(); ++i) {
            out.push_back(inner[i]);
            // Of two quotes in a row the first has just been copied and the second is skipped, so
            // "say ""hi""" yields say "hi".
            if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
        }
        return out;
    }
    // Without a matching pair of quotes, only those at the ends are stripped: an unclosed
    // "open,ended becomes open,ended. Text that is empty or nothing but quotes has no body.
    const std::size_t first = t.find_first_not_of('"');
    if (first == std::string_view::npos) return {};
    return std::string(t.substr(first, t.find_last_not_of('"') - first + 1));
}

std::vector<std::string> split_items(std::string_view body) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // When no comma is left, comma is the body's size and start moves one past it, ending the
    // loop. The comparison includes equality, so the piece after a final comma is visited too;
    // "a,,b," gives four pieces, of which the two empty ones are dropped.
    while (start <= body.size()) {
        const std::size_t comma = std::min(body.find(',', start), body.size());
        const std::string_view piece = trim_white_space(body.substr(start, comma - start));
        if (!piece.empty()) items.emplace_back(piece);
        start = comma + 1;
    }
    return items;
}

void add_value_item(std::vector<std::string>& items, const Value& v) {
    if (v.is_empty()) return;
    items.push_back(v.display_text());
}

}  // namespace

// Decides between splitting the text and evaluating it. The quote test runs first, so a quoted
// list that contains an exclamation mark is still literal.
bool is_literal_list(std::string_view text) {
    if (text.starts_with('"')) return true;
    // An exclamation mark is taken as the sign of a sheet reference, as in Other!A1, without
    // parsing.
    if (text.find('!') != std::string_view::npos) return false;
    const auto tree = formula::parse_formula(text);
    // Text that is no formula can only be meant as plain items.
    if (!tree) return true;
    switch (tree->kind()) {
        case formula::ExprKind::Ref:
        case formula::ExprKind::StructRef:
        case formula::ExprKind::Name:
        // A function call (OFFSET, INDIRECT …) computes its list: splitting
        // its text at the commas would give pieces of the formula.
        case formula::ExprKind::Func:
        case formula::ExprKind::Call:
            return false;
        // Constants and operator expressions end up here, so "42", "TRUE" and "1+2" are one-item
        // lists of their own text.
        default:
            return true;
    }
}

std::vector<std::string> validation_list_items(const model::Workbook& workbook, std::uint64_t sheet,
                                               const model::Validation& rule, const Clock& clock) {
    const std::string_view t = trim_white_space(rule.f1);
    // A literal list needs no workbook, so it is returned before the sheet is looked up.
    if (is_literal_list(t)) return split_items(literal_body(t));
    if (!workbook.find_sheet(sheet)) return {};
    const CellRef anchor = rule.ranges.empty() ? CellRef{0, 0} : rule.ranges.front().start;
    // Evaluated at the anchor with nothing moved, so every cell of the rule gets the same items
    // even when the source is a relative reference.
    const Value v = calc::eval_formula_text(workbook, sheet, anchor.row, anchor.col, t, clock);
    std::vector<std::string> items;
    if (v.is_array()) {
        for (const Value& element : v.as_array().data) add_value_item(items, element);
    } else if (!v.is_error()) {
        add_value_item(items, v);
    }
    return items;
}

// Compares whole items, folding only ASCII letters; trimming is left to the code that builds the
// items, so spaces around text make it differ.
bool contains_ignore_case(std::span<const std::string> items, std::string_view text) noexcept {
    return std::any_of(items.begin(), items.end(),
                       [&](const std::string& item) { return eq_ignore_ascii_case(item, text); });
}

}  // namespace calvix::engine
