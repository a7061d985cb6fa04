// xlsx/formula_shapes.cpp — reading repeated relative formulas once.
#include "xlsx/formula_shapes.h"

#include "formula/printer.h"
#include "formula/rewrite.h"

namespace calvix::xlsx {

namespace {

// A shape whose moved tree keeps printing differently is given up: each try
// costs a move and a print on top of the parse.
constexpr std::uint32_t kMaxMisses = 8;
// Distinct shapes remembered per sheet; past this every formula is parsed.
constexpr std::size_t kMaxModels = 1 << 16;

// Texts the shape is not tried on: error literals (a moved reference that
// leaves the grid prints as one) and bracketed references.
bool shape_candidate(std::string_view text) {
    return !text.empty() && text.find_first_of("#[") == std::string_view::npos;
}

}  // namespace

std::string_view FormulaShapes::key_of(std::string_view text) {
    key_.clear();
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            if (key_.empty() || key_.back() != '#') key_.push_back('#');
        } else {
            key_.push_back(c);
        }
    }
    return key_;
}

std::optional<model::Formula> FormulaShapes::reuse(std::string_view text, CellRef at) {
    if (!shape_candidate(text)) return std::nullopt;
    const auto it = models_.find(key_of(text));
    if (it == models_.end() || it->second.misses >= kMaxMisses) return std::nullopt;
    Model& m = it->second;
    formula::Expr moved = formula::offset_refs(m.tree, std::int64_t{at.row} - m.at.row,
                                               std::int64_t{at.col} - m.at.col);
    printed_.clear();
    formula::write_formula(printed_, moved);
    if (printed_ != text) {
        ++m.misses;
        return std::nullopt;
    }
    m.misses = 0;
    return model::Formula{model::CompactText(std::string_view(printed_)), std::move(moved),
                          std::nullopt, false};
}

void FormulaShapes::remember(std::string_view text, const formula::Expr& tree, CellRef at) {
    if (!shape_candidate(text)) return;
    const std::string_view key = key_of(text);
    if (const auto it = models_.find(key); it != models_.end()) {
        it->second.tree = tree;
        it->second.at = at;
        return;
    }
    if (models_.size() >= kMaxModels) return;
    models_.emplace(std::string(key), Model{tree, at, 0});
}

}  // namespace calvix::xlsx
