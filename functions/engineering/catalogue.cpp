// functions/engineering/catalogue.cpp — the rows of the engineering section.
#include "functions/engineering/catalogue.h"

#include "functions/engineering/bases.h"
#include "functions/engineering/bessel.h"
#include "functions/engineering/bits.h"
#include "functions/engineering/complex/complex_functions.h"
#include "functions/engineering/convert.h"
#include "functions/engineering/error_functions.h"
#include "functions/limits.h"
#include "functions/section_row.h"

namespace calvix::functions {

namespace {

constexpr ArgKind S = ArgKind::Scalar;
constexpr ArgKind W = ArgKind::Whole;
constexpr std::uint32_t kAny = kUnlimitedArgs;

// One row: every row of this section has one argument kind, which the
// positions beyond the first repeat, and the category Engineering. Each
// argument must come from one cell: a multi-cell range read from cells is
// #VALUE! rather than lifted.
FunctionEntry row(std::string_view name, std::string_view signature, std::string_view description,
                  std::uint32_t min_args, std::uint32_t max_args, ArgKind kind,
                  FunctionImpl implementation) {
    FunctionEntry made = section_row(name, signature, description, min_args, max_args, kind,
                                     FunctionCategory::Engineering, implementation);
    made.single_cell_rule = "1";
    return made;
}

// The bit functions lift ranges element by element, and IMSUM and
// IMPRODUCT take them whole: no single-cell rule.
FunctionEntry ranges_allowed(FunctionEntry made) {
    made.single_cell_rule = {};
    return made;
}

}  // namespace

std::vector<FunctionEntry> engineering_section() {
    // clang-format off
    return {
        row("BIN2DEC", "BIN2DEC(number)", "Converts a binary number to decimal.", 1, 1, S, base_entry<2, 10>),
        row("BIN2HEX", "BIN2HEX(number, [places])", "Converts a binary number to hexadecimal.", 1, 2, S, base_entry<2, 16>),
        row("BIN2OCT", "BIN2OCT(number, [places])", "Converts a binary number to octal.", 1, 2, S, base_entry<2, 8>),
        row("DEC2BIN", "DEC2BIN(number, [places])", "Converts a decimal number to binary.", 1, 2, S, decimal_entry<2>),
        row("DEC2HEX", "DEC2HEX(number, [places])", "Converts a decimal number to hexadecimal.", 1, 2, S, decimal_entry<16>),
        row("DEC2OCT", "DEC2OCT(number, [places])", "Converts a decimal number to octal.", 1, 2, S, decimal_entry<8>),
        row("HEX2BIN", "HEX2BIN(number, [places])", "Converts a hexadecimal number to binary.", 1, 2, S, base_entry<16, 2>),
        row("HEX2DEC", "HEX2DEC(number)", "Converts a hexadecimal number to decimal.", 1, 1, S, base_entry<16, 10>),
        row("HEX2OCT", "HEX2OCT(number, [places])", "Converts a hexadecimal number to octal.", 1, 2, S, base_entry<16, 8>),
        row("OCT2BIN", "OCT2BIN(number, [places])", "Converts an octal number to binary.", 1, 2, S, base_entry<8, 2>),
        row("OCT2DEC", "OCT2DEC(number)", "Converts an octal number to decimal.", 1, 1, S, base_entry<8, 10>),
        row("OCT2HEX", "OCT2HEX(number, [places])", "Converts an octal number to hexadecimal.", 1, 2, S, base_entry<8, 16>),
        ranges_allowed(row("BITAND", "BITAND(number1, number2)", "Bitwise AND of two non-negative integers.", 2, 2, S, fn_bitand)),
        ranges_allowed(row("BITOR", "BITOR(number1, number2)", "Bitwise OR of two non-negative integers.", 2, 2, S, fn_bitor)),
        ranges_allowed(row("BITXOR", "BITXOR(number1, number2)", "Bitwise exclusive OR of two non-negative integers.", 2, 2, S, fn_bitxor)),
        ranges_allowed(row("BITLSHIFT", "BITLSHIFT(number, shift_amount)", "Shifts the bits of a number left (right for negative shifts).", 2, 2, S, fn_bitlshift)),
        ranges_allowed(row("BITRSHIFT", "BITRSHIFT(number, shift_amount)", "Shifts the bits of a number right (left for negative shifts).", 2, 2, S, fn_bitrshift)),
        row("CONVERT", "CONVERT(number, from_unit, to_unit)", "Converts a measurement from one unit to another.", 3, 3, S, fn_convert),
        row("DELTA", "DELTA(number1, [number2])", "Returns 1 when two numbers are equal, otherwise 0.", 1, 2, S, fn_delta),
        row("GESTEP", "GESTEP(number, [step])", "Returns 1 when a number is at least the step, otherwise 0.", 1, 2, S, fn_gestep),
        row("ERF", "ERF(lower_limit, [upper_limit])", "Error function integrated from 0 to a limit, or between two limits.", 1, 2, S, fn_erf),
        row("ERF.PRECISE", "ERF.PRECISE(x)", "Error function integrated from 0 to x.", 1, 1, S, fn_erf_precise),
        row("ERFC", "ERFC(x)", "Complementary error function, 1 - ERF(x).", 1, 1, S, fn_erfc),
        row("ERFC.PRECISE", "ERFC.PRECISE(x)", "Complementary error function, 1 - ERF(x).", 1, 1, S, fn_erfc),
        row("COMPLEX", "COMPLEX(real_num, i_num, [suffix])", "Builds a complex number as text from real and imaginary parts.", 2, 3, S, fn_complex),
        row("IMABS", "IMABS(inumber)", "Absolute value (modulus) of a complex number.", 1, 1, S, fn_imabs),
        row("IMAGINARY", "IMAGINARY(inumber)", "Imaginary coefficient of a complex number.", 1, 1, S, fn_imaginary),
        row("IMREAL", "IMREAL(inumber)", "Real coefficient of a complex number.", 1, 1, S, fn_imreal),
        row("IMARGUMENT", "IMARGUMENT(inumber)", "Angle of a complex number in radians.", 1, 1, S, fn_imargument),
        row("IMCONJUGATE", "IMCONJUGATE(inumber)", "Complex conjugate of a complex number.", 1, 1, S, fn_imconjugate),
        row("IMCOS", "IMCOS(inumber)", "Cosine of a complex number.", 1, 1, S, fn_imcos),
        row("IMCOSH", "IMCOSH(inumber)", "Hyperbolic cosine of a complex number.", 1, 1, S, fn_imcosh),
        row("IMCOT", "IMCOT(inumber)", "Cotangent of a complex number.", 1, 1, S, fn_imcot),
        row("IMCSC", "IMCSC(inumber)", "Cosecant of a complex number.", 1, 1, S, fn_imcsc),
        row("IMCSCH", "IMCSCH(inumber)", "Hyperbolic cosecant of a complex number.", 1, 1, S, fn_imcsch),
        row("IMDIV", "IMDIV(inumber1, inumber2)", "Quotient of two complex numbers.", 2, 2, S, fn_imdiv),
        row("IMEXP", "IMEXP(inumber)", "Exponential of a complex number.", 1, 1, S, fn_imexp),
        row("IMLN", "IMLN(inumber)", "Natural logarithm of a complex number.", 1, 1, S, fn_imln),
        row("IMLOG10", "IMLOG10(inumber)", "Base-10 logarithm of a complex number.", 1, 1, S, fn_imlog10),
        row("IMLOG2", "IMLOG2(inumber)", "Base-2 logarithm of a complex number.", 1, 1, S, fn_imlog2),
        row("IMPOWER", "IMPOWER(inumber, number)", "Raises a complex number to a power.", 2, 2, S, fn_impower),
        ranges_allowed(row("IMPRODUCT", "IMPRODUCT(inumber1, [inumber2], ...)", "Product of complex numbers.", 1, kAny, W, fn_improduct)),
        row("IMSEC", "IMSEC(inumber)", "Secant of a complex number.", 1, 1, S, fn_imsec),
        row("IMSECH", "IMSECH(inumber)", "Hyperbolic secant of a complex number.", 1, 1, S, fn_imsech),
        row("IMSIN", "IMSIN(inumber)", "Sine of a complex number.", 1, 1, S, fn_imsin),
        row("IMSINH", "IMSINH(inumber)", "Hyperbolic sine of a complex number.", 1, 1, S, fn_imsinh),
        row("IMSQRT", "IMSQRT(inumber)", "Square root of a complex number.", 1, 1, S, fn_imsqrt),
        row("IMSUB", "IMSUB(inumber1, inumber2)", "Difference of two complex numbers.", 2, 2, S, fn_imsub),
        ranges_allowed(row("IMSUM", "IMSUM(inumber1, [inumber2], ...)", "Sum of complex numbers.", 1, kAny, W, fn_imsum)),
        row("IMTAN", "IMTAN(inumber)", "Tangent of a complex number.", 1, 1, S, fn_imtan),
        row("BESSELJ", "BESSELJ(x, n)", "Bessel function of the first kind, J_n(x).", 2, 2, S, fn_besselj),
        row("BESSELY", "BESSELY(x, n)", "Bessel function of the second kind, Y_n(x).", 2, 2, S, fn_bessely),
        row("BESSELI", "BESSELI(x, n)", "Modified Bessel function of the first kind, I_n(x).", 2, 2, S, fn_besseli),
        row("BESSELK", "BESSELK(x, n)", "Modified Bessel function of the second kind, K_n(x).", 2, 2, S, fn_besselk),
    };
    // clang-format on
}

}  // namespace calvix::functions
