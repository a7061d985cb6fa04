// functions/arrays/sort_args.h — the argument rules FILTER, SORT, SORTBY,
// UNIQUE, GROUPBY and PIVOTBY share: an argument read as a working array,
// the rows of such an array as spans, the logical options of SORT and
// UNIQUE, and the optional whole-number options of GROUPBY and PIVOTBY.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/expected.h"
#include "core/value.h"
#include "functions/args.h"

namespace calvix::functions {

// An argument read as an array: an error value ends the call with it, an
// array is lent as it is, any other value (Empty included) is a 1 x 1 array.
// An array whose data does not fill its shape is refused (#VALUE!), as the
// criteria functions refuse it, so rows can always be taken as spans.
// Absent: #VALUE!.
[[nodiscard]] calvix::Expected<ArrayView, ErrorKind> working_array(Args args, std::size_t pos);

// Row `r` of an array read by working_array.
inline std::span<const Value> array_row(const Array& array, std::size_t r) noexcept {
    return std::span<const Value>(array.data).subspan(r * array.cols, array.cols);
}

// A logical option: false when absent; otherwise the top-left element of the
// argument through Value::to_bool (a blank is false), whose error ends the
// call.
[[nodiscard]] calvix::Expected<bool, ErrorKind> logical_option(Args args, std::size_t pos);

// An optional whole-number option: none when absent or omitted; otherwise
// arg_number (its error ends the call), #NUM! when not finite or beyond 1e15
// in magnitude, truncated toward zero.
[[nodiscard]] calvix::Expected<std::optional<std::int64_t>, ErrorKind> optional_whole(
    Args args, std::size_t pos);

}  // namespace calvix::functions
