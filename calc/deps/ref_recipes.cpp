// calc/deps/ref_recipes.cpp — recipes of the references of tree blocks.
#include "calc/deps/ref_recipes.h"

#include <algorithm>

#include "calc/deps/ref_rect.h"
#include "calc/deps/reference_collection.h"
#include "functions/catalogue.h"

namespace calvix::calc {

namespace {

using formula::ExprKind;
using formula::detail::NodeRec;

// Whether the call node collects nothing of its own (its arguments are
// nodes of the tree) and leaves the formula not volatile.
bool plain_call(formula::Node call) {
    const functions::FunctionEntry* fn = functions::find_function(call.name());
    return fn != nullptr && !fn->is_volatile && !fn->volatile_when_collected &&
           !(fn->resizes_sum_range && call.arg_count() == 3);
}

}  // namespace

const RefRecipes::Recipe* RefRecipes::find(const formula::detail::Store* block) const noexcept {
    for (std::size_t i = 0; i < kRecipes; ++i)
        if (blocks_[i] == block) return &recipes_[i];
    return nullptr;
}

std::span<const Area> RefRecipes::made(const Recipe& recipe, formula::Node root,
                                       std::uint64_t sheet) noexcept {
    const NodeRec* nodes = root.store()->nodes();
    for (std::uint8_t i = 0; i < recipe.count; ++i)
        out_[i] = moved_ref_area(nodes[recipe.refs[i]], root, sheet);
    return std::span<const Area>(out_.data(), recipe.count);
}

std::optional<std::span<const Area>> RefRecipes::areas(const formula::Expr& tree,
                                                       std::uint64_t sheet) noexcept {
    if (!tree.moved()) return std::nullopt;
    const formula::Node root = tree.root();
    const Recipe* recipe = find(root.store());
    if (recipe == nullptr || !recipe->usable) return std::nullopt;
    return made(*recipe, root, sheet);
}

void RefRecipes::learn(const formula::Expr& tree, std::uint64_t sheet,
                       std::span<const Area> collected, bool is_volatile) {
    if (!tree.moved()) return;
    const formula::Node root = tree.root();
    const formula::detail::Store* block = root.store();
    if (find(block) != nullptr) return;
    Recipe& recipe = recipes_[next_];
    blocks_[next_] = block;
    next_ = (next_ + 1) % kRecipes;
    recipe = Recipe{};
    recipe.kept = tree;
    // A block without a recipe is kept too: its later formulas are not
    // checked again.
    if (is_volatile) return;
    const NodeRec* nodes = root.store()->nodes();
    for (std::uint32_t i = 0; i <= root.id(); ++i) {
        const NodeRec& r = nodes[i];
        if (is_literal_or_missing(root.at(i))) continue;
        switch (r.kind) {
            case ExprKind::Unary:
            case ExprKind::Paren:
                break;
            case ExprKind::Binary:
                if (static_cast<formula::BinaryOp>(r.op) == formula::BinaryOp::Range) return;
                break;
            case ExprKind::Ref:
                if (((r.op >> 2) & 3) != formula::SheetTarget::Current || recipe.count == kMaxRefs)
                    return;
                recipe.refs[recipe.count++] = i;
                break;
            case ExprKind::Func:
                if (!plain_call(root.at(i))) return;
                break;
            default:
                return;
        }
    }
    // The collection itself is the judge: the rule holds for this block
    // when its references came out as the nodes lie.
    const std::span<const Area> mine = made(recipe, root, sheet);
    recipe.usable = std::equal(
        mine.begin(), mine.end(), collected.begin(), collected.end(),
        [](const Area& a, const Area& b) { return a.sheet == b.sheet && a.range() == b.range(); });
}

}  // namespace calvix::calc
