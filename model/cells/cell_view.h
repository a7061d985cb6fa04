// model/cells/cell_view.h — CellView and CellPtr: a cell of the store read where
// it lies, without copying its value or its formula handle.
//
// A store keeps a cell's parts where they pack best, not necessarily side by
// side as one Cell record, so its readers get a view of the parts: their
// value, formula handle and style, under the names a Cell gives them. A view
// (and a CellPtr) stays good while the store it came from does not change.
// A Cell converts to a view of itself, so code that reads cells takes a
// CellView whichever it is handed; a view gives a Cell only when asked to
// copy (sharing the text, array and formula records, as a Cell copy does).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/value.h"
#include "model/cells/cell.h"
#include "model/cells/formula.h"

namespace calvix::model {

class CellView {
  public:
    const Value& value;
    const FormulaPtr& formula;
    const std::uint32_t style;

    CellView(const Value& value, const FormulaPtr& formula, std::uint32_t style) noexcept
        : value(value), formula(formula), style(style) {}
    CellView(const Cell& cell) noexcept  // NOLINT: every cell reads as a view
        : CellView(cell.value, cell.formula, cell.style) {}
    CellView(const CellView&) noexcept = default;
    CellView& operator=(const CellView&) = delete;
    ~CellView() = default;

    // A copy of the cell (asked for by name: a copy takes references).
    explicit operator Cell() const noexcept { return copy(); }
    Cell copy() const noexcept { return Cell{value, formula, style}; }

    bool has_formula() const noexcept { return static_cast<bool>(formula); }
    bool is_blank() const noexcept { return value.is_empty() && !formula && style == 0; }
    // As Cell::input_text and Cell::eq.
    std::string input_text() const;
    bool eq(CellView other) const;
};

// The stored cell a point read found, or none: used like a pointer to it.
// The style, a small number, travels by value.
class CellPtr {
  public:
    CellPtr() noexcept = default;
    CellPtr(std::nullptr_t) noexcept {}  // NOLINT: none converts
    CellPtr(const Value* value, const FormulaPtr* formula, std::uint32_t style) noexcept
        : value_(value), formula_(formula), style_(style) {}
    // The cell a view reads.
    explicit CellPtr(const CellView& view) noexcept
        : value_(&view.value), formula_(&view.formula), style_(view.style) {}
    CellPtr(const Cell* cell) noexcept  // NOLINT: a cell anywhere reads alike
        : value_(cell != nullptr ? &cell->value : nullptr),
          formula_(cell != nullptr ? &cell->formula : nullptr),
          style_(cell != nullptr ? cell->style : 0) {}

    explicit operator bool() const noexcept { return value_ != nullptr; }
    friend bool operator==(const CellPtr& p, std::nullptr_t) noexcept { return !p; }
    // The same stored cell.
    friend bool operator==(const CellPtr& a, const CellPtr& b) noexcept {
        return a.value_ == b.value_;
    }

    CellView operator*() const noexcept { return CellView(*value_, *formula_, style_); }
    // p->value and the like read the view a dereference makes.
    struct Arrow {
        CellView view;
        const CellView* operator->() const noexcept { return &view; }
    };
    Arrow operator->() const noexcept { return Arrow{**this}; }

  private:
    const Value* value_ = nullptr;
    const FormulaPtr* formula_ = nullptr;
    std::uint32_t style_ = 0;
};

}  // namespace calvix::model
