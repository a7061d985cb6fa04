// functions/text/text_format.cpp — TEXT's element step.
#include "functions/text/text_format.h"

#include <string>
#include <utility>

#include "functions/limits.h"
#include "numfmt/text_function.h"

namespace calvix::functions {

// Renders one value through a format code and turns a failure of either step into an error value,
// leaving the length cap to the formatter.
static_assert(numfmt::kMaxFormattedChars == kMaxTextChars,
              "TEXT refuses results at the cap every text result has");

Value format_text_value(const Value& value, const Value& format_text, bool date1904) {
    // Tested first, so an error in the value wins over an error in the format.
    if (value.is_error()) return value;
    auto code = format_text.to_text();
    if (!code) return Value::error(code.error());
    auto text = numfmt::format_with_code(value, *code, date1904);
    if (!text) return Value::error(text.error());
    return Value::text_from_string(std::move(*text));
}

}  // namespace calvix::functions
