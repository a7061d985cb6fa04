// calc/deps/ref_recipes.h — RefRecipes: the references of a tree met again,
// read from its reference nodes without walking it.
//
// A formula filled down a column is one tree block moved cell by cell, and a
// rebuild of the dependency index collects every one of them: a walk of the
// nodes and, for every function call, a look-up of the function. A tree
// made only of constants, operators (the range operator aside), references
// to its own sheet and calls of known functions that neither are volatile
// nor read anything themselves collects exactly the rectangles of its
// reference nodes, in the order of its nodes, wherever it is moved. Only
// moved trees are looked at, as they alone share their blocks (a formula
// typed on its own has a block of its own and costs a test): the first of a
// block is collected as ever and the result checked against that rule; when
// it holds, the block's reference nodes are kept, and every later formula
// sharing the block reads them, moved as it is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "calc/base/operand.h"
#include "formula/expr.h"

namespace calvix::calc {

class RefRecipes {
  public:
    // The areas `tree` reads on sheet `sheet` when its block has a recipe;
    // none when the block has none or is not known (the caller collects the
    // tree, and tells learn). The span stays valid until the next call.
    std::optional<std::span<const Area>> areas(const formula::Expr& tree,
                                               std::uint64_t sheet) noexcept;
    // Notes what collecting `tree` on sheet `sheet` gave: the block has a
    // recipe from now on when the tree keeps to the rule and `collected` are
    // the rectangles of its reference nodes.
    void learn(const formula::Expr& tree, std::uint64_t sheet, std::span<const Area> collected,
               bool is_volatile);

  private:
    static constexpr std::size_t kRecipes = 8;
    static constexpr std::size_t kMaxRefs = 16;
    struct Recipe {
        formula::Expr kept;  // holds the block, so that its address names it alone
        bool usable = false;
        std::uint8_t count = 0;
        std::array<std::uint32_t, kMaxRefs> refs{};  // the reference nodes' ids
    };
    const Recipe* find(const formula::detail::Store* block) const noexcept;
    // The recipe's areas for `root` into out_.
    std::span<const Area> made(const Recipe& recipe, formula::Node root,
                               std::uint64_t sheet) noexcept;

    std::array<Recipe, kRecipes> recipes_{};
    std::array<const formula::detail::Store*, kRecipes> blocks_{};  // each recipe's block
    std::size_t next_ = 0;
    std::array<Area, kMaxRefs> out_{};
};

}  // namespace calvix::calc
