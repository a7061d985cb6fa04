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
#include "functions/math/sumproduct.h"
#include "functions/math/sums.h"

namespace calvix::functions {

namespace {

// Builds the table of math and trigonometry functions, one entry for each worksheet name, tying
// that name to its argument kinds, argument counts, help text, category and implementation. No
// formula is evaluated here: the rows only refer to implementations declared in the included
// headers. math_section returns a new vector on each call, with the entries in the order they are
// written. The short names S, W, kAny and C keep each row on one line, and ifs_kinds computes the
// alternating kind lists that would be too long to write out in the ...IFS rows.
constexpr ArgKind S = ArgKind::Scalar;
// Kinds go by position: SUMIF's {W, S, W} takes the range and the sum range whole and lifts over
// the criterion between them, while SERIESSUM's {S, S, S, W} has three scalars before its
// coefficients. A list may be shorter than the arguments it serves: {W} stands for both arguments
// of PERCENTOF and for the open list of SUM, {S} for both arguments of ROUND. PI and RAND carry
// {S} although they take no argument at all.
constexpr ArgKind W = ArgKind::Whole;
// The upper bound of the rows whose signature ends in an open list, such as SUM, GCD and SUMIFS.
// The lower bound is still chosen row by row: SUMIFS needs 3 arguments, a sum range and one pair
// of criteria range and criterion, while COUNTIFS needs 2, one pair alone. The two bounds limit
// only the count and say nothing of pairing: 4 arguments to SUMIFS lie within them although the
// last criteria range has no criterion.
constexpr std::uint32_t kAny = kUnlimitedArgs;

using C = FunctionCategory;

// The kinds of the ...IFS entries, one per possible argument: `head` whole
// range positions, then (scalar criterion, whole range) pairs, so every
// criteria range is taken whole and every criterion lifts.
std::vector<ArgKind> ifs_kinds(std::size_t head) {
    // Every position starts as a whole range, so the loop below has only the criteria to mark; the
    // leading ranges and the ranges between criteria keep this value. The parentheses matter to
    // the reading: 256 is the number of elements and W the value each one starts with.
    std::vector<ArgKind> kinds(256, W);
    // `head` is the zero-based position of the first criterion. With head 2, positions 2, 4, 6 and
    // so on become scalar, while 0 (the result range), 1 (the first criteria range), 3 and 5 stay
    // whole. With head 1, positions 1, 3, 5 and so on become scalar and 0, 2, 4 stay whole. A head
    // that is off by one would turn the pattern round, lifting over the criteria ranges and taking
    // the criteria whole. The bound is tested before each write, so a head of 256 or more marks
    // nothing.
    for (std::size_t i = head; i < kinds.size(); i += 2) kinds[i] = S;
    // The list has 256 entries whatever the head. Head 2 marks its last criterion at 254 and ends
    // on a whole range at 255; head 1 ends on a criterion at 255.
    return kinds;
}

}  // namespace

// GCC 12 warns of every field a designated initializer leaves out, which is
// what the rows' form is for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionEntry> math_section() {
    // Computed once for the four rows laid out as result range, criteria range, criterion: SUMIFS,
    // AVERAGEIFS, MAXIFS and MINIFS. COUNTIFS has no result range, so its row calls ifs_kinds(1).
    // Designated initializers must follow the order in which FunctionEntry declares its fields, so
    // a flag added to a row goes in its declared place. Two names can share an implementation:
    // TRUNC and ROUNDDOWN both use fn_rounddown, which can therefore be called with one argument
    // or two, and ISO.CEILING uses that of CEILING.PRECISE. Rows built on unary_math take exactly
    // one argument, those on binary_math exactly two.
    const std::vector<ArgKind> ifs = ifs_kinds(2);
    // clang-format off
    return {
        {.name = "SUM", .arg_kinds = {W}, .signature = "SUM(number1, [number2], ...)", .description = "Adds all the numbers in the arguments.", .min_args = 1, .max_args = kAny, .implementation = fn_sum, .category = C::MathTrig, .stored_cell_walk = StoredCellWalk::Sum, .worker_safe = true, .reads_rest = true, .reads_column_rests = true, .reads_stacks = StackReading::Split, .reads_values_alone = true},
        {.name = "PERCENTOF", .arg_kinds = {W}, .signature = "PERCENTOF(data_subset, data_all)", .description = "The sum of a subset as a fraction of the sum of all the values.", .min_args = 2, .max_args = 2, .implementation = fn_percentof, .category = C::MathTrig},
        {.name = "SUMSQ", .arg_kinds = {W}, .signature = "SUMSQ(number1, [number2], ...)", .description = "Adds the squares of all the numbers in the arguments.", .min_args = 1, .max_args = kAny, .implementation = fn_sumsq, .category = C::MathTrig},
        {.name = "SUMPRODUCT", .arg_kinds = {W}, .signature = "SUMPRODUCT(array1, [array2], ...)", .description = "Multiplies matching elements of equally sized arrays and adds the products.", .min_args = 1, .max_args = kAny, .implementation = fn_sumproduct, .category = C::MathTrig, .worker_safe = true, .reads_rest = true, .sees_whole_range = true},
        {.name = "SUMX2MY2", .arg_kinds = {W}, .signature = "SUMX2MY2(array_x, array_y)", .description = "Sums the differences of squares of matching elements.", .min_args = 2, .max_args = 2, .implementation = fn_sumx2my2, .category = C::MathTrig},
        {.name = "SUMX2PY2", .arg_kinds = {W}, .signature = "SUMX2PY2(array_x, array_y)", .description = "Sums the sums of squares of matching elements.", .min_args = 2, .max_args = 2, .implementation = fn_sumx2py2, .category = C::MathTrig},
        {.name = "SUMXMY2", .arg_kinds = {W}, .signature = "SUMXMY2(array_x, array_y)", .description = "Sums the squares of differences of matching elements.", .min_args = 2, .max_args = 2, .implementation = fn_sumxmy2, .category = C::MathTrig},
        {.name = "PRODUCT", .arg_kinds = {W}, .signature = "PRODUCT(number1, [number2], ...)", .description = "Multiplies all the numbers in the arguments.", .min_args = 1, .max_args = kAny, .implementation = fn_product, .category = C::MathTrig, .worker_safe = true},
        {.name = "ROUND", .arg_kinds = {S}, .signature = "ROUND(number, num_digits)", .description = "Rounds a number to a given number of digits, halves away from zero.", .min_args = 2, .max_args = 2, .implementation = fn_round, .category = C::MathTrig, .worker_safe = true},
        {.name = "ROUNDUP", .arg_kinds = {S}, .signature = "ROUNDUP(number, num_digits)", .description = "Rounds a number away from zero to a given number of digits.", .min_args = 2, .max_args = 2, .implementation = fn_roundup, .category = C::MathTrig, .worker_safe = true},
        {.name = "ROUNDDOWN", .arg_kinds = {S}, .signature = "ROUNDDOWN(number, num_digits)", .description = "Rounds a number toward zero to a given number of digits.", .min_args = 2, .max_args = 2, .implementation = fn_rounddown, .category = C::MathTrig, .worker_safe = true},
        {.name = "MROUND", .arg_kinds = {S}, .signature = "MROUND(number, multiple)", .description = "Rounds a number to the nearest multiple.", .min_args = 2, .max_args = 2, .implementation = fn_mround, .category = C::MathTrig, .single_cell_rule = "1"},
        {.name = "CEILING", .arg_kinds = {S}, .signature = "CEILING(number, significance)", .description = "Rounds a number up to the nearest multiple of significance.", .min_args = 2, .max_args = 2, .implementation = fn_ceiling, .category = C::Compatibility},
        {.name = "CEILING.MATH", .arg_kinds = {S}, .signature = "CEILING.MATH(number, [significance], [mode])", .description = "Rounds a number up to the nearest integer or multiple.", .min_args = 1, .max_args = 3, .implementation = fn_ceiling_math, .category = C::MathTrig},
        {.name = "CEILING.PRECISE", .arg_kinds = {S}, .signature = "CEILING.PRECISE(number, [significance])", .description = "Rounds a number up to the nearest integer or multiple, whatever the sign of the significance.", .min_args = 1, .max_args = 2, .implementation = fn_ceiling_precise, .category = C::MathTrig},
        {.name = "ISO.CEILING", .arg_kinds = {S}, .signature = "ISO.CEILING(number, [significance])", .description = "Rounds a number up to the nearest integer or multiple, whatever the sign of the significance.", .min_args = 1, .max_args = 2, .implementation = fn_ceiling_precise, .category = C::MathTrig},
        {.name = "FLOOR", .arg_kinds = {S}, .signature = "FLOOR(number, significance)", .description = "Rounds a number down to the nearest multiple of significance.", .min_args = 2, .max_args = 2, .implementation = fn_floor, .category = C::Compatibility},
        {.name = "FLOOR.MATH", .arg_kinds = {S}, .signature = "FLOOR.MATH(number, [significance], [mode])", .description = "Rounds a number down to the nearest integer or multiple.", .min_args = 1, .max_args = 3, .implementation = fn_floor_math, .category = C::MathTrig},
        {.name = "FLOOR.PRECISE", .arg_kinds = {S}, .signature = "FLOOR.PRECISE(number, [significance])", .description = "Rounds a number down to the nearest integer or multiple, whatever the sign of the significance.", .min_args = 1, .max_args = 2, .implementation = fn_floor_precise, .category = C::MathTrig},
        {.name = "INT", .arg_kinds = {S}, .signature = "INT(number)", .description = "Rounds a number down to the nearest integer.", .min_args = 1, .max_args = 1, .implementation = unary_math<int_of>, .category = C::MathTrig, .worker_safe = true},
        {.name = "TRUNC", .arg_kinds = {S}, .signature = "TRUNC(number, [num_digits])", .description = "Cuts off the fractional part of a number at the given digits.", .min_args = 1, .max_args = 2, .implementation = fn_rounddown, .category = C::MathTrig},
        {.name = "MOD", .arg_kinds = {S}, .signature = "MOD(number, divisor)", .description = "Remainder of a division, with the sign of the divisor.", .min_args = 2, .max_args = 2, .implementation = binary_math<mod_of>, .category = C::MathTrig, .worker_safe = true},
        {.name = "QUOTIENT", .arg_kinds = {S}, .signature = "QUOTIENT(numerator, denominator)", .description = "Integer part of a division.", .min_args = 2, .max_args = 2, .implementation = binary_math<quotient_of>, .category = C::MathTrig, .single_cell_rule = "1"},
        {.name = "ABS", .arg_kinds = {S}, .signature = "ABS(number)", .description = "Absolute value of a number.", .min_args = 1, .max_args = 1, .implementation = unary_math<abs_of>, .category = C::MathTrig, .worker_safe = true},
        {.name = "SIGN", .arg_kinds = {S}, .signature = "SIGN(number)", .description = "1 for positive, -1 for negative and 0 for zero.", .min_args = 1, .max_args = 1, .implementation = unary_math<sign_of>, .category = C::MathTrig},
        {.name = "SQRT", .arg_kinds = {S}, .signature = "SQRT(number)", .description = "Positive square root of a number.", .min_args = 1, .max_args = 1, .implementation = unary_math<sqrt_of>, .category = C::MathTrig, .worker_safe = true},
        {.name = "SQRTPI", .arg_kinds = {S}, .signature = "SQRTPI(number)", .description = "Square root of a number multiplied by pi.", .min_args = 1, .max_args = 1, .implementation = unary_math<sqrtpi_of>, .category = C::MathTrig, .single_cell_rule = "1"},
        {.name = "POWER", .arg_kinds = {S}, .signature = "POWER(number, power)", .description = "A number raised to a power.", .min_args = 2, .max_args = 2, .implementation = binary_math<power_of>, .category = C::MathTrig},
        {.name = "EXP", .arg_kinds = {S}, .signature = "EXP(number)", .description = "e raised to the power of a number.", .min_args = 1, .max_args = 1, .implementation = unary_math<exp_of>, .category = C::MathTrig},
        {.name = "LN", .arg_kinds = {S}, .signature = "LN(number)", .description = "Natural logarithm of a number.", .min_args = 1, .max_args = 1, .implementation = unary_math<ln_of>, .category = C::MathTrig},
        {.name = "LOG", .arg_kinds = {S}, .signature = "LOG(number, [base])", .description = "Logarithm to the given base (10 by default).", .min_args = 1, .max_args = 2, .implementation = fn_log, .category = C::MathTrig},
        {.name = "LOG10", .arg_kinds = {S}, .signature = "LOG10(number)", .description = "Base-10 logarithm of a number.", .min_args = 1, .max_args = 1, .implementation = unary_math<log10_of>, .category = C::MathTrig},
        {.name = "PI", .arg_kinds = {S}, .signature = "PI()", .description = "The constant pi to 15 digits.", .min_args = 0, .max_args = 0, .implementation = fn_pi, .category = C::MathTrig},
        {.name = "RAND", .arg_kinds = {S}, .signature = "RAND()", .description = "A random number between 0 and 1, recalculated every time.", .min_args = 0, .max_args = 0, .implementation = fn_rand, .category = C::MathTrig, .is_volatile = true},
        {.name = "RANDBETWEEN", .arg_kinds = {S}, .signature = "RANDBETWEEN(bottom, top)", .description = "A random integer between two bounds, inclusive.", .min_args = 2, .max_args = 2, .implementation = fn_randbetween, .category = C::MathTrig, .is_volatile = true, .single_cell_rule = "1"},
        {.name = "FACT", .arg_kinds = {S}, .signature = "FACT(number)", .description = "Factorial of a number.", .min_args = 1, .max_args = 1, .implementation = unary_math<fact_of>, .category = C::MathTrig},
        {.name = "FACTDOUBLE", .arg_kinds = {S}, .signature = "FACTDOUBLE(number)", .description = "Double factorial of a number.", .min_args = 1, .max_args = 1, .implementation = unary_math<factdouble_of>, .category = C::MathTrig, .single_cell_rule = "1"},
        {.name = "COMBIN", .arg_kinds = {S}, .signature = "COMBIN(number, number_chosen)", .description = "Number of combinations without repetition.", .min_args = 2, .max_args = 2, .implementation = binary_math<combin_of>, .category = C::MathTrig},
        {.name = "COMBINA", .arg_kinds = {S}, .signature = "COMBINA(number, number_chosen)", .description = "Number of combinations with repetition.", .min_args = 2, .max_args = 2, .implementation = binary_math<combina_of>, .category = C::MathTrig},
        {.name = "PERMUT", .arg_kinds = {S}, .signature = "PERMUT(number, number_chosen)", .description = "Number of permutations without repetition.", .min_args = 2, .max_args = 2, .implementation = binary_math<permut_of>, .category = C::Statistical},
        {.name = "PERMUTATIONA", .arg_kinds = {S}, .signature = "PERMUTATIONA(number, number_chosen)", .description = "Number of permutations with repetition.", .min_args = 2, .max_args = 2, .implementation = binary_math<permutationa_of>, .category = C::Statistical},
        {.name = "GCD", .arg_kinds = {W}, .signature = "GCD(number1, [number2], ...)", .description = "Greatest common divisor of whole numbers.", .min_args = 1, .max_args = kAny, .implementation = fn_gcd, .category = C::MathTrig},
        {.name = "LCM", .arg_kinds = {W}, .signature = "LCM(number1, [number2], ...)", .description = "Least common multiple of whole numbers.", .min_args = 1, .max_args = kAny, .implementation = fn_lcm, .category = C::MathTrig},
        {.name = "EVEN", .arg_kinds = {S}, .signature = "EVEN(number)", .description = "Rounds a number away from zero to the nearest even integer.", .min_args = 1, .max_args = 1, .implementation = unary_math<even_of>, .category = C::MathTrig},
        {.name = "ODD", .arg_kinds = {S}, .signature = "ODD(number)", .description = "Rounds a number away from zero to the nearest odd integer.", .min_args = 1, .max_args = 1, .implementation = unary_math<odd_of>, .category = C::MathTrig},
        {.name = "SIN", .arg_kinds = {S}, .signature = "SIN(number)", .description = "Sine of an angle in radians.", .min_args = 1, .max_args = 1, .implementation = unary_math<sin_of>, .category = C::MathTrig},
        {.name = "COS", .arg_kinds = {S}, .signature = "COS(number)", .description = "Cosine of an angle in radians.", .min_args = 1, .max_args = 1, .implementation = unary_math<cos_of>, .category = C::MathTrig},
        {.name = "TAN", .arg_kinds = {S}, .signature = "TAN(number)", .description = "Tangent of an angle in radians.", .min_args = 1, .max_args = 1, .implementation = unary_math<tan_of>, .category = C::MathTrig},
        {.name = "ASIN", .arg_kinds = {S}, .signature = "ASIN(number)", .description = "Arcsine in radians (-pi/2 to pi/2).", .min_args = 1, .max_args = 1, .implementation = unary_math<asin_of>, .category = C::MathTrig},
        {.name = "ACOS", .arg_kinds = {S}, .signature = "ACOS(number)", .description = "Arccosine in radians (0 to pi).", .min_args = 1, .max_args = 1, .implementation = unary_math<acos_of>, .category = C::MathTrig},
        {.name = "ATAN", .arg_kinds = {S}, .signature = "ATAN(number)", .description = "Arctangent in radians (-pi/2 to pi/2).", .min_args = 1, .max_args = 1, .implementation = unary_math<atan_of>, .category = C::MathTrig},
        {.name = "ATAN2", .arg_kinds = {S}, .signature = "ATAN2(x_num, y_num)", .description = "Angle of the point (x, y) from the x-axis in radians.", .min_args = 2, .max_args = 2, .implementation = binary_math<atan2_of>, .category = C::MathTrig},
        {.name = "SINH", .arg_kinds = {S}, .signature = "SINH(number)", .description = "Hyperbolic sine.", .min_args = 1, .max_args = 1, .implementation = unary_math<sinh_of>, .category = C::MathTrig},
        {.name = "COSH", .arg_kinds = {S}, .signature = "COSH(number)", .description = "Hyperbolic cosine.", .min_args = 1, .max_args = 1, .implementation = unary_math<cosh_of>, .category = C::MathTrig},
        {.name = "TANH", .arg_kinds = {S}, .signature = "TANH(number)", .description = "Hyperbolic tangent.", .min_args = 1, .max_args = 1, .implementation = unary_math<tanh_of>, .category = C::MathTrig},
        {.name = "ASINH", .arg_kinds = {S}, .signature = "ASINH(number)", .description = "Inverse hyperbolic sine.", .min_args = 1, .max_args = 1, .implementation = unary_math<asinh_of>, .category = C::MathTrig},
        {.name = "ACOSH", .arg_kinds = {S}, .signature = "ACOSH(number)", .description = "Inverse hyperbolic cosine.", .min_args = 1, .max_args = 1, .implementation = unary_math<acosh_of>, .category = C::MathTrig},
        {.name = "ATANH", .arg_kinds = {S}, .signature = "ATANH(number)", .description = "Inverse hyperbolic tangent.", .min_args = 1, .max_args = 1, .implementation = unary_math<atanh_of>, .category = C::MathTrig},
        {.name = "COT", .arg_kinds = {S}, .signature = "COT(number)", .description = "Cotangent of an angle in radians.", .min_args = 1, .max_args = 1, .implementation = unary_math<cot_of>, .category = C::MathTrig},
        {.name = "COTH", .arg_kinds = {S}, .signature = "COTH(number)", .description = "Hyperbolic cotangent.", .min_args = 1, .max_args = 1, .implementation = unary_math<coth_of>, .category = C::MathTrig},
        {.name = "CSC", .arg_kinds = {S}, .signature = "CSC(number)", .description = "Cosecant of an angle in radians.", .min_args = 1, .max_args = 1, .implementation = unary_math<csc_of>, .category = C::MathTrig},
        {.name = "CSCH", .arg_kinds = {S}, .signature = "CSCH(number)", .description = "Hyperbolic cosecant.", .min_args = 1, .max_args = 1, .implementation = unary_math<csch_of>, .category = C::MathTrig},
        {.name = "SEC", .arg_kinds = {S}, .signature = "SEC(number)", .description = "Secant of an angle in radians.", .min_args = 1, .max_args = 1, .implementation = unary_math<sec_of>, .category = C::MathTrig},
        {.name = "SECH", .arg_kinds = {S}, .signature = "SECH(number)", .description = "Hyperbolic secant.", .min_args = 1, .max_args = 1, .implementation = unary_math<sech_of>, .category = C::MathTrig},
        {.name = "ACOT", .arg_kinds = {S}, .signature = "ACOT(number)", .description = "Arccotangent in radians (0 to pi).", .min_args = 1, .max_args = 1, .implementation = unary_math<acot_of>, .category = C::MathTrig},
        {.name = "ACOTH", .arg_kinds = {S}, .signature = "ACOTH(number)", .description = "Inverse hyperbolic cotangent.", .min_args = 1, .max_args = 1, .implementation = unary_math<acoth_of>, .category = C::MathTrig},
        {.name = "DEGREES", .arg_kinds = {S}, .signature = "DEGREES(angle)", .description = "Converts radians to degrees.", .min_args = 1, .max_args = 1, .implementation = unary_math<degrees_of>, .category = C::MathTrig},
        {.name = "RADIANS", .arg_kinds = {S}, .signature = "RADIANS(angle)", .description = "Converts degrees to radians.", .min_args = 1, .max_args = 1, .implementation = unary_math<radians_of>, .category = C::MathTrig},
        {.name = "ROMAN", .arg_kinds = {S}, .signature = "ROMAN(number, [form])", .description = "Converts a number to Roman numerals in one of five styles.", .min_args = 1, .max_args = 2, .implementation = fn_roman, .category = C::MathTrig},
        {.name = "ARABIC", .arg_kinds = {S}, .signature = "ARABIC(text)", .description = "Converts a Roman numeral to a number.", .min_args = 1, .max_args = 1, .implementation = fn_arabic, .category = C::MathTrig},
        {.name = "BASE", .arg_kinds = {S}, .signature = "BASE(number, radix, [min_length])", .description = "Writes a number in another base, padded with zeros.", .min_args = 2, .max_args = 3, .implementation = fn_base, .category = C::MathTrig},
        {.name = "DECIMAL", .arg_kinds = {S}, .signature = "DECIMAL(text, radix)", .description = "Reads a text written in the given base as a number.", .min_args = 2, .max_args = 2, .implementation = fn_decimal, .category = C::MathTrig},
        {.name = "MMULT", .arg_kinds = {W}, .signature = "MMULT(array1, array2)", .description = "Matrix product of two arrays.", .min_args = 2, .max_args = 2, .implementation = fn_mmult, .category = C::MathTrig, .sees_whole_range = true},
        {.name = "MDETERM", .arg_kinds = {W}, .signature = "MDETERM(array)", .description = "Determinant of a square matrix.", .min_args = 1, .max_args = 1, .implementation = fn_mdeterm, .category = C::MathTrig},
        {.name = "MINVERSE", .arg_kinds = {W}, .signature = "MINVERSE(array)", .description = "Inverse of a square matrix.", .min_args = 1, .max_args = 1, .implementation = fn_minverse, .category = C::MathTrig},
        {.name = "MUNIT", .arg_kinds = {S}, .signature = "MUNIT(dimension)", .description = "Identity matrix of the given dimension.", .min_args = 1, .max_args = 1, .implementation = fn_munit, .category = C::MathTrig},
        {.name = "SERIESSUM", .arg_kinds = {S, S, S, W}, .signature = "SERIESSUM(x, n, m, coefficients)", .description = "Sum of a power series.", .min_args = 4, .max_args = 4, .implementation = fn_seriessum, .category = C::MathTrig, .single_cell_rule = "1110"},
        {.name = "MULTINOMIAL", .arg_kinds = {W}, .signature = "MULTINOMIAL(number1, [number2], ...)", .description = "Ratio of the factorial of a sum to the product of factorials.", .min_args = 1, .max_args = kAny, .implementation = fn_multinomial, .category = C::MathTrig},
        {.name = "SUMIF", .arg_kinds = {W, S, W}, .signature = "SUMIF(range, criteria, [sum_range])", .description = "Adds the cells that meet a condition.", .min_args = 2, .max_args = 3, .implementation = fn_sumif, .category = C::MathTrig, .resizes_sum_range = true, .summarises_one_range = true},
        {.name = "SUMIFS", .arg_kinds = {ifs}, .signature = "SUMIFS(sum_range, criteria_range1, criteria1, ...)", .description = "Adds the cells that meet every condition.", .min_args = 3, .max_args = kAny, .implementation = fn_sumifs, .category = C::MathTrig, .ifs_walk = IfsWalk::Sum, .worker_safe = true},
        {.name = "COUNTIF", .arg_kinds = {W, S}, .signature = "COUNTIF(range, criteria)", .description = "Counts the cells that meet a condition.", .min_args = 2, .max_args = 2, .implementation = fn_countif, .category = C::Statistical, .summarises_one_range = true, .reads_values_alone = true, .counted_criteria = CountedCriteria::Second},
        {.name = "COUNTIFS", .arg_kinds = ifs_kinds(1), .signature = "COUNTIFS(criteria_range1, criteria1, ...)", .description = "Counts the cells that meet every condition.", .min_args = 2, .max_args = kAny, .implementation = fn_countifs, .category = C::Statistical, .ifs_walk = IfsWalk::Count, .worker_safe = true, .counted_criteria = CountedCriteria::Odd},
        {.name = "AVERAGEIF", .arg_kinds = {W, S, W}, .signature = "AVERAGEIF(range, criteria, [average_range])", .description = "Averages the cells that meet a condition.", .min_args = 2, .max_args = 3, .implementation = fn_averageif, .category = C::Statistical, .resizes_sum_range = true, .summarises_one_range = true},
        {.name = "AVERAGEIFS", .arg_kinds = {ifs}, .signature = "AVERAGEIFS(average_range, criteria_range1, criteria1, ...)", .description = "Averages the cells that meet every condition.", .min_args = 3, .max_args = kAny, .implementation = fn_averageifs, .category = C::Statistical, .ifs_walk = IfsWalk::Average, .worker_safe = true},
        {.name = "MAXIFS", .arg_kinds = {ifs}, .signature = "MAXIFS(max_range, criteria_range1, criteria1, ...)", .description = "Largest value among cells that meet every condition.", .min_args = 3, .max_args = kAny, .implementation = fn_maxifs, .category = C::Statistical, .ifs_walk = IfsWalk::Max, .worker_safe = true},
        {.name = "MINIFS", .arg_kinds = {ifs}, .signature = "MINIFS(min_range, criteria_range1, criteria1, ...)", .description = "Smallest value among cells that meet every condition.", .min_args = 3, .max_args = kAny, .implementation = fn_minifs, .category = C::Statistical, .ifs_walk = IfsWalk::Min, .worker_safe = true},
    };
    // clang-format on
}
#pragma GCC diagnostic pop

}  // namespace calvix::functions
