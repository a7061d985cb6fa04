// functions/arrays/int_list.h — arg_int_list, a list of whole numbers read
// from one argument (the positions CHOOSEROWS and CHOOSECOLS pick).
#pragma once

#include <cstdint>
#include <vector>

#include "core/expected.h"
#include "core/value.h"

namespace calvix::functions {

// An Array gives its elements row-major, any other value itself alone. Each
// goes through Value::to_number (1900 date system), whose error ends the
// reading; a number that is not finite or exceeds 1e15 in magnitude is
// #VALUE!; the rest are truncated toward zero. The first failing element
// decides.
[[nodiscard]] calvix::Expected<std::vector<std::int64_t>, ErrorKind> arg_int_list(
    const Value& value);

}  // namespace calvix::functions
