// formats/xlsx/formula_shapes.h — FormulaShapes: formulas of a worksheet read once
// per distinct shape. A column filled with one relative formula stores it
// once per cell (A1+1, A2+1, ...); the first is parsed and each later one is
// the remembered tree moved to its cell, kept only when it prints back as
// exactly the text the file holds.
//
// Whether it prints back is told without printing for a move along its
// column: texts of one shape differ only in their runs of digits, and the
// moved tree's text differs from the model's only in the row numbers of
// relative references, each by the move. The model learns which runs those
// are from one trial move at its first move along the column; a move to another column,
// or a model whose runs could not be told apart, is printed and compared.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "formula/expr.h"
#include "model/cells/formula.h"

namespace calvix::xlsx {

class FormulaShapes {
  public:
    // How a moved tree is checked against the file's text: by its digit runs
    // where that tells (the reader's way), or always by printing it (tests
    // compare the two).
    enum class Check : std::uint8_t { Digits, Printed };

    explicit FormulaShapes(Check check = Check::Digits) : check_(check) {}
    // A copy finds its models afresh (the ones it knew were the other's).
    FormulaShapes(const FormulaShapes& other)
        : check_(other.check_), models_(other.models_), runs_(other.runs_) {}
    FormulaShapes& operator=(const FormulaShapes& other) {
        if (this != &other) *this = FormulaShapes(other);
        return *this;
    }
    // A move keeps them: the map's nodes move along.
    FormulaShapes(FormulaShapes&&) noexcept = default;
    FormulaShapes& operator=(FormulaShapes&&) noexcept = default;
    ~FormulaShapes() = default;

    // The formula of `text` (trimmed file text) at `at`, when a formula of
    // the same shape read before moves there and prints back as `text`; none
    // otherwise (the caller parses it and calls remember).
    std::optional<model::Formula> reuse(std::string_view text, CellRef at);
    // Remembers the parsed tree of `text` at `at` as its shape's model.
    void remember(std::string_view text, const formula::Expr& tree, CellRef at);

  private:
    // A run of digits in a text: where it lies, and for a model's run
    // whether it is the row number of a relative reference (its value moves
    // with the formula) or stays as written.
    struct Run {
        std::uint32_t begin = 0;
        std::uint32_t size = 0;
        std::uint32_t value = 0;  // the row number, for a run that moves
        bool moves = false;
    };
    struct Model {
        formula::Expr tree;
        CellRef at;
        std::uint32_t misses = 0;  // tries in a row that did not print back
        // Whether its runs are told apart (moves along its column then need
        // no print): learnt at the first such move, as few models see one.
        enum class Runs : std::uint8_t { Unknown, Told, Untold } runs_state = Runs::Unknown;
        std::string text;  // the file text, for the runs that stay
        std::vector<Run> runs;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    // The text with every run of digits as one '#': texts that differ only
    // in their row numbers (and constants) share a key. The runs are left in
    // `runs_`.
    std::string_view key_of(std::string_view text);
    // Sets the model's runs from one trial move of its tree; false when they
    // cannot be told apart.
    bool learn_runs(Model& m);
    // True when the model moved down by `dr` rows prints as `text`, whose
    // runs are in `runs_`.
    bool runs_match(const Model& m, std::string_view text, std::int64_t dr) const;

    // The model of `key`, or null: the shapes found last are compared
    // first, as a row of formulas filled down meets the same few in turn
    // and comparing a key costs less than hashing it.
    Model* find_model(std::string_view key);

    // The text expected of the formula just below one that was its model
    // moved along its column: the same text with each run that moves one
    // row further (A6+1 after A5+1). A text equal to it is that model moved
    // one row further, which one comparison tells instead of the runs.
    struct Next {
        Model* model = nullptr;  // none: nothing expected
        std::uint64_t era = 0;   // the models were as they were then
        CellRef at;              // where it is expected
        std::string text;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> moving;  // runs: begin, size
    };
    // Expects below `at` the model `m` moved, from `text` (its runs in
    // runs_), which it was there.
    void expect_next(Model& m, std::string_view text, CellRef at);
    // Moves the expectation one row further; false when a run would grow
    // by a digit or pass the grid's last row (nothing is expected then).
    static bool step_down(Next& next);

    Check check_;
    std::unordered_map<std::string, Model, KeyHash, std::equal_to<>> models_;
    // Models found lately, by their keys (the map's nodes never move).
    static constexpr std::size_t kRecentModels = 8;
    std::array<std::pair<std::string_view, Model*>, kRecentModels> recent_{};
    std::size_t recent_next_ = 0;
    std::string key_;
    std::vector<Run> runs_;
    std::string printed_;  // a moved tree's text, in a buffer kept from cell to cell
    // The expectations of a few columns, by column number; and the era of
    // the models, which a model changed ends (its expectations go with it).
    static constexpr std::size_t kNexts = 16;
    std::array<Next, kNexts> nexts_{};
    std::uint64_t era_ = 0;
};

}  // namespace calvix::xlsx
