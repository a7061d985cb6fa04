// functions/engineering/bases.h — conversion of whole numbers between binary,
// octal, decimal and hexadecimal text: BIN2DEC … OCT2HEX and DEC2BIN,
// DEC2OCT, DEC2HEX.
//
// A value is a signed 64-bit integer. Each base has a fixed width in bits
// (binary 10, octal 30, hexadecimal 40); a value must fit that width as a
// two's-complement number, and a negative one is written as exactly ten
// digits. Digits are 0-9 then upper-case A-F; input accepts a-f as well.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "functions/args.h"
#include "functions/eval_context.h"
#include "functions/results.h"

namespace calvix::functions {

// The plain digits of a non-negative value in base 2 to 16 (upper-case
// letters, no leading zeros, "0" for zero).
std::string to_base_digits(std::uint64_t value, int base);

// The text of `value` in base 2, 8 or 16: #NUM! outside the base's width;
// a negative value as its ten-digit two's complement (places ignored); a
// non-negative one left-padded with zeros to trunc(places) digits when places
// is given, #NUM! unless that is 1 to 10 and no fewer than the digits.
FnResult format_in_base(std::int64_t value, int base, std::optional<double> places);

// The worker of the nine functions that read base-2, -8 or -16 text
// (argument 1) and give a number (to_base 10) or digit text (to 2, 8, 16,
// with the optional places of argument 2).
FnResult parse_base_arg(Args args, int from_base, int to_base);

// The worker of DEC2BIN, DEC2OCT and DEC2HEX.
FnResult dec_to_base(Args args, int to_base);

// The entry functions: BIN2DEC is base_entry<2, 10>, HEX2OCT
// base_entry<16, 8>, DEC2BIN decimal_entry<2>, and so on.
template <int FromBase, int ToBase>
Value base_entry(Args args, EvalContext&) {
    return finish_result(parse_base_arg(args, FromBase, ToBase));
}
template <int ToBase>
Value decimal_entry(Args args, EvalContext&) {
    return finish_result(dec_to_base(args, ToBase));
}

}  // namespace calvix::functions
