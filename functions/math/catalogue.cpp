// functions/math/catalogue.cpp — the rows of the math and trigonometry
// section.
#include "functions/math/catalogue.h"

#include "functions/limits.h"
#include "functions/math/combinatorics.h"
#include "functions/math/conditional_aggregates.h"
#include "functions/math/integer_parts.h"
#include "functions/math/math_args.h"
#include "functions/math/matrix.h"
#include "functions/math/powers.h"
#include "functions/math/roman_base.h"
#include "functions/math/round.h"
#include "functions/math/sums.h"
#include "functions/section_row.h"

namespace calvix::functions {

namespace {

constexpr ArgKind S = ArgKind::Scalar;
constexpr ArgKind W = ArgKind::Whole;
constexpr std::uint32_t kAny = kUnlimitedArgs;

using C = FunctionCategory;

// The kinds of the ...IFS entries, one per possible argument: `head` whole
// range positions, then (scalar criterion, whole range) pairs, so every
// criteria range is taken whole and every criterion lifts.
std::vector<ArgKind> ifs_kinds(std::size_t head) {
    std::vector<ArgKind> kinds(256, W);
    for (std::size_t i = head; i < kinds.size(); i += 2) kinds[i] = S;
    return kinds;
}

FunctionEntry row(std::string_view name, std::string_view signature, std::string_view description,
                  std::uint32_t min_args, std::uint32_t max_args, std::vector<ArgKind> kinds,
                  FunctionCategory category, FunctionImpl implementation,
                  bool is_volatile = false) {
    FunctionEntry made = section_row(name, signature, description, min_args, max_args,
                                     ArgKind::Whole, category, implementation);
    made.arg_kinds = std::move(kinds);
    made.is_volatile = is_volatile;
    return made;
}

// The row whose calls add up the stored cells of the areas they are given.
FunctionEntry walking(FunctionEntry made, StoredCellWalk walk) {
    made.stored_cell_walk = walk;
    return made;
}

// The ...IFS rows, whose ranges the evaluator may hand over as stored cells.
FunctionEntry ifs_walking(FunctionEntry made, IfsWalk walk) {
    made.ifs_walk = walk;
    return made;
}

// SUMIF and AVERAGEIF: a one-area reference as third argument takes the shape
// of the first from its own top-left cell.
FunctionEntry resizing(FunctionEntry made) {
    made.resizes_sum_range = true;
    return made;
}

// The positions whose reference arguments must hold one cell, one '1' or '0'
// each, the last standing for the rest.
FunctionEntry single_cell(FunctionEntry made, std::string_view rule) {
    made.single_cell_rule = rule;
    return made;
}

}  // namespace

std::vector<FunctionEntry> math_section() {
    const std::vector<ArgKind> ifs = ifs_kinds(2);
    // clang-format off
    return {
        worker_safe(walking(row("SUM", "SUM(number1, [number2], ...)", "Adds all the numbers in the arguments.", 1, kAny, {W}, C::MathTrig, fn_sum), StoredCellWalk::Sum)),
        row("PERCENTOF", "PERCENTOF(data_subset, data_all)", "The sum of a subset as a fraction of the sum of all the values.", 2, 2, {W}, C::MathTrig, fn_percentof),
        row("SUMSQ", "SUMSQ(number1, [number2], ...)", "Adds the squares of all the numbers in the arguments.", 1, kAny, {W}, C::MathTrig, fn_sumsq),
        row("SUMPRODUCT", "SUMPRODUCT(array1, [array2], ...)", "Multiplies matching elements of equally sized arrays and adds the products.", 1, kAny, {W}, C::MathTrig, fn_sumproduct),
        row("SUMX2MY2", "SUMX2MY2(array_x, array_y)", "Sums the differences of squares of matching elements.", 2, 2, {W}, C::MathTrig, fn_sumx2my2),
        row("SUMX2PY2", "SUMX2PY2(array_x, array_y)", "Sums the sums of squares of matching elements.", 2, 2, {W}, C::MathTrig, fn_sumx2py2),
        row("SUMXMY2", "SUMXMY2(array_x, array_y)", "Sums the squares of differences of matching elements.", 2, 2, {W}, C::MathTrig, fn_sumxmy2),
        worker_safe(row("PRODUCT", "PRODUCT(number1, [number2], ...)", "Multiplies all the numbers in the arguments.", 1, kAny, {W}, C::MathTrig, fn_product)),
        worker_safe(row("ROUND", "ROUND(number, num_digits)", "Rounds a number to a given number of digits, halves away from zero.", 2, 2, {S}, C::MathTrig, fn_round)),
        worker_safe(row("ROUNDUP", "ROUNDUP(number, num_digits)", "Rounds a number away from zero to a given number of digits.", 2, 2, {S}, C::MathTrig, fn_roundup)),
        worker_safe(row("ROUNDDOWN", "ROUNDDOWN(number, num_digits)", "Rounds a number toward zero to a given number of digits.", 2, 2, {S}, C::MathTrig, fn_rounddown)),
        single_cell(row("MROUND", "MROUND(number, multiple)", "Rounds a number to the nearest multiple.", 2, 2, {S}, C::MathTrig, fn_mround), "1"),
        row("CEILING", "CEILING(number, significance)", "Rounds a number up to the nearest multiple of significance.", 2, 2, {S}, C::Compatibility, fn_ceiling),
        row("CEILING.MATH", "CEILING.MATH(number, [significance], [mode])", "Rounds a number up to the nearest integer or multiple.", 1, 3, {S}, C::MathTrig, fn_ceiling_math),
        row("CEILING.PRECISE", "CEILING.PRECISE(number, [significance])", "Rounds a number up to the nearest integer or multiple, whatever the sign of the significance.", 1, 2, {S}, C::MathTrig, fn_ceiling_precise),
        row("ISO.CEILING", "ISO.CEILING(number, [significance])", "Rounds a number up to the nearest integer or multiple, whatever the sign of the significance.", 1, 2, {S}, C::MathTrig, fn_ceiling_precise),
        row("FLOOR", "FLOOR(number, significance)", "Rounds a number down to the nearest multiple of significance.", 2, 2, {S}, C::Compatibility, fn_floor),
        row("FLOOR.MATH", "FLOOR.MATH(number, [significance], [mode])", "Rounds a number down to the nearest integer or multiple.", 1, 3, {S}, C::MathTrig, fn_floor_math),
        row("FLOOR.PRECISE", "FLOOR.PRECISE(number, [significance])", "Rounds a number down to the nearest integer or multiple, whatever the sign of the significance.", 1, 2, {S}, C::MathTrig, fn_floor_precise),
        worker_safe(row("INT", "INT(number)", "Rounds a number down to the nearest integer.", 1, 1, {S}, C::MathTrig, unary_math<int_of>)),
        row("TRUNC", "TRUNC(number, [num_digits])", "Cuts off the fractional part of a number at the given digits.", 1, 2, {S}, C::MathTrig, fn_rounddown),
        worker_safe(row("MOD", "MOD(number, divisor)", "Remainder of a division, with the sign of the divisor.", 2, 2, {S}, C::MathTrig, binary_math<mod_of>)),
        single_cell(row("QUOTIENT", "QUOTIENT(numerator, denominator)", "Integer part of a division.", 2, 2, {S}, C::MathTrig, binary_math<quotient_of>), "1"),
        worker_safe(row("ABS", "ABS(number)", "Absolute value of a number.", 1, 1, {S}, C::MathTrig, unary_math<abs_of>)),
        row("SIGN", "SIGN(number)", "1 for positive, -1 for negative and 0 for zero.", 1, 1, {S}, C::MathTrig, unary_math<sign_of>),
        worker_safe(row("SQRT", "SQRT(number)", "Positive square root of a number.", 1, 1, {S}, C::MathTrig, unary_math<sqrt_of>)),
        single_cell(row("SQRTPI", "SQRTPI(number)", "Square root of a number multiplied by pi.", 1, 1, {S}, C::MathTrig, unary_math<sqrtpi_of>), "1"),
        row("POWER", "POWER(number, power)", "A number raised to a power.", 2, 2, {S}, C::MathTrig, binary_math<power_of>),
        row("EXP", "EXP(number)", "e raised to the power of a number.", 1, 1, {S}, C::MathTrig, unary_math<exp_of>),
        row("LN", "LN(number)", "Natural logarithm of a number.", 1, 1, {S}, C::MathTrig, unary_math<ln_of>),
        row("LOG", "LOG(number, [base])", "Logarithm to the given base (10 by default).", 1, 2, {S}, C::MathTrig, fn_log),
        row("LOG10", "LOG10(number)", "Base-10 logarithm of a number.", 1, 1, {S}, C::MathTrig, unary_math<log10_of>),
        row("PI", "PI()", "The constant pi to 15 digits.", 0, 0, {S}, C::MathTrig, fn_pi),
        row("RAND", "RAND()", "A random number between 0 and 1, recalculated every time.", 0, 0, {S}, C::MathTrig, fn_rand, true),
        single_cell(row("RANDBETWEEN", "RANDBETWEEN(bottom, top)", "A random integer between two bounds, inclusive.", 2, 2, {S}, C::MathTrig, fn_randbetween, true), "1"),
        row("FACT", "FACT(number)", "Factorial of a number.", 1, 1, {S}, C::MathTrig, unary_math<fact_of>),
        single_cell(row("FACTDOUBLE", "FACTDOUBLE(number)", "Double factorial of a number.", 1, 1, {S}, C::MathTrig, unary_math<factdouble_of>), "1"),
        row("COMBIN", "COMBIN(number, number_chosen)", "Number of combinations without repetition.", 2, 2, {S}, C::MathTrig, binary_math<combin_of>),
        row("COMBINA", "COMBINA(number, number_chosen)", "Number of combinations with repetition.", 2, 2, {S}, C::MathTrig, binary_math<combina_of>),
        row("PERMUT", "PERMUT(number, number_chosen)", "Number of permutations without repetition.", 2, 2, {S}, C::Statistical, binary_math<permut_of>),
        row("PERMUTATIONA", "PERMUTATIONA(number, number_chosen)", "Number of permutations with repetition.", 2, 2, {S}, C::Statistical, binary_math<permutationa_of>),
        row("GCD", "GCD(number1, [number2], ...)", "Greatest common divisor of whole numbers.", 1, kAny, {W}, C::MathTrig, fn_gcd),
        row("LCM", "LCM(number1, [number2], ...)", "Least common multiple of whole numbers.", 1, kAny, {W}, C::MathTrig, fn_lcm),
        row("EVEN", "EVEN(number)", "Rounds a number away from zero to the nearest even integer.", 1, 1, {S}, C::MathTrig, unary_math<even_of>),
        row("ODD", "ODD(number)", "Rounds a number away from zero to the nearest odd integer.", 1, 1, {S}, C::MathTrig, unary_math<odd_of>),
        row("SIN", "SIN(number)", "Sine of an angle in radians.", 1, 1, {S}, C::MathTrig, unary_math<sin_of>),
        row("COS", "COS(number)", "Cosine of an angle in radians.", 1, 1, {S}, C::MathTrig, unary_math<cos_of>),
        row("TAN", "TAN(number)", "Tangent of an angle in radians.", 1, 1, {S}, C::MathTrig, unary_math<tan_of>),
        row("ASIN", "ASIN(number)", "Arcsine in radians (-pi/2 to pi/2).", 1, 1, {S}, C::MathTrig, unary_math<asin_of>),
        row("ACOS", "ACOS(number)", "Arccosine in radians (0 to pi).", 1, 1, {S}, C::MathTrig, unary_math<acos_of>),
        row("ATAN", "ATAN(number)", "Arctangent in radians (-pi/2 to pi/2).", 1, 1, {S}, C::MathTrig, unary_math<atan_of>),
        row("ATAN2", "ATAN2(x_num, y_num)", "Angle of the point (x, y) from the x-axis in radians.", 2, 2, {S}, C::MathTrig, binary_math<atan2_of>),
        row("SINH", "SINH(number)", "Hyperbolic sine.", 1, 1, {S}, C::MathTrig, unary_math<sinh_of>),
        row("COSH", "COSH(number)", "Hyperbolic cosine.", 1, 1, {S}, C::MathTrig, unary_math<cosh_of>),
        row("TANH", "TANH(number)", "Hyperbolic tangent.", 1, 1, {S}, C::MathTrig, unary_math<tanh_of>),
        row("ASINH", "ASINH(number)", "Inverse hyperbolic sine.", 1, 1, {S}, C::MathTrig, unary_math<asinh_of>),
        row("ACOSH", "ACOSH(number)", "Inverse hyperbolic cosine.", 1, 1, {S}, C::MathTrig, unary_math<acosh_of>),
        row("ATANH", "ATANH(number)", "Inverse hyperbolic tangent.", 1, 1, {S}, C::MathTrig, unary_math<atanh_of>),
        row("COT", "COT(number)", "Cotangent of an angle in radians.", 1, 1, {S}, C::MathTrig, unary_math<cot_of>),
        row("COTH", "COTH(number)", "Hyperbolic cotangent.", 1, 1, {S}, C::MathTrig, unary_math<coth_of>),
        row("CSC", "CSC(number)", "Cosecant of an angle in radians.", 1, 1, {S}, C::MathTrig, unary_math<csc_of>),
        row("CSCH", "CSCH(number)", "Hyperbolic cosecant.", 1, 1, {S}, C::MathTrig, unary_math<csch_of>),
        row("SEC", "SEC(number)", "Secant of an angle in radians.", 1, 1, {S}, C::MathTrig, unary_math<sec_of>),
        row("SECH", "SECH(number)", "Hyperbolic secant.", 1, 1, {S}, C::MathTrig, unary_math<sech_of>),
        row("ACOT", "ACOT(number)", "Arccotangent in radians (0 to pi).", 1, 1, {S}, C::MathTrig, unary_math<acot_of>),
        row("ACOTH", "ACOTH(number)", "Inverse hyperbolic cotangent.", 1, 1, {S}, C::MathTrig, unary_math<acoth_of>),
        row("DEGREES", "DEGREES(angle)", "Converts radians to degrees.", 1, 1, {S}, C::MathTrig, unary_math<degrees_of>),
        row("RADIANS", "RADIANS(angle)", "Converts degrees to radians.", 1, 1, {S}, C::MathTrig, unary_math<radians_of>),
        row("ROMAN", "ROMAN(number, [form])", "Converts a number to Roman numerals in one of five styles.", 1, 2, {S}, C::MathTrig, fn_roman),
        row("ARABIC", "ARABIC(text)", "Converts a Roman numeral to a number.", 1, 1, {S}, C::MathTrig, fn_arabic),
        row("BASE", "BASE(number, radix, [min_length])", "Writes a number in another base, padded with zeros.", 2, 3, {S}, C::MathTrig, fn_base),
        row("DECIMAL", "DECIMAL(text, radix)", "Reads a text written in the given base as a number.", 2, 2, {S}, C::MathTrig, fn_decimal),
        row("MMULT", "MMULT(array1, array2)", "Matrix product of two arrays.", 2, 2, {W}, C::MathTrig, fn_mmult),
        row("MDETERM", "MDETERM(array)", "Determinant of a square matrix.", 1, 1, {W}, C::MathTrig, fn_mdeterm),
        row("MINVERSE", "MINVERSE(array)", "Inverse of a square matrix.", 1, 1, {W}, C::MathTrig, fn_minverse),
        row("MUNIT", "MUNIT(dimension)", "Identity matrix of the given dimension.", 1, 1, {S}, C::MathTrig, fn_munit),
        single_cell(row("SERIESSUM", "SERIESSUM(x, n, m, coefficients)", "Sum of a power series.", 4, 4, {S, S, S, W}, C::MathTrig, fn_seriessum), "1110"),
        row("MULTINOMIAL", "MULTINOMIAL(number1, [number2], ...)", "Ratio of the factorial of a sum to the product of factorials.", 1, kAny, {W}, C::MathTrig, fn_multinomial),
        resizing(row("SUMIF", "SUMIF(range, criteria, [sum_range])", "Adds the cells that meet a condition.", 2, 3, {W, S, W}, C::MathTrig, fn_sumif)),
        ifs_walking(row("SUMIFS", "SUMIFS(sum_range, criteria_range1, criteria1, ...)", "Adds the cells that meet every condition.", 3, kAny, ifs, C::MathTrig, fn_sumifs), IfsWalk::Sum),
        row("COUNTIF", "COUNTIF(range, criteria)", "Counts the cells that meet a condition.", 2, 2, {W, S}, C::Statistical, fn_countif),
        ifs_walking(row("COUNTIFS", "COUNTIFS(criteria_range1, criteria1, ...)", "Counts the cells that meet every condition.", 2, kAny, ifs_kinds(1), C::Statistical, fn_countifs), IfsWalk::Count),
        resizing(row("AVERAGEIF", "AVERAGEIF(range, criteria, [average_range])", "Averages the cells that meet a condition.", 2, 3, {W, S, W}, C::Statistical, fn_averageif)),
        ifs_walking(row("AVERAGEIFS", "AVERAGEIFS(average_range, criteria_range1, criteria1, ...)", "Averages the cells that meet every condition.", 3, kAny, ifs, C::Statistical, fn_averageifs), IfsWalk::Average),
        ifs_walking(row("MAXIFS", "MAXIFS(max_range, criteria_range1, criteria1, ...)", "Largest value among cells that meet every condition.", 3, kAny, ifs, C::Statistical, fn_maxifs), IfsWalk::Max),
        ifs_walking(row("MINIFS", "MINIFS(min_range, criteria_range1, criteria1, ...)", "Smallest value among cells that meet every condition.", 3, kAny, ifs, C::Statistical, fn_minifs), IfsWalk::Min),
    };
    // clang-format on
}

}  // namespace calvix::functions
