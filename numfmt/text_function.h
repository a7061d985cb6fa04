// numfmt/text_function.h — the core of the TEXT worksheet function: one value
// formatted with a format code given as text.
//
// Unlike NumberFormat::render, it reads numbers out of text ("1,234.5",
// "50%", dates typed as text), shows booleans through a text section, turns
// a number that no date can show into #VALUE!, and takes its compiled
// formats from the calling thread's cache. The worksheet function calls it
// per element of its arguments; the macro runner calls it too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/expected.h"
#include "core/value.h"

namespace calvix::numfmt {

// The longest text TEXT gives, in characters (Unicode scalar values): what a
// cell holds. A longer result is refused while it is being built, before it
// grows past this.
inline constexpr std::size_t kMaxFormattedChars = 32'767;

// `value` formatted with `code` in the date system chosen by date1904, or the
// error the TEXT function gives: Value for a code of more than 255 characters,
// a nested array, a number no date section can show or a result of more than
// kMaxFormattedChars characters; Num for a non-finite
// number; an error value's own kind. Text that reads as a number is read in
// the 1900 date system with `clock` supplying the year of dates typed
// without one.
[[nodiscard]] calvix::Expected<std::string, ErrorKind> format_with_code(
    const Value& value, std::string_view code, bool date1904, const Clock& clock = system_clock());

}  // namespace calvix::numfmt
