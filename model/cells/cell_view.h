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

    // The cell whose value and style are `body` and whose formula handle is
    // `formula`.
    CellView(const CellBody& body, const FormulaPtr& formula) noexcept
        : value(body.value), formula(formula), style(body.style) {}
    CellView(const Cell& cell) noexcept  // NOLINT: every cell reads as a view
        : CellView(cell, cell.formula) {}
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

    // The value and style the view reads, as they lie.
    const CellBody& body() const noexcept {
        // The value is the body's first member: the two share an address.
        return *reinterpret_cast<const CellBody*>(&value);
    }
};

// The stored cell a point read found, or none: used like a pointer to it,
// and as small as two pointers.
class CellPtr {
  public:
    CellPtr() noexcept = default;
    CellPtr(std::nullptr_t) noexcept {}  // NOLINT: none converts
    CellPtr(const CellBody* body, const FormulaPtr* formula) noexcept
        : body_(body), formula_(formula) {}
    // The cell a view reads.
    explicit CellPtr(const CellView& view) noexcept
        : body_(&view.body()), formula_(&view.formula) {}
    CellPtr(const Cell* cell) noexcept  // NOLINT: a cell anywhere reads alike
        : body_(cell), formula_(cell != nullptr ? &cell->formula : nullptr) {}

    explicit operator bool() const noexcept { return body_ != nullptr; }
    friend bool operator==(const CellPtr& p, std::nullptr_t) noexcept { return !p; }
    // The same stored cell.
    friend bool operator==(const CellPtr& a, const CellPtr& b) noexcept {
        return a.body_ == b.body_;
    }

    CellView operator*() const noexcept { return CellView(*body_, *formula_); }
    // p->value and the like read the view a dereference makes.
    struct Arrow {
        CellView view;
        const CellView* operator->() const noexcept { return &view; }
    };
    Arrow operator->() const noexcept { return Arrow{**this}; }

  private:
    const CellBody* body_ = nullptr;
    const FormulaPtr* formula_ = nullptr;
};

static_assert(sizeof(CellPtr) == 16, "a cell's place in two pointers");

}  // namespace calvix::model
