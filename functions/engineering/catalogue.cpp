// functions/engineering/catalogue.cpp — the rows of the engineering section.
#include "functions/engineering/catalogue.h"

#include "functions/engineering/bases.h"
#include "functions/engineering/bessel.h"
#include "functions/engineering/bits.h"
#include "functions/engineering/complex/complex_functions.h"
#include "functions/engineering/convert.h"
#include "functions/engineering/error_functions.h"
#include "functions/limits.h"

namespace calvix::functions {

namespace {

// The kind listed by every row below except IMSUM and IMPRODUCT. A row names it once however many
// arguments it takes: CONVERT has three and BIN2HEX one or two, yet both write {S}. The length of
// arg_kinds is therefore not an argument count; min_args and max_args carry that. The unnamed
// namespace gives these one-letter names internal linkage, so another source file can define its
// own S or W without a clash.
constexpr ArgKind S = ArgKind::Scalar;
// Used by the two rows that take an open-ended list of operands, IMSUM and IMPRODUCT. Both also
// leave single_cell_rule out, so that field keeps its default there, whereas the other
// complex-number rows set it to "1". A new row modelled on one of these two should be checked for
// both differences, not just for the argument kind.
constexpr ArgKind W = ArgKind::Whole;
// Stands in max_args where a row has no fixed upper count. It lifts the upper bound alone: IMSUM
// and IMPRODUCT still give min_args = 1, so one operand is within their range and an empty
// argument list is not. Rows with an optional last argument don't use it but give the exact
// maximum, as COMPLEX does with 2 to 3.
constexpr std::uint32_t kAny = kUnlimitedArgs;

}  // namespace

// GCC 12 warns of every field a designated initializer leaves out, which is
// what the rows' form is for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionEntry> engineering_section() {
    // clang-format off
    return {
        {.name = "BIN2DEC", .arg_kinds = {S}, .signature = "BIN2DEC(number)", .description = "Converts a binary number to decimal.", .min_args = 1, .max_args = 1, .implementation = base_entry<2, 10>, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "BIN2HEX", .arg_kinds = {S}, .signature = "BIN2HEX(number, [places])", .description = "Converts a binary number to hexadecimal.", .min_args = 1, .max_args = 2, .implementation = base_entry<2, 16>, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "BIN2OCT", .arg_kinds = {S}, .signature = "BIN2OCT(number, [places])", .description = "Converts a binary number to octal.", .min_args = 1, .max_args = 2, .implementation = base_entry<2, 8>, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "DEC2BIN", .arg_kinds = {S}, .signature = "DEC2BIN(number, [places])", .description = "Converts a decimal number to binary.", .min_args = 1, .max_args = 2, .implementation = decimal_entry<2>, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "DEC2HEX", .arg_kinds = {S}, .signature = "DEC2HEX(number, [places])", .description = "Converts a decimal number to hexadecimal.", .min_args = 1, .max_args = 2, .implementation = decimal_entry<16>, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "DEC2OCT", .arg_kinds = {S}, .signature = "DEC2OCT(number, [places])", .description = "Converts a decimal number to octal.", .min_args = 1, .max_args = 2, .implementation = decimal_entry<8>, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "HEX2BIN", .arg_kinds = {S}, .signature = "HEX2BIN(number, [places])", .description = "Converts a hexadecimal number to binary.", .min_args = 1, .max_args = 2, .implementation = base_entry<16, 2>, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "HEX2DEC", .arg_kinds = {S}, .signature = "HEX2DEC(number)", .description = "Converts a hexadecimal number to decimal.", .min_args = 1, .max_args = 1, .implementation = base_entry<16, 10>, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "HEX2OCT", .arg_kinds = {S}, .signature = "HEX2OCT(number, [places])", .description = "Converts a hexadecimal number to octal.", .min_args = 1, .max_args = 2, .implementation = base_entry<16, 8>, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "OCT2BIN", .arg_kinds = {S}, .signature = "OCT2BIN(number, [places])", .description = "Converts an octal number to binary.", .min_args = 1, .max_args = 2, .implementation = base_entry<8, 2>, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "OCT2DEC", .arg_kinds = {S}, .signature = "OCT2DEC(number)", .description = "Converts an octal number to decimal.", .min_args = 1, .max_args = 1, .implementation = base_entry<8, 10>, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "OCT2HEX", .arg_kinds = {S}, .signature = "OCT2HEX(number, [places])", .description = "Converts an octal number to hexadecimal.", .min_args = 1, .max_args = 2, .implementation = base_entry<8, 16>, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "BITAND", .arg_kinds = {S}, .signature = "BITAND(number1, number2)", .description = "Bitwise AND of two non-negative integers.", .min_args = 2, .max_args = 2, .implementation = fn_bitand, .category = FunctionCategory::Engineering},
        {.name = "BITOR", .arg_kinds = {S}, .signature = "BITOR(number1, number2)", .description = "Bitwise OR of two non-negative integers.", .min_args = 2, .max_args = 2, .implementation = fn_bitor, .category = FunctionCategory::Engineering},
        {.name = "BITXOR", .arg_kinds = {S}, .signature = "BITXOR(number1, number2)", .description = "Bitwise exclusive OR of two non-negative integers.", .min_args = 2, .max_args = 2, .implementation = fn_bitxor, .category = FunctionCategory::Engineering},
        {.name = "BITLSHIFT", .arg_kinds = {S}, .signature = "BITLSHIFT(number, shift_amount)", .description = "Shifts the bits of a number left (right for negative shifts).", .min_args = 2, .max_args = 2, .implementation = fn_bitlshift, .category = FunctionCategory::Engineering},
        {.name = "BITRSHIFT", .arg_kinds = {S}, .signature = "BITRSHIFT(number, shift_amount)", .description = "Shifts the bits of a number right (left for negative shifts).", .min_args = 2, .max_args = 2, .implementation = fn_bitrshift, .category = FunctionCategory::Engineering},
        {.name = "CONVERT", .arg_kinds = {S}, .signature = "CONVERT(number, from_unit, to_unit)", .description = "Converts a measurement from one unit to another.", .min_args = 3, .max_args = 3, .implementation = fn_convert, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "DELTA", .arg_kinds = {S}, .signature = "DELTA(number1, [number2])", .description = "Returns 1 when two numbers are equal, otherwise 0.", .min_args = 1, .max_args = 2, .implementation = fn_delta, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "GESTEP", .arg_kinds = {S}, .signature = "GESTEP(number, [step])", .description = "Returns 1 when a number is at least the step, otherwise 0.", .min_args = 1, .max_args = 2, .implementation = fn_gestep, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "ERF", .arg_kinds = {S}, .signature = "ERF(lower_limit, [upper_limit])", .description = "Error function integrated from 0 to a limit, or between two limits.", .min_args = 1, .max_args = 2, .implementation = fn_erf, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "ERF.PRECISE", .arg_kinds = {S}, .signature = "ERF.PRECISE(x)", .description = "Error function integrated from 0 to x.", .min_args = 1, .max_args = 1, .implementation = fn_erf_precise, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "ERFC", .arg_kinds = {S}, .signature = "ERFC(x)", .description = "Complementary error function, 1 - ERF(x).", .min_args = 1, .max_args = 1, .implementation = fn_erfc, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "ERFC.PRECISE", .arg_kinds = {S}, .signature = "ERFC.PRECISE(x)", .description = "Complementary error function, 1 - ERF(x).", .min_args = 1, .max_args = 1, .implementation = fn_erfc, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "COMPLEX", .arg_kinds = {S}, .signature = "COMPLEX(real_num, i_num, [suffix])", .description = "Builds a complex number as text from real and imaginary parts.", .min_args = 2, .max_args = 3, .implementation = fn_complex, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMABS", .arg_kinds = {S}, .signature = "IMABS(inumber)", .description = "Absolute value (modulus) of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imabs, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMAGINARY", .arg_kinds = {S}, .signature = "IMAGINARY(inumber)", .description = "Imaginary coefficient of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imaginary, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMREAL", .arg_kinds = {S}, .signature = "IMREAL(inumber)", .description = "Real coefficient of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imreal, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMARGUMENT", .arg_kinds = {S}, .signature = "IMARGUMENT(inumber)", .description = "Angle of a complex number in radians.", .min_args = 1, .max_args = 1, .implementation = fn_imargument, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMCONJUGATE", .arg_kinds = {S}, .signature = "IMCONJUGATE(inumber)", .description = "Complex conjugate of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imconjugate, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMCOS", .arg_kinds = {S}, .signature = "IMCOS(inumber)", .description = "Cosine of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imcos, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMCOSH", .arg_kinds = {S}, .signature = "IMCOSH(inumber)", .description = "Hyperbolic cosine of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imcosh, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMCOT", .arg_kinds = {S}, .signature = "IMCOT(inumber)", .description = "Cotangent of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imcot, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMCSC", .arg_kinds = {S}, .signature = "IMCSC(inumber)", .description = "Cosecant of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imcsc, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMCSCH", .arg_kinds = {S}, .signature = "IMCSCH(inumber)", .description = "Hyperbolic cosecant of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imcsch, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMDIV", .arg_kinds = {S}, .signature = "IMDIV(inumber1, inumber2)", .description = "Quotient of two complex numbers.", .min_args = 2, .max_args = 2, .implementation = fn_imdiv, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMEXP", .arg_kinds = {S}, .signature = "IMEXP(inumber)", .description = "Exponential of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imexp, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMLN", .arg_kinds = {S}, .signature = "IMLN(inumber)", .description = "Natural logarithm of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imln, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMLOG10", .arg_kinds = {S}, .signature = "IMLOG10(inumber)", .description = "Base-10 logarithm of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imlog10, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMLOG2", .arg_kinds = {S}, .signature = "IMLOG2(inumber)", .description = "Base-2 logarithm of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imlog2, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMPOWER", .arg_kinds = {S}, .signature = "IMPOWER(inumber, number)", .description = "Raises a complex number to a power.", .min_args = 2, .max_args = 2, .implementation = fn_impower, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMPRODUCT", .arg_kinds = {W}, .signature = "IMPRODUCT(inumber1, [inumber2], ...)", .description = "Product of complex numbers.", .min_args = 1, .max_args = kAny, .implementation = fn_improduct, .category = FunctionCategory::Engineering},
        {.name = "IMSEC", .arg_kinds = {S}, .signature = "IMSEC(inumber)", .description = "Secant of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imsec, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMSECH", .arg_kinds = {S}, .signature = "IMSECH(inumber)", .description = "Hyperbolic secant of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imsech, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMSIN", .arg_kinds = {S}, .signature = "IMSIN(inumber)", .description = "Sine of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imsin, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMSINH", .arg_kinds = {S}, .signature = "IMSINH(inumber)", .description = "Hyperbolic sine of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imsinh, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMSQRT", .arg_kinds = {S}, .signature = "IMSQRT(inumber)", .description = "Square root of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imsqrt, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMSUB", .arg_kinds = {S}, .signature = "IMSUB(inumber1, inumber2)", .description = "Difference of two complex numbers.", .min_args = 2, .max_args = 2, .implementation = fn_imsub, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "IMSUM", .arg_kinds = {W}, .signature = "IMSUM(inumber1, [inumber2], ...)", .description = "Sum of complex numbers.", .min_args = 1, .max_args = kAny, .implementation = fn_imsum, .category = FunctionCategory::Engineering},
        {.name = "IMTAN", .arg_kinds = {S}, .signature = "IMTAN(inumber)", .description = "Tangent of a complex number.", .min_args = 1, .max_args = 1, .implementation = fn_imtan, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "BESSELJ", .arg_kinds = {S}, .signature = "BESSELJ(x, n)", .description = "Bessel function of the first kind, J_n(x).", .min_args = 2, .max_args = 2, .implementation = fn_besselj, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "BESSELY", .arg_kinds = {S}, .signature = "BESSELY(x, n)", .description = "Bessel function of the second kind, Y_n(x).", .min_args = 2, .max_args = 2, .implementation = fn_bessely, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "BESSELI", .arg_kinds = {S}, .signature = "BESSELI(x, n)", .description = "Modified Bessel function of the first kind, I_n(x).", .min_args = 2, .max_args = 2, .implementation = fn_besseli, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
        {.name = "BESSELK", .arg_kinds = {S}, .signature = "BESSELK(x, n)", .description = "Modified Bessel function of the second kind, K_n(x).", .min_args = 2, .max_args = 2, .implementation = fn_besselk, .category = FunctionCategory::Engineering, .single_cell_rule = "1"},
    };
    // clang-format on
}
#pragma GCC diagnostic pop

}  // namespace calvix::functions
