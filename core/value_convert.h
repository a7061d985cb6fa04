// core/value_convert.h — reading a text as a number outside a Value.
//
// The Value members to_number, to_bool, to_text and display_text are declared
// in value.h; this header holds the free conversion that callers testing a
// text criterion or argument for being numeric use without building a Value.
#pragma once

#include <optional>
#include <string_view>

namespace calvix {

// The text trimmed of white space at both ends and read as a number,
// percent, currency, fraction, time or date in the 1900 date system; nothing
// when it does not read as one (the empty text included).
std::optional<double> text_to_number_1900(std::string_view text);

}  // namespace calvix
