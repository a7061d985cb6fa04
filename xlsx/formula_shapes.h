// xlsx/formula_shapes.h — FormulaShapes: formulas of a worksheet read once
// per distinct shape. A column filled with one relative formula stores it
// once per cell (A1+1, A2+1, ...); the first is parsed and each later one is
// the remembered tree moved to its cell, kept only when it prints back as
// exactly the text the file holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/cell_ref.h"
#include "formula/expr.h"
#include "model/cells/formula.h"

namespace calvix::xlsx {

class FormulaShapes {
  public:
    // The formula of `text` (trimmed file text) at `at`, when a formula of
    // the same shape read before moves there and prints back as `text`; none
    // otherwise (the caller parses it and calls remember).
    std::optional<model::Formula> reuse(std::string_view text, CellRef at);
    // Remembers the parsed tree of `text` at `at` as its shape's model.
    void remember(std::string_view text, const formula::Expr& tree, CellRef at);

  private:
    struct Model {
        formula::Expr tree;
        CellRef at;
        std::uint32_t misses = 0;  // tries in a row that did not print back
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    // The text with every run of digits as one '#': texts that differ only
    // in their row numbers (and constants) share a key.
    std::string_view key_of(std::string_view text);

    std::unordered_map<std::string, Model, KeyHash, std::equal_to<>> models_;
    std::string key_;
    std::string printed_;  // the moved tree's text, in a buffer kept from cell to cell
};

}  // namespace calvix::xlsx
