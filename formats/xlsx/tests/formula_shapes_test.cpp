// formats/xlsx/tests/formula_shapes_test.cpp — repeated formula shapes: the check by
// digit runs must take exactly the formulas the check by printing takes, and
// every formula taken must be the one its own text parses to.
#include "formats/xlsx/formula_shapes.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/limits.h"
#include "formats/xlsx/formula_file_text.h"
#include "formula/printer.h"

namespace calvix::xlsx {
namespace {

// One cell read as the sheet reader reads it: a shape reused when it fits,
// the text parsed and remembered otherwise. Answers whether it was reused.
struct Reader {
    FormulaShapes shapes;
    explicit Reader(FormulaShapes::Check check) : shapes(check) {}

    bool read(std::string_view text, CellRef at, std::string& failure) {
        const auto parsed = formula_tree_from_file(text);
        if (auto reused = shapes.reuse(text, at)) {
            if (!parsed || !reused->parsed_tree() ||
                !formula::Expr::eq(*reused->parsed_tree(), *parsed) ||
                reused->text() != formula::formula_text(*parsed)) {
                failure = "reused formula differs from the parse";
            }
            return true;
        }
        if (parsed) shapes.remember(text, *parsed, at);
        return false;
    }
};

// Random texts of a few shapes, each with its row numbers near the cell's
// own (so that most fit a move of the model), sometimes off by one, with
// constants that change, leading zeros, absolute parts, rows at the grid's
// edges and runs of digits in names, sheet names and literals.
std::string random_text(std::mt19937& rng, std::uint32_t shape, std::uint32_t row) {
    const auto pick = [&rng](std::uint32_t n) {
        return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng);
    };
    const auto near = [&](std::int64_t base) {
        std::int64_t r = base;
        if (pick(16) == 0) r += pick(2) ? 1 : -1;
        if (pick(40) == 0) r = kMaxRows + pick(3) - 1;
        if (pick(40) == 0) r = pick(2);
        return std::to_string(r);
    };
    const std::int64_t r = std::int64_t{row} + 1;
    const std::string k = std::to_string(pick(4) ? 1 : pick(12));
    switch (shape) {
        case 0:
            return "A" + near(r - 1) + "+" + k;
        case 1:
            return "$A$1*A" + near(r);
        case 2:
            return "SUM(A1:A" + near(r) + ")";
        case 3:
            return "SUM(B" + near(r) + ":D" + near(r) + ")";
        case 4:
            return "'Q1'!B" + near(r) + "*" + k;
        case 5:
            return "LOG10(A" + near(r) + ")+ATAN2(1," + k + ")";
        case 6:
            return "A" + near(r) + "+1.5E+" + k;
        case 7:
            return "$A" + near(r) + "*B$" + k;
        case 8:
            return "SUM(" + near(r) + ":" + near(r + 2) + ")";
        case 9:
            return "\"x" + k + "\"&A" + near(r);
        case 10:
            return "A" + near(r) + "+00" + k;
        case 11:
            return "A0" + near(r) + "+1";
        case 12:
            return "A" + near(r) + "+A1048576";
        default:
            return "IF(A" + near(r) + ">" + k + ",B" + near(r) + ",C" + near(r + 1) + ")";
    }
}

TEST(FormulaShapes, DigitRunsTakeWhatPrintingTakes) {
    std::mt19937 rng(54);
    std::size_t reused = 0;
    std::size_t cells = 0;
    for (int sheet = 0; sheet < 60; ++sheet) {
        Reader digits(FormulaShapes::Check::Digits);
        Reader printed(FormulaShapes::Check::Printed);
        // Rows down one column mostly, with jumps, steps back, other columns
        // and the grid's last rows.
        std::uint32_t row = std::uniform_int_distribution<std::uint32_t>(0, 40)(rng);
        if (sheet % 10 == 0) row = kMaxRows - 30;
        std::uint32_t col = 1;
        std::uint32_t shape = 0;
        for (int i = 0; i < 120; ++i) {
            // One shape for a stretch of cells, as a filled column holds.
            if (rng() % 8 == 0) shape = rng() % 14;
            const std::string text = random_text(rng, shape, row);
            const CellRef at{row, col};
            std::string failure;
            const bool a = digits.read(text, at, failure);
            const bool b = printed.read(text, at, failure);
            ASSERT_EQ(a, b) << text << " at row " << row + 1 << " col " << col;
            ASSERT_EQ(failure, "") << text;
            reused += a ? 1 : 0;
            ++cells;
            const std::uint32_t step = rng() % 12;
            if (step < 8) {
                row = std::min(row + 1, kLastRow);
            } else if (step < 9 && row > 0) {
                --row;
            } else if (step < 10) {
                row = std::min<std::uint32_t>(row + 5, kLastRow);
            } else if (step < 11) {
                col = (col + 1) % 4;
            }
        }
    }
    // The reuse must be common, or the comparison says little.
    EXPECT_GT(reused, cells / 6);
}

// Where the runs cannot be told apart, or the move leaves the grid, the
// text is parsed; where they can, the moved model is taken.
TEST(FormulaShapes, MovesAlongTheColumn) {
    struct Case {
        const char* first;
        CellRef first_at;
        const char* next;
        CellRef next_at;
        bool reused;
    };
    const Case cases[] = {
        {"A1+1", {1, 1}, "A2+1", {2, 1}, true},
        {"A1+1", {1, 1}, "A3+1", {2, 1}, false},
        {"A1+1", {1, 1}, "A2+2", {2, 1}, false},
        {"A9+1", {9, 1}, "A10+1", {10, 1}, true},
        {"A10+1", {10, 1}, "A9+1", {9, 1}, true},
        {"A1+1", {1, 1}, "A1+1", {1, 1}, true},
        {"$A$1+A2", {1, 1}, "$A$1+A3", {2, 1}, true},
        {"$A$1+A2", {1, 1}, "$A$2+A3", {2, 1}, false},
        {"A2+1", {1, 1}, "A02+1", {1, 1}, false},
        {"A2+1", {1, 1}, "A03+1", {2, 1}, false},
        // both edges of the grid: the trial moves leave it either way
        {"A1+A1048576", {5, 1}, "A2+A1048576", {6, 1}, false},
        {"A1048575+1", {5, 1}, "A1048576+1", {6, 1}, true},
        {"A1048576+1", {5, 1}, "A1048577+1", {6, 1}, false},
        {"A2+1", {5, 1}, "A1+1", {4, 1}, true},
        {"A1:A1048575", {5, 1}, "A2:A1048576", {6, 1}, true},
        // a literal's digits stay
        {"\"r1\"&A1", {0, 1}, "\"r2\"&A2", {1, 1}, false},
        // another column is printed and compared
        {"$A1*2", {0, 1}, "$A2*2", {1, 2}, true},
        {"A1*2", {0, 1}, "A2*2", {1, 2}, false},
    };
    for (const Case& c : cases) {
        for (const auto check : {FormulaShapes::Check::Digits, FormulaShapes::Check::Printed}) {
            Reader reader(check);
            std::string failure;
            EXPECT_FALSE(reader.read(c.first, c.first_at, failure)) << c.first;
            EXPECT_EQ(reader.read(c.next, c.next_at, failure), c.reused)
                << c.first << " then " << c.next;
            EXPECT_EQ(failure, "") << c.next;
        }
    }
}

// Columns filled down across the rows where a row number gains a digit or
// reaches the grid's last row, two columns whose expectations share a place
// (1 and 17), a shape that changes its constant and comes back, and a step
// back: the formula expected below the last is taken exactly when the
// runs or printing take it, and is the one its text parses to.
TEST(FormulaShapes, TheFormulaExpectedBelowIsTakenAsTheRunsTakeIt) {
    struct Cell {
        std::string text;
        CellRef at;
    };
    std::vector<Cell> cells;
    for (std::uint32_t r = 5; r < 120; ++r) {
        const std::string n = std::to_string(r + 1), up = std::to_string(r);
        cells.push_back({"A" + up + "+1", {r, 1}});
        cells.push_back({"SUM(B" + n + ":$C$9)*B" + up, {r, 17}});
        if (r % 37 == 0) cells.push_back({"C" + up + "*2", {r, 2}});
        cells.push_back({"C" + up + (r % 37 == 1 ? "*2" : "*3"), {r, 2}});
    }
    // Reading two rows below its own, down to the grid's last rows: the
    // formula of the last but one would read past the grid.
    for (std::uint32_t r = kMaxRows - 9; r < kMaxRows; ++r)
        cells.push_back({"A" + std::to_string(r) + "+A" + std::to_string(r + 3), {r, 3}});
    cells.push_back({"A40+1", {40, 1}});
    cells.push_back({"A41+1", {41, 1}});
    Reader digits(FormulaShapes::Check::Digits);
    Reader printed(FormulaShapes::Check::Printed);
    std::size_t reused = 0;
    for (const Cell& c : cells) {
        std::string failure;
        const bool a = digits.read(c.text, c.at, failure);
        const bool b = printed.read(c.text, c.at, failure);
        ASSERT_EQ(a, b) << c.text << " at row " << c.at.row + 1 << " col " << c.at.col;
        ASSERT_EQ(failure, "") << c.text;
        reused += a ? 1 : 0;
    }
    EXPECT_GT(reused, cells.size() * 9 / 10);
}

// More shapes in turn than the ones compared first, then a copy read on
// alone once the first is gone: each keeps finding its own models.
TEST(FormulaShapes, ManyShapesInTurnAndACopyFindTheirModels) {
    std::optional<Reader> first(std::in_place, FormulaShapes::Check::Digits);
    std::string failure;
    // Shapes told apart by a column letter (digits do not tell shapes apart).
    const auto text = [](std::uint32_t shape, std::uint32_t row) {
        const std::string r = std::to_string(row + 1);
        return "A" + r + "*2+" + std::string(1, static_cast<char>('C' + shape)) + r;
    };
    std::size_t reused = 0;
    for (std::uint32_t row = 0; row < 50; ++row)
        for (std::uint32_t shape = 0; shape < 12; ++shape)
            reused += first->read(text(shape, row), {row, 20}, failure) ? 1 : 0;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(reused, 12u * 49u);
    Reader copy(FormulaShapes::Check::Digits);
    copy.shapes = first->shapes;
    first.reset();
    for (std::uint32_t shape = 0; shape < 12; ++shape)
        EXPECT_TRUE(copy.read(text(shape, 60), {60, 20}, failure)) << shape;
    EXPECT_EQ(failure, "");
}

}  // namespace
}  // namespace calvix::xlsx
