// calc/eval/name_trees.h — NameTrees: the parsed formulas of defined names, kept
// for one recalculation pass or evaluate-only call so that a name called
// again and again (a LAMBDA that calls itself) is parsed once.
//
// A name whose record keeps its own tree (DefinedName::kept_formula) never
// reaches here. The others are parsed here on first use and kept by their
// formula text: the text alone decides the tree, so a name redefined since,
// or the same name in another workbook version, finds its own text's tree or
// none, never a stale one. Single-threaded, like the host that holds it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "formula/expr.h"

namespace calvix::calc {

// A defined name's formula, parsed as names are (the top-level comma is the
// union operator).
struct NameTree {
    // The tree; empty when the text does not parse.
    formula::Expr tree;
    // The tree holds a reference part not marked absolute, so it moves with
    // the cell that evaluates the name.
    bool relative = false;
};

// `text` parsed as a defined name's formula.
NameTree parse_name_tree(std::string_view text);

class NameTrees {
  public:
    // The tree of `text`, parsed on the first ask only.
    const NameTree& of(std::string_view text);

  private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, NameTree, TextHash, std::equal_to<>> trees_;
};

}  // namespace calvix::calc
