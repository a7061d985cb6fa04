// functions/results.h — FnResult and the result builders: the array builder
// with its size cap, text pieces to values, and finish_result, the last step
// of every worksheet function.
//
// A worker computes an FnResult (a value of any kind, or an error kind) and
// hands it to finish_result, which is the one place where non-finite numbers,
// negative zero and over-long texts are turned into what a cell may hold.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "core/value.h"

namespace calvix::functions {

// A worker's result before normalisation: a Value or an ErrorKind. Both
// convert implicitly, as do a plain number and a reader's failure, so a worker
// may `return x;`, `return ErrorKind::Num;` or `return read.error();`.
class FnResult {
  public:
    FnResult(Value value) noexcept : value_(std::move(value)) {}
    FnResult(ErrorKind kind) noexcept : value_(Value::error(kind)) {}
    FnResult(double number) noexcept : value_(Value::number(number)) {}
    FnResult(std::unexpected<ErrorKind> failure) noexcept : value_(Value::error(failure.error())) {}
    // A logical result is Value::boolean; a bare bool would silently become
    // the number 1 or 0 through the double constructor.
    FnResult(bool) = delete;

    const Value& value() const& noexcept { return value_; }
    Value&& value() && noexcept { return std::move(value_); }

  private:
    Value value_;
};

// A NaN or infinite number becomes #NUM!, -0 becomes 0; a text of more than
// 32,767 characters becomes #VALUE! (texts of at most that many bytes are not
// counted); everything else, array elements included, passes unchanged.
Value finish_result(FnResult result);

// The number of cells of a rows x cols result; none when the product
// overflows or exceeds the cap of ten million cells.
std::optional<std::size_t> result_cells(std::size_t rows, std::size_t cols) noexcept;

// An array of rows x cols holding `values` row-major: #NUM! when the shape
// overflows or exceeds the cell cap (the values are released), #CALC! when
// the number of values does not fill the shape exactly.
FnResult make_array(std::size_t rows, std::size_t cols, std::vector<Value> values);

// One Text value per piece, in order; with ignore_empty every empty piece is
// dropped.
std::vector<Value> pieces_to_values(std::span<const std::string_view> pieces, bool ignore_empty);

}  // namespace calvix::functions
