// functions/arrays/row_list.h — RowList, the rows an array function gathers
// before they become its result, and rows_to_value, which pads them into one
// rectangular array.
//
// The rows live in one flat buffer (a row is a stretch of it), so gathering a
// million short rows costs one allocation, not a million. Rows may differ in
// length until rows_to_value pads the short ones.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/value.h"
#include "functions/results.h"

namespace calvix::functions {

class RowList {
  public:
    // Room for `rows` rows of `values` values in all, when the caller knows.
    void reserve(std::size_t rows, std::size_t values);

    // A new row holding copies of `values` (an empty span adds an empty row).
    void add_row(std::span<const Value> values);
    // A new, empty row; push() appends to the last row.
    void start_row();
    void push(Value value);

    std::size_t rows() const noexcept { return ends_.size(); }
    // The length of the longest row.
    std::size_t width() const noexcept { return width_; }

  private:
    friend FnResult rows_to_value(RowList rows, const Value& pad);
    void note_end();

    std::vector<Value> values_;
    std::vector<std::size_t> ends_;  // one past each row's last value
    std::size_t width_ = 0;
};

// The rows as one array as wide as the longest row, shorter rows padded at
// their end with copies of `pad`: #CALC! when there is no row or every row is
// empty, #NUM! when rows x width overflows or exceeds the cell cap (checked
// before anything is built).
FnResult rows_to_value(RowList rows, const Value& pad);

}  // namespace calvix::functions
