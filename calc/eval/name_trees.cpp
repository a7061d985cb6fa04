// calc/eval/name_trees.cpp — parsing defined names' formulas once per pass.
#include "calc/eval/name_trees.h"

#include <utility>

#include "core/expected.h"
#include "formula/parser.h"
#include "formula/walk.h"

namespace calvix::calc {

NameTree parse_name_tree(std::string_view text) {
    calvix::Expected<formula::Expr, formula::ParseError> parsed =
        formula::parse_formula(text, /*localized=*/false, /*union_at_top=*/true);
    // The empty result is kept by NameTrees::of like any other, so a text that fails is not parsed
    // again.
    if (!parsed) return {};
    // Read before the next line moves the tree out of `parsed`.
    const bool relative = formula::has_relative_refs(*parsed);
    return {std::move(*parsed), relative};
}

const NameTree& NameTrees::of(std::string_view text) {
    if (auto it = trees_.find(text); it != trees_.end()) return it->second;
    // The returned reference outlives later insertions, since rehashing an unordered_map never
    // moves its elements.
    return trees_.emplace(std::string(text), parse_name_tree(text)).first->second;
}

}  // namespace calvix::calc
