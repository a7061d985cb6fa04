// functions/lookup/lookup_args.h — the argument rules the lookup functions
// share: the lookup value, the table arguments, the blank result cell.
#pragma once

#include <cstddef>

#include "core/expected.h"
#include "core/value.h"
#include "functions/args.h"

namespace calvix::functions {

// The lookup value at `pos`: an array gives its first element (an empty one
// Empty); an error ends the call with it. Absent: #VALUE!.
[[nodiscard]] calvix::Expected<Value, ErrorKind> lookup_value_arg(Args args, std::size_t pos);

// A table argument: an error ends the call with it; an array is used as it
// is; any other value is a 1 x 1 table. Absent: #VALUE!.
[[nodiscard]] calvix::Expected<ArrayView, ErrorKind> table_arg(Args args, std::size_t pos);

// A found cell as the single-value lookups return it: a blank reads 0.
inline Value blank_as_zero(Value v) {
    return v.is_empty() ? Value::number(0) : v;
}

}  // namespace calvix::functions
