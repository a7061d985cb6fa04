// functions/tests/engineering_catalogue_test.cpp — the rows of the
// engineering section: names, order, texts, arity, kinds, and the flags the
// built catalogue gives them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "functions/catalogue.h"
#include "functions/engineering/catalogue.h"
#include "functions/limits.h"
#include "functions/tests/section_rows.h"

namespace calvix::functions {
namespace {

// The engineering section is held against a second, hand-written copy of its rows, so a change to
// a name, text, arity or position must be made in both places. The first test compares
// engineering_section() with that copy index by index. The second looks the same functions up in
// the built catalogue and checks the single-cell flags found there, which are not part of the
// copy. Both tests take the section as the list to walk, so only the first can notice that a
// function is missing from it.
constexpr std::uint32_t kAny = kUnlimitedArgs;
// One-letter names keep each row of the table on a single line. S marks functions that work on one
// value per argument, W the two that receive their arguments whole.
constexpr ArgKind S = ArgKind::Scalar;
constexpr ArgKind W = ArgKind::Whole;

// The expected form of one catalogue row. The texts are views of string literals, so they stay
// valid for the whole run.
struct Row {
    std::string_view name, signature, description;
    // Equal bounds mean a fixed argument count, as in CONVERT with 3 and 3. A larger maximum
    // matches the bracketed arguments of the signature: BIN2HEX has one, hence 1 and 2. The
    // open-ended "..." signatures use kAny.
    std::uint32_t min_args, max_args;
    // A single kind covers the whole row, however many arguments the function takes.
    ArgKind kind;
};

// The whole section as it stands when complete, in order.
// clang-format off
const Row kRows[] = {
    {"BIN2DEC", "BIN2DEC(number)", "Converts a binary number to decimal.", 1, 1, S},
    {"BIN2HEX", "BIN2HEX(number, [places])", "Converts a binary number to hexadecimal.", 1, 2, S},
    {"BIN2OCT", "BIN2OCT(number, [places])", "Converts a binary number to octal.", 1, 2, S},
    {"DEC2BIN", "DEC2BIN(number, [places])", "Converts a decimal number to binary.", 1, 2, S},
    {"DEC2HEX", "DEC2HEX(number, [places])", "Converts a decimal number to hexadecimal.", 1, 2, S},
    {"DEC2OCT", "DEC2OCT(number, [places])", "Converts a decimal number to octal.", 1, 2, S},
    {"HEX2BIN", "HEX2BIN(number, [places])", "Converts a hexadecimal number to binary.", 1, 2, S},
    {"HEX2DEC", "HEX2DEC(number)", "Converts a hexadecimal number to decimal.", 1, 1, S},
    {"HEX2OCT", "HEX2OCT(number, [places])", "Converts a hexadecimal number to octal.", 1, 2, S},
    {"OCT2BIN", "OCT2BIN(number, [places])", "Converts an octal number to binary.", 1, 2, S},
    {"OCT2DEC", "OCT2DEC(number)", "Converts an octal number to decimal.", 1, 1, S},
    {"OCT2HEX", "OCT2HEX(number, [places])", "Converts an octal number to hexadecimal.", 1, 2, S},
    {"BITAND", "BITAND(number1, number2)", "Bitwise AND of two non-negative integers.", 2, 2, S},
    {"BITOR", "BITOR(number1, number2)", "Bitwise OR of two non-negative integers.", 2, 2, S},
    {"BITXOR", "BITXOR(number1, number2)", "Bitwise exclusive OR of two non-negative integers.", 2, 2, S},
    {"BITLSHIFT", "BITLSHIFT(number, shift_amount)", "Shifts the bits of a number left (right for negative shifts).", 2, 2, S},
    {"BITRSHIFT", "BITRSHIFT(number, shift_amount)", "Shifts the bits of a number right (left for negative shifts).", 2, 2, S},
    {"CONVERT", "CONVERT(number, from_unit, to_unit)", "Converts a measurement from one unit to another.", 3, 3, S},
    {"DELTA", "DELTA(number1, [number2])", "Returns 1 when two numbers are equal, otherwise 0.", 1, 2, S},
    {"GESTEP", "GESTEP(number, [step])", "Returns 1 when a number is at least the step, otherwise 0.", 1, 2, S},
    {"ERF", "ERF(lower_limit, [upper_limit])", "Error function integrated from 0 to a limit, or between two limits.", 1, 2, S},
    {"ERF.PRECISE", "ERF.PRECISE(x)", "Error function integrated from 0 to x.", 1, 1, S},
    {"ERFC", "ERFC(x)", "Complementary error function, 1 - ERF(x).", 1, 1, S},
    {"ERFC.PRECISE", "ERFC.PRECISE(x)", "Complementary error function, 1 - ERF(x).", 1, 1, S},
    {"COMPLEX", "COMPLEX(real_num, i_num, [suffix])", "Builds a complex number as text from real and imaginary parts.", 2, 3, S},
    {"IMABS", "IMABS(inumber)", "Absolute value (modulus) of a complex number.", 1, 1, S},
    {"IMAGINARY", "IMAGINARY(inumber)", "Imaginary coefficient of a complex number.", 1, 1, S},
    {"IMREAL", "IMREAL(inumber)", "Real coefficient of a complex number.", 1, 1, S},
    {"IMARGUMENT", "IMARGUMENT(inumber)", "Angle of a complex number in radians.", 1, 1, S},
    {"IMCONJUGATE", "IMCONJUGATE(inumber)", "Complex conjugate of a complex number.", 1, 1, S},
    {"IMCOS", "IMCOS(inumber)", "Cosine of a complex number.", 1, 1, S},
    {"IMCOSH", "IMCOSH(inumber)", "Hyperbolic cosine of a complex number.", 1, 1, S},
    {"IMCOT", "IMCOT(inumber)", "Cotangent of a complex number.", 1, 1, S},
    {"IMCSC", "IMCSC(inumber)", "Cosecant of a complex number.", 1, 1, S},
    {"IMCSCH", "IMCSCH(inumber)", "Hyperbolic cosecant of a complex number.", 1, 1, S},
    {"IMDIV", "IMDIV(inumber1, inumber2)", "Quotient of two complex numbers.", 2, 2, S},
    {"IMEXP", "IMEXP(inumber)", "Exponential of a complex number.", 1, 1, S},
    {"IMLN", "IMLN(inumber)", "Natural logarithm of a complex number.", 1, 1, S},
    {"IMLOG10", "IMLOG10(inumber)", "Base-10 logarithm of a complex number.", 1, 1, S},
    {"IMLOG2", "IMLOG2(inumber)", "Base-2 logarithm of a complex number.", 1, 1, S},
    {"IMPOWER", "IMPOWER(inumber, number)", "Raises a complex number to a power.", 2, 2, S},
    {"IMPRODUCT", "IMPRODUCT(inumber1, [inumber2], ...)", "Product of complex numbers.", 1, kAny, W},
    {"IMSEC", "IMSEC(inumber)", "Secant of a complex number.", 1, 1, S},
    {"IMSECH", "IMSECH(inumber)", "Hyperbolic secant of a complex number.", 1, 1, S},
    {"IMSIN", "IMSIN(inumber)", "Sine of a complex number.", 1, 1, S},
    {"IMSINH", "IMSINH(inumber)", "Hyperbolic sine of a complex number.", 1, 1, S},
    {"IMSQRT", "IMSQRT(inumber)", "Square root of a complex number.", 1, 1, S},
    {"IMSUB", "IMSUB(inumber1, inumber2)", "Difference of two complex numbers.", 2, 2, S},
    {"IMSUM", "IMSUM(inumber1, [inumber2], ...)", "Sum of complex numbers.", 1, kAny, W},
    {"IMTAN", "IMTAN(inumber)", "Tangent of a complex number.", 1, 1, S},
    {"BESSELJ", "BESSELJ(x, n)", "Bessel function of the first kind, J_n(x).", 2, 2, S},
    {"BESSELY", "BESSELY(x, n)", "Bessel function of the second kind, Y_n(x).", 2, 2, S},
    {"BESSELI", "BESSELI(x, n)", "Modified Bessel function of the first kind, I_n(x).", 2, 2, S},
    {"BESSELK", "BESSELK(x, n)", "Modified Bessel function of the second kind, K_n(x).", 2, 2, S},
};
// clang-format on

// Rows whose implementation is not in the library yet (none now). Each
// leaves this list when its row is added to the section.
const std::set<std::string_view> kWaiting = {};

TEST(EngineeringSection, RowsInOrder) {
    // The count is fixed at compile time, so adding or dropping a row above without updating this
    // number stops the build.
    static_assert(std::size(kRows) == 54);
    // Pointers into kRows are enough, since the table has static storage and outlives the test.
    std::vector<const Row*> expected;
    for (const Row& r : kRows) {
        // Names on the waiting list are left out of the expectation but keep their place in the
        // table, so the relative order of the rest is unchanged. With the list empty, all 54 rows
        // are expected.
        if (!kWaiting.contains(r.name)) expected.push_back(&r);
    }
    const std::vector<FunctionEntry> section = engineering_section();
    // This has to be fatal: the loop below uses the section's index on expected, and a longer
    // section would read past its end.
    ASSERT_EQ(section.size(), expected.size());
    for (std::size_t i = 0; i < section.size(); ++i) {
        const FunctionEntry& got = section[i];
        // Rows are paired by position, not by name. One row inserted in the wrong place therefore
        // makes the following rows fail as well, and the first failing trace shows where the order
        // broke.
        const Row& want = *expected[i];
        SCOPED_TRACE(std::string(want.name));
        expect_row_texts(got, want);
        // The braces build a vector of one element, so a row that lists a kind for each argument
        // fails even if all the kinds agree. IMSUM, for example, must have exactly {Whole}.
        EXPECT_EQ(got.arg_kinds, std::vector<ArgKind>{want.kind});
        EXPECT_EQ(got.category, FunctionCategory::Engineering);
        EXPECT_FALSE(got.is_volatile);
        // Catches a row that has its texts but was never given a function to run.
        EXPECT_NE(got.implementation, nullptr);
    }
    // Runs the catalogue's own consistency check on this section alone, so a reported problem
    // comes from these rows.
    EXPECT_TRUE(catalogue_problems(section).empty());
}

TEST(EngineeringSection, FlagsInTheBuiltCatalogue) {
    // Bits, IMSUM and IMPRODUCT take multi-cell ranges (lifted or whole);
    // every other engineering function refuses one in any position.
    const std::set<std::string_view> free = {"BITAND",    "BITOR", "BITXOR",   "BITLSHIFT",
                                             "BITRSHIFT", "IMSUM", "IMPRODUCT"};
    for (const FunctionEntry& row : engineering_section()) {
        // The section row supplies only the name. The flags are read from the entry that
        // find_function returns, because that is the one the built catalogue has filled in.
        const FunctionEntry* fn = find_function(row.name);
        // Fatal, since the next check dereferences the pointer.
        ASSERT_NE(fn, nullptr) << row.name;
        // Functions that accept ranges must have an empty flag list; the others must have exactly
        // one flag with the value 1. That single entry does not grow with the arity: CONVERT takes
        // three arguments and is still expected to have {1}.
        EXPECT_EQ(fn->single_cell_flags, free.contains(row.name) ? std::vector<std::uint8_t>{}
                                                                 : std::vector<std::uint8_t>{1})
            << row.name;
    }
    // Lookup ignores letter case and the _xlfn. prefix that spreadsheet files put before newer
    // function names, and the entry it returns carries the plain upper-case name.
    EXPECT_EQ(find_function("_xlfn.bitand")->name, "BITAND");
}

}  // namespace
}  // namespace calvix::functions
