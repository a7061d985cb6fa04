// functions/text/text_format.h — format_text_value: one value rendered by a
// number-format code, the element step of TEXT.
#pragma once

#include "core/value.h"

namespace calvix::functions {

// The value formatted with the code `format_text` (read as text) in the
// given date system: an error value passes through, a format that is not
// text gives its error, a code that cannot format the value gives the
// formatter's error. Never an array: the caller lifts over arrays.
Value format_text_value(const Value& value, const Value& format_text, bool date1904);

}  // namespace calvix::functions
