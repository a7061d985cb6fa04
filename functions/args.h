// functions/args.h — the argument readers and collectors every worksheet
// function reads its arguments with.
//
// A reader takes the argument list and a position; a position at or beyond
// the list's end is an absent argument. Readers give the value read or an
// ErrorKind, never an error Value, so a worker calls them in argument order
// and returns the first failure. Three rules hold throughout:
//  - an Array is read as its first element (repeatedly, for nested arrays);
//    an array without elements reads as Empty;
//  - text read as a number is trimmed and parsed in the 1900 date system,
//    whatever the workbook's;
//  - an error value reads as its own kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/expected.h"
#include "core/value.h"
#include "functions/function_arg.h"

namespace calvix::functions {

using Args = std::span<const FunctionArg>;

// True when the argument counts as omitted: absent, or left empty between
// commas. A reference to a blank cell is never omitted.
inline bool arg_omitted(Args args, std::size_t pos) noexcept {
    return pos >= args.size() || (args[pos].value.is_empty() && !args[pos].from_reference);
}

// Empty 0, Number itself, Text by the text-to-number rule, Bool 1 or 0.
// Absent: #VALUE!. NaN and infinities pass.
[[nodiscard]] calvix::Expected<double, ErrorKind> arg_number(Args args, std::size_t pos);
// As arg_number, but an absent argument gives `fallback`; an empty place
// still reads as 0.
[[nodiscard]] calvix::Expected<double, ErrorKind> arg_number_or(Args args, std::size_t pos,
                                                                double fallback);
// As arg_number, then truncated toward zero; a non-finite number or one of
// magnitude above 2^53 is #NUM!.
[[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> arg_int(Args args, std::size_t pos);
// Value::to_bool of the argument; absent: #VALUE!.
[[nodiscard]] calvix::Expected<bool, ErrorKind> arg_bool(Args args, std::size_t pos);
[[nodiscard]] calvix::Expected<bool, ErrorKind> arg_bool_or(Args args, std::size_t pos,
                                                            bool fallback);
// Value::to_text of the argument (text not trimmed, numbers in General
// form); absent: #VALUE!.
[[nodiscard]] calvix::Expected<std::string, ErrorKind> arg_text(Args args, std::size_t pos);

// The numbers of one value: Empty none; Number itself; Text by the
// text-to-number rule; Bool 1 or 0; an Array its Number elements row-major,
// skipping every other kind, stopping at the first error element.
[[nodiscard]] calvix::Expected<std::vector<double>, ErrorKind> value_numbers(const Value& value);
// The numbers of all arguments as the plain aggregates (SUM, AVERAGE, MAX…)
// count them: text and logicals read from cells are skipped, written ones
// converted. Stops at the first error.
[[nodiscard]] calvix::Expected<std::vector<double>, ErrorKind> collect_numbers(Args args);
// The numbers of all arguments as the "A" aggregates count them: text read
// from cells or arrays counts 0, logicals 1 or 0. Stops at the first error.
[[nodiscard]] calvix::Expected<std::vector<double>, ErrorKind> collect_numbers_a(Args args);

// The values of all arguments in order, each Array replaced by its elements
// row-major, copied as they are. Never fails.
std::vector<Value> flatten_args(Args args);

// A value seen as an array: an Array value lends its own storage (shared, not
// copied); any other value is held in a new 1 x 1 array.
class ArrayView {
  public:
    explicit ArrayView(Value holder) noexcept : holder_(std::move(holder)) {}
    const Array& array() const noexcept { return holder_.as_array(); }
    std::size_t rows() const noexcept { return array().rows; }
    std::size_t cols() const noexcept { return array().cols; }
    const Value& at(std::size_t r, std::size_t c) const noexcept { return array().at(r, c); }

  private:
    Value holder_;  // always an Array value
};
ArrayView value_as_array(const Value& value);

}  // namespace calvix::functions
