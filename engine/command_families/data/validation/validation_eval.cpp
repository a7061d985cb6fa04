// engine/command_families/data/validation/validation_eval.cpp — rule formulas moved,
// evaluated and compared.
#include "engine/command_families/data/validation/validation_eval.h"

#include <algorithm>

#include "calc/pass/eval_formula.h"
#include "engine/helpers/validation_edits.h"

namespace calvix::engine {

bool compare_with_bounds(model::RuleOperator op, double x, std::optional<double> bound1,
                         std::optional<double> bound2) noexcept {
    using Op = model::RuleOperator;
    // A bound that could not be evaluated refuses every operator, NotEqual included, and this must
    // come before the dereference below.
    if (!bound1) return false;
    const double b = *bound1;
    switch (op) {
        case Op::Between:
        case Op::NotBetween: {
            if (!bound2) return false;
            // Sorting the bounds lets 10 and 1 describe the same range as 1 and 10.
            const double lo = std::min(b, *bound2), hi = std::max(b, *bound2);
            const bool inside = lo <= x && x <= hi;
            // NotBetween is spelled out instead of negating inside: a NaN x is neither inside nor
            // below nor above, so it fails both operators.
            return op == Op::Between ? inside : (x < lo || x > hi);
        }
        case Op::Equal:
            return x == b;
        case Op::NotEqual:
            return x != b;
        case Op::Greater:
            return x > b;
        case Op::Less:
            return x < b;
        case Op::GreaterOrEqual:
            return x >= b;
        case Op::LessOrEqual:
            return x <= b;
    }
    return false;
}

// Equal cells return at once with any leading equals sign still in place, so callers must accept
// text with or without it.
std::string shift_formula_text(std::string_view text, CellRef from, CellRef to) {
    if (from == to) return std::string(text);
    // For an empty text, or one made only of equals signs, the search returns npos; clamping it to
    // the size yields an empty body, where substr would otherwise throw.
    const std::string_view body = text.substr(std::min(text.find_first_not_of('='), text.size()));
    std::string moved = shift_validation_formula(body, from, to);
    // The helper gives its input back when the text does not parse or no
    // reference moves: then the text stays exactly as given.
    if (moved == body) return std::string(text);
    return moved;
}

// The text is moved first and then evaluated at the cell, so relative references and the formula's
// own position agree. For anchor A1 and cell A4, "A1*2" runs as "A4*2" in A4.
Value eval_validation_formula(const model::Workbook& workbook, std::uint64_t sheet, CellRef cell,
                              CellRef anchor, std::string_view text, const Clock& clock) {
    const std::string shifted = shift_formula_text(text, anchor, cell);
    return calc::eval_formula_text(workbook, sheet, cell.row, cell.col, shifted, clock);
}

std::optional<double> eval_validation_bound(const model::Workbook& workbook, std::uint64_t sheet,
                                            CellRef cell, CellRef anchor, std::string_view text,
                                            const Clock& clock) {
    const Value v = eval_validation_formula(workbook, sheet, cell, anchor, text, clock);
    // A text result is read in the 1900 date system whatever the workbook's.
    auto number = v.to_number_1900();
    // Having no number is kept apart from 0: a blank reference is a bound of 0, while an error
    // gives none and makes compare_with_bounds refuse.
    if (!number) return std::nullopt;
    return *number;
}

}  // namespace calvix::engine
