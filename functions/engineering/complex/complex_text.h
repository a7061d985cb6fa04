// functions/engineering/complex/complex_text.h — the text form of complex
// numbers: reading "3+4i", "-2.5j", "i" into a pair of doubles with the
// suffix letter, and writing a pair back.
//
// Text is never trimmed: white space, an upper-case "I" or "J" and a missing
// number between signs all make the text unreadable (#NUM!). A plain number,
// a blank and text without a suffix letter carry no suffix; results take the
// first suffix their arguments carried, or "i".
#pragma once

#include <optional>
#include <string_view>

#include "core/expected.h"
#include "core/value.h"
#include "functions/results.h"

namespace calvix::functions {

struct ParsedComplex {
    double re = 0;
    double im = 0;
    // 'i', 'j', or 0 when the value had no imaginary unit.
    char suffix = 0;
};

// One numeric part: ASCII digits, signs, a point and an exponent only, read
// as a finite double; none otherwise (the empty text too).
std::optional<double> parse_real_text(std::string_view s) noexcept;

// A value as a complex number: an array by its first element; blank 0;
// a number x as x + 0i; a logical #VALUE!; an error itself; text by the
// complex grammar, else #NUM!.
[[nodiscard]] calvix::Expected<ParsedComplex, ErrorKind> parse_complex(const Value& value);

// x rounded to 15 significant digits (x itself when that overflows).
double round_15_digits(double x) noexcept;

// The text of re + im·suffix with both parts rounded to 15 digits: just the
// real part when the imaginary one is 0, "i"/"-i" for ±1, no "0+" before a
// purely imaginary value. A non-finite part is #NUM!.
FnResult format_complex(double re, double im, char suffix);

// The suffix a result of several arguments takes: `current` (0 when none was
// met yet) joined with `next`; none when the two are different letters.
std::optional<char> join_suffix(char current, char next) noexcept;

}  // namespace calvix::functions
