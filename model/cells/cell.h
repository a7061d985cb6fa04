// model/cells/cell.h — Cell: what the cell store keeps for one position of a sheet,
// a value, an optional shared formula and a style index.
//
// Copying a cell copies its value (text and array payloads stay shared by
// reference count), shares its formula and copies the style index; nothing
// else is copied. A cell is blank when it holds nothing the store needs to
// keep: an Empty value, no formula and the default style 0. A formula cell is
// never blank, whatever its value.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    // The cell store's room for the cell's column (24 bits, low byte
    // first) while the cell sits in one of its leaves; meaningless anywhere
    // else. A copy of a cell takes it along, but an assignment through a
    // Cell leaves it alone, so writing a cell in place never moves it;
    // detail::BandSlot reads and assigns it.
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
    // The column is read as one four-byte load of its three bytes and the
    // byte after them (another part of the cell), which is masked off: the
    // stores compare columns in their inner loops.
    std::uint32_t store_col() const noexcept {
        std::uint32_t word;
        std::memcpy(&word, col_bytes(), sizeof word);
        return word & (kStoreColLimit - 1);
    }
    void set_store_col(std::uint32_t col) noexcept { std::memcpy(store_col_, &col, 3); }
    void copy_store_col(const Cell& other) noexcept {
        std::memcpy(store_col_, other.store_col_, sizeof store_col_);
    }

  private:
    // The cell's bytes from the column's on: three of the column, then one
    // more that lies inside the cell too (a four-byte load stays in it).
    const unsigned char* col_bytes() const noexcept {
        return reinterpret_cast<const unsigned char*>(this) + col_offset();
    }
    unsigned char* col_bytes() noexcept {
        return reinterpret_cast<unsigned char*>(this) + col_offset();
    }
    std::size_t col_offset() const noexcept {
        const auto at =
            static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(store_col_) -
                                     reinterpret_cast<const unsigned char*>(this));
        assert(at + sizeof(std::uint32_t) <= sizeof(Cell));
        return at;
    }
};

static_assert(sizeof(Cell) == 24, "a cell is its value, its style and its formula handle");
// The column's bytes are read as the low three of a word.
static_assert(std::endian::native == std::endian::little);

}  // namespace calvix::model
