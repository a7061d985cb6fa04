// calc/eval/r1c1_text.h — reference text in R1C1 notation rewritten into A1
// notation, relative to the cell of the formula that reads it (INDIRECT with
// its a1 argument FALSE).
//
// Three outcomes keep apart what the caller must treat differently: A1 text
// to use in place of the given text; #REF! for a coordinate that leaves the
// grid; and none, for a text that is not R1C1 at all (a name, say), which
// the caller uses as it was given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "core/value.h"

namespace calvix::calc {

// What a conversion gives: none (not R1C1 text), the A1 text, or #REF!.
using R1C1Conversion = std::optional<calvix::Expected<std::string, ErrorKind>>;

// One coordinate of an R1C1 cell (the text after R or after C).
struct R1C1Part {
    enum class Kind : std::uint8_t {
        Relative,    // empty or "[n]": base + n
        Absolute,    // "n": the 1-based number n
        OutOfRange,  // well formed, but off the grid
        Invalid,     // not a coordinate
    };
    Kind kind = Kind::Invalid;
    // The 0-based row or column (Relative and Absolute only).
    std::uint32_t value = 0;
};

// Reads one coordinate against `base` (the formula cell's 0-based row or
// column) and `limit` (the number of rows or columns of the grid). Offsets
// are read as 64-bit and absolute numbers as 32-bit integers; a longer digit
// string is Invalid, not OutOfRange.
R1C1Part r1c1_part(std::string_view text, std::uint32_t base, std::uint32_t limit) noexcept;

// One cell in R1C1 notation (R2C3, RC[-1], r[1]c; letters in either case) as
// A1 text with "$" on its absolute parts.
R1C1Conversion r1c1_cell_to_a1(std::string_view text, std::uint32_t row, std::uint32_t col);

// A whole reference text: an optional sheet prefix before the first "!"
// kept verbatim, then one cell or two cells joined by ":".
R1C1Conversion r1c1_ref_to_a1(std::string_view text, std::uint32_t row, std::uint32_t col);

}  // namespace calvix::calc
