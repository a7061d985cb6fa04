// calc/base/operand.h — Operand, what a sub-expression yields before its user
// decides what it needs (a value, a reference or a LAMBDA value), with the
// Area and AreaList of references and the Binding of a LET or LAMBDA scope.
//
// Copying an Operand is cheap: texts, arrays and LAMBDA values are shared by
// reference count; a reference copies its areas, and the common reference of
// one area is held inline, so a cell reference costs no allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/cell_ref.h"
#include "core/value.h"

namespace calvix::calc {

struct EvalState;

// One rectangle of a reference: rows and columns 0-based, start <= end, on
// the sheet at position `sheet` of the workbook's sheet list.
struct Area {
    std::uint32_t start_row = 0;
    std::uint32_t start_col = 0;
    std::uint32_t end_row = 0;
    std::uint32_t end_col = 0;
    std::uint64_t sheet = 0;

    static Area of_range(std::uint64_t sheet, const RangeRef& r) noexcept {
        return {r.start.row, r.start.col, r.end.row, r.end.col, sheet};
    }
    RangeRef range() const noexcept { return {{start_row, start_col}, {end_row, end_col}}; }
    bool is_cell() const noexcept { return start_row == end_row && start_col == end_col; }
    std::uint64_t rows() const noexcept { return std::uint64_t(end_row) - start_row + 1; }
    std::uint64_t cols() const noexcept { return std::uint64_t(end_col) - start_col + 1; }
    std::uint64_t cells() const noexcept { return rows() * cols(); }

    friend bool operator==(const Area&, const Area&) = default;
};

// The areas of a reference, in order; the first one is kept inline.
class AreaList {
  public:
    AreaList() = default;
    AreaList(std::initializer_list<Area> areas) {
        for (const Area& a : areas) push_back(a);
    }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const Area& operator[](std::size_t i) const noexcept { return i == 0 ? first_ : rest_[i - 1]; }
    Area& operator[](std::size_t i) noexcept { return i == 0 ? first_ : rest_[i - 1]; }
    const Area& front() const noexcept { return first_; }

    void push_back(const Area& area) {
        if (size_ == 0) {
            first_ = area;
        } else {
            rest_.push_back(area);
        }
        ++size_;
    }
    void reserve(std::size_t n) {
        if (n > 1) rest_.reserve(n - 1);
    }

    class const_iterator {
      public:
        using value_type = Area;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const_iterator(const AreaList* list, std::size_t i) noexcept : list_(list), i_(i) {}
        const Area& operator*() const noexcept { return (*list_)[i_]; }
        const Area* operator->() const noexcept { return &(*list_)[i_]; }
        const_iterator& operator++() noexcept {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) noexcept {
            const_iterator old = *this;
            ++i_;
            return old;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) noexcept {
            return a.i_ == b.i_;
        }

      private:
        const AreaList* list_ = nullptr;
        std::size_t i_ = 0;
    };
    const_iterator begin() const noexcept { return {this, 0}; }
    const_iterator end() const noexcept { return {this, size_}; }

    friend bool operator==(const AreaList& a, const AreaList& b) noexcept {
        if (a.size_ != b.size_) return false;
        for (std::size_t i = 0; i < a.size_; ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }

  private:
    Area first_;
    std::vector<Area> rest_;
    std::size_t size_ = 0;
};

// A LAMBDA function value (parameters, captured scope, body); its evaluation
// lives with the LAMBDA forms. Shared and immutable once made.
struct LambdaValue;
using LambdaPtr = std::shared_ptr<const LambdaValue>;

class Operand {
  public:
    // The variants, in this order.
    enum class Kind : std::uint8_t { Value = 0, Ref = 1, Lambda = 2 };

    Operand() = default;
    Operand(Value value) noexcept : v_(std::move(value)) {}        // NOLINT: implicit on purpose
    Operand(AreaList areas) noexcept : v_(std::move(areas)) {}     // NOLINT
    Operand(LambdaPtr lambda) noexcept : v_(std::move(lambda)) {}  // NOLINT
    static Operand error(ErrorKind kind) noexcept { return Operand(Value::error(kind)); }

    Kind kind() const noexcept { return static_cast<Kind>(v_.index()); }
    bool is_value() const noexcept { return v_.index() == 0; }
    bool is_ref() const noexcept { return v_.index() == 1; }
    bool is_lambda() const noexcept { return v_.index() == 2; }
    // True for a Value that is an error.
    bool is_error() const noexcept { return is_value() && value().is_error(); }

    // Each requires the matching variant.
    const Value& value() const& noexcept { return *std::get_if<Value>(&v_); }
    Value& value() & noexcept { return *std::get_if<Value>(&v_); }
    const AreaList& areas() const noexcept { return *std::get_if<AreaList>(&v_); }
    AreaList& areas() noexcept { return *std::get_if<AreaList>(&v_); }
    const LambdaPtr& lambda() const noexcept { return *std::get_if<LambdaPtr>(&v_); }

    // The operand as a value (taken over): a Value as it is; a reference of
    // exactly one area its cell's value or an Array of its rectangle
    // (materialise_area); a reference of no or several areas #VALUE!; a
    // LAMBDA #CALC!.
    static Value to_value(EvalState& ctx, Operand operand);

  private:
    std::variant<Value, AreaList, LambdaPtr> v_;
};

// One entry of a LET or LAMBDA scope: a name and what it stands for.
// `omitted` marks a LAMBDA parameter its call left out (bound to an empty
// value); an empty value handed on as an argument, such as a blank element
// MAP or REDUCE reads, is given and leaves it false.
struct Binding {
    std::string name;
    Operand value;
    bool omitted = false;
};

}  // namespace calvix::calc
