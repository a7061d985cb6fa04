// model/cells/formula.cpp — making formulas from text or trees, reading their trees,
// and comparing them.
#include "model/cells/formula.h"

#include <utility>

#include "core/record_pool.h"
#include "formula/parser.h"
#include "formula/printer.h"

namespace calvix::model {

Formula Formula::from_text(std::string_view text) {
    if (text.starts_with('=')) text.remove_prefix(1);
    auto parsed = formula::parse_formula(text);
    if (!parsed) return Formula{CompactText(text), std::nullopt, std::nullopt, false};
    return from_tree(std::move(*parsed));
}

Formula Formula::from_tree(formula::Expr tree) {
    std::string text = formula::formula_text(tree);
    return Formula{CompactText(text), std::move(tree), std::nullopt, false};
}

std::optional<formula::Expr> Formula::tree() const {
    if (parsed_tree) return parsed_tree;
    auto parsed = formula::parse_formula(text.view());
    if (!parsed) return std::nullopt;
    return std::move(*parsed);
}

bool Formula::eq(const Formula& other) const {
    if (dynamic != other.dynamic || text != other.text || array != other.array) return false;
    if (parsed_tree.has_value() != other.parsed_tree.has_value()) return false;
    return !parsed_tree || formula::Expr::eq(*parsed_tree, *other.parsed_tree);
}

}  // namespace calvix::model

namespace calvix {

// The box's size is fixed (FormulaPtr::kBoxBytes, at most 40): its pool is the
// shared one of that size.
static_assert(model::FormulaPtr::kBoxBytes <= RecordPool::kSharedUpTo);

void* RcBoxStorage<model::Formula>::take(std::size_t bytes) {
    return RecordPool::shared(bytes).take();
}

void RcBoxStorage<model::Formula>::give(void* box, std::size_t bytes) noexcept {
    RecordPool::shared(bytes).give(box);
}

}  // namespace calvix
