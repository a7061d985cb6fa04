// model/cells/cell.h — Cell: what the cell store keeps for one position of a sheet,
// a value, an optional shared formula and a style index.
//
// Copying a cell copies its value (text and array payloads stay shared by
// reference count), shares its formula and copies the style index; nothing
// else is copied. A cell is blank when it holds nothing the store needs to
// keep: an Empty value, no formula and the default style 0. A formula cell is
// never blank, whatever its value.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/value.h"
#include "model/cells/formula.h"

namespace calvix::model {

struct Cell {
    // The constant entered, or the last result of the formula. Its tail
    // padding holds the column of a cell kept in the store (see below), so
    // that a numeric cell is 24 bytes, not 32.
    [[no_unique_address]] Value value;

  private:
    // The cell store's room for the cell's column (24 bits, little end
    // first) while the cell sits in one of its leaves; meaningless anywhere
    // else. An assignment through a Cell leaves it alone, so writing a cell
    // in place never moves it; detail::BandSlot reads and copies it.
    std::uint8_t store_col_[3] = {0, 0, 0};

  public:
    // Index into the workbook's style table; 0 is the default style.
    std::uint32_t style = 0;
    // The formula; the empty handle for a constant.
    FormulaPtr formula;

    Cell() noexcept = default;
    // A cell of `value`, with `formula` (or none) and `style`: the order in
    // which cells are spelled everywhere, Cell{value, formula, style}.
    Cell(Value v, FormulaPtr f = {}, std::uint32_t s = 0) noexcept  // NOLINT: cells convert
        : value(std::move(v)), style(s), formula(std::move(f)) {}
    Cell(const Cell&) noexcept = default;
    Cell(Cell&&) noexcept = default;
    Cell& operator=(const Cell& other) noexcept {
        value = other.value;
        style = other.style;
        formula = other.formula;
        return *this;
    }
    Cell& operator=(Cell&& other) noexcept {
        value = std::move(other.value);
        style = other.style;
        formula = std::move(other.formula);
        return *this;
    }
    ~Cell() = default;

    bool has_formula() const noexcept { return static_cast<bool>(formula); }
    bool is_blank() const noexcept { return value.is_empty() && !formula && style == 0; }

    // The text that stands for the content when it is edited or searched:
    // "=" and the formula text for a formula cell (its value is ignored),
    // otherwise the value's display text ("" for Empty, an error's literal,
    // the General text of a number, the first element of an array).
    std::string input_text() const;

    // Equality of content: values by Value::eq, formulas both absent or both
    // present and equal by Formula::eq (sharing one record does not matter),
    // and the same style index.
    bool eq(const Cell& other) const;

  protected:
    static constexpr std::uint32_t kStoreColLimit = 1u << 24;
    std::uint32_t store_col() const noexcept {
        return std::uint32_t{store_col_[0]} | std::uint32_t{store_col_[1]} << 8 |
               std::uint32_t{store_col_[2]} << 16;
    }
    void set_store_col(std::uint32_t col) noexcept {
        store_col_[0] = static_cast<std::uint8_t>(col);
        store_col_[1] = static_cast<std::uint8_t>(col >> 8);
        store_col_[2] = static_cast<std::uint8_t>(col >> 16);
    }
};

static_assert(sizeof(Cell) == 24, "a cell is its value, its style and its formula handle");

}  // namespace calvix::model
