// model/defined_name.cpp — DefinedName: telling LAMBDA names apart, and
// keeping the parsed formula.
#include "model/defined_name.h"

#include <algorithm>
#include <string_view>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "formula/parser.h"

namespace calvix::model {

bool DefinedName::is_lambda() const noexcept {
    std::string_view rest = formula;
    rest.remove_prefix(std::min(rest.find_first_not_of('='), rest.size()));
    rest = trim_white_space_start(rest);
    // "LAMBDA(" is ASCII, so a match of the first seven bytes always ends on
    // a character boundary.
    constexpr std::string_view kHead = "LAMBDA(";
    return rest.size() >= kHead.size() && eq_ignore_ascii_case(rest.substr(0, kHead.size()), kHead);
}

void DefinedName::keep_parsed() {
    auto tree = formula::parse_formula(formula, /*localized=*/false, /*union_at_top=*/true);
    parsed = FormulaPtr::make(Formula::with_text(
        formula, tree ? std::optional<formula::Expr>(std::move(*tree)) : std::nullopt));
}

void DefinedName::set_formula(std::string text) {
    formula = std::move(text);
    keep_parsed();
}

const Formula* DefinedName::kept_formula() const noexcept {
    // (The record keeps the name's text as given.)
    if (!parsed || parsed->kept_text() != std::string_view(formula)) return nullptr;
    return &*parsed;
}

}  // namespace calvix::model
