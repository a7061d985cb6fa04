// model/cells/cell.h — Cell: what one position of a sheet holds, a value, an
// optional shared formula and a style index.
//
// Copying a cell copies its value (text and array payloads stay shared by
// reference count), shares its formula and copies the style index; nothing
// else is copied. A cell is blank when it holds nothing the store needs to
// keep: an Empty value, no formula and the default style 0. A formula cell is
// never blank, whatever its value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "core/value.h"
#include "model/cells/formula.h"

namespace calvix::model {

struct Cell {
    // The constant entered, or the last result of the formula.
    Value value;
    // Index into the workbook's style table; 0 is the default style.
    std::uint32_t style = 0;
    // The formula; the empty handle for a constant.
    FormulaPtr formula;

    Cell() noexcept = default;
    // A cell of `value`, with `formula` (or none) and `style`: the order in
    // which cells are spelled everywhere, Cell{value, formula, style}.
    Cell(Value v, FormulaPtr f = {}, std::uint32_t s = 0) noexcept  // NOLINT: cells convert
        : value(std::move(v)), style(s), formula(std::move(f)) {}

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
};

static_assert(sizeof(Cell) == 24, "a cell is its value, its style and its formula handle");

}  // namespace calvix::model
