// functions/tests/math_catalogue_test.cpp — the rows of the math and
// trigonometry section and of the database section: order, arity, argument
// kinds, categories, volatility and texts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "functions/catalogue.h"
#include "functions/criteria/catalogue.h"
#include "functions/limits.h"
#include "functions/math/catalogue.h"

namespace calvix::functions {
namespace {

// Compares the math and database sections of the function catalogue with tables written out by
// hand, so a changed name, order, arity, argument kind, category or text shows up as a failing
// row. The math rows hold argument kinds as short codes, which a helper expands into the ArgKind
// lists that the entries carry. Signatures and help texts are matched word for word for the
// database rows and for a chosen part of the math rows; the other math rows are checked for shape.
// Further tests look at the assembled catalogue: where the sections sit in it and which entries
// share an implementation.
constexpr std::uint32_t kMathCatalogueAny = kUnlimitedArgs;
using C = FunctionCategory;

// Kinds written as letters: W whole, S scalar; "ifs2" and "ifs1" stand for the
// 256-position lists of the ...IFS entries with two or one leading range.
struct MathCatalogueRow {
    // The views in a row point at string literals, which live as long as the program, so the
    // static tables own no text.
    std::string_view name;
    // Both bounds are compared exactly. A function with a fixed number of arguments repeats the
    // number, as in 2, 2 for MOD, and an open-ended one has kMathCatalogueAny as its upper bound.
    std::uint32_t min_args, max_args;
    // One letter per listed position, not per possible argument: SUM takes any number of arguments
    // yet has the single letter W, while SERIESSUM spells out SSSW for its four.
    std::string_view kinds;
    FunctionCategory category;
    // Defaults to false so that a row has to mention it just for the functions that are
    // recalculated every time, here RAND and RANDBETWEEN.
    bool is_volatile = false;
};

// clang-format off
const MathCatalogueRow kMathRows[] = {
    {"SUM", 1, kMathCatalogueAny, "W", C::MathTrig}, {"PERCENTOF", 2, 2, "W", C::MathTrig}, {"SUMSQ", 1, kMathCatalogueAny, "W", C::MathTrig},
    {"SUMPRODUCT", 1, kMathCatalogueAny, "W", C::MathTrig}, {"SUMX2MY2", 2, 2, "W", C::MathTrig}, {"SUMX2PY2", 2, 2, "W", C::MathTrig},
    {"SUMXMY2", 2, 2, "W", C::MathTrig}, {"PRODUCT", 1, kMathCatalogueAny, "W", C::MathTrig}, {"ROUND", 2, 2, "S", C::MathTrig},
    {"ROUNDUP", 2, 2, "S", C::MathTrig}, {"ROUNDDOWN", 2, 2, "S", C::MathTrig}, {"MROUND", 2, 2, "S", C::MathTrig},
    {"CEILING", 2, 2, "S", C::Compatibility}, {"CEILING.MATH", 1, 3, "S", C::MathTrig},
    {"CEILING.PRECISE", 1, 2, "S", C::MathTrig}, {"ISO.CEILING", 1, 2, "S", C::MathTrig},
    {"FLOOR", 2, 2, "S", C::Compatibility}, {"FLOOR.MATH", 1, 3, "S", C::MathTrig},
    {"FLOOR.PRECISE", 1, 2, "S", C::MathTrig}, {"INT", 1, 1, "S", C::MathTrig}, {"TRUNC", 1, 2, "S", C::MathTrig},
    {"MOD", 2, 2, "S", C::MathTrig}, {"QUOTIENT", 2, 2, "S", C::MathTrig}, {"ABS", 1, 1, "S", C::MathTrig},
    {"SIGN", 1, 1, "S", C::MathTrig}, {"SQRT", 1, 1, "S", C::MathTrig}, {"SQRTPI", 1, 1, "S", C::MathTrig},
    {"POWER", 2, 2, "S", C::MathTrig}, {"EXP", 1, 1, "S", C::MathTrig}, {"LN", 1, 1, "S", C::MathTrig},
    {"LOG", 1, 2, "S", C::MathTrig}, {"LOG10", 1, 1, "S", C::MathTrig}, {"PI", 0, 0, "S", C::MathTrig},
    {"RAND", 0, 0, "S", C::MathTrig, true}, {"RANDBETWEEN", 2, 2, "S", C::MathTrig, true},
    {"FACT", 1, 1, "S", C::MathTrig}, {"FACTDOUBLE", 1, 1, "S", C::MathTrig}, {"COMBIN", 2, 2, "S", C::MathTrig},
    {"COMBINA", 2, 2, "S", C::MathTrig}, {"PERMUT", 2, 2, "S", C::Statistical},
    {"PERMUTATIONA", 2, 2, "S", C::Statistical}, {"GCD", 1, kMathCatalogueAny, "W", C::MathTrig}, {"LCM", 1, kMathCatalogueAny, "W", C::MathTrig},
    {"EVEN", 1, 1, "S", C::MathTrig}, {"ODD", 1, 1, "S", C::MathTrig}, {"SIN", 1, 1, "S", C::MathTrig},
    {"COS", 1, 1, "S", C::MathTrig}, {"TAN", 1, 1, "S", C::MathTrig}, {"ASIN", 1, 1, "S", C::MathTrig},
    {"ACOS", 1, 1, "S", C::MathTrig}, {"ATAN", 1, 1, "S", C::MathTrig}, {"ATAN2", 2, 2, "S", C::MathTrig},
    {"SINH", 1, 1, "S", C::MathTrig}, {"COSH", 1, 1, "S", C::MathTrig}, {"TANH", 1, 1, "S", C::MathTrig},
    {"ASINH", 1, 1, "S", C::MathTrig}, {"ACOSH", 1, 1, "S", C::MathTrig}, {"ATANH", 1, 1, "S", C::MathTrig},
    {"COT", 1, 1, "S", C::MathTrig}, {"COTH", 1, 1, "S", C::MathTrig}, {"CSC", 1, 1, "S", C::MathTrig},
    {"CSCH", 1, 1, "S", C::MathTrig}, {"SEC", 1, 1, "S", C::MathTrig}, {"SECH", 1, 1, "S", C::MathTrig},
    {"ACOT", 1, 1, "S", C::MathTrig}, {"ACOTH", 1, 1, "S", C::MathTrig}, {"DEGREES", 1, 1, "S", C::MathTrig},
    {"RADIANS", 1, 1, "S", C::MathTrig}, {"ROMAN", 1, 2, "S", C::MathTrig}, {"ARABIC", 1, 1, "S", C::MathTrig},
    {"BASE", 2, 3, "S", C::MathTrig}, {"DECIMAL", 2, 2, "S", C::MathTrig}, {"MMULT", 2, 2, "W", C::MathTrig},
    {"MDETERM", 1, 1, "W", C::MathTrig}, {"MINVERSE", 1, 1, "W", C::MathTrig}, {"MUNIT", 1, 1, "S", C::MathTrig},
    {"SERIESSUM", 4, 4, "SSSW", C::MathTrig}, {"MULTINOMIAL", 1, kMathCatalogueAny, "W", C::MathTrig},
    {"SUMIF", 2, 3, "WSW", C::MathTrig}, {"SUMIFS", 3, kMathCatalogueAny, "ifs2", C::MathTrig},
    {"COUNTIF", 2, 2, "WS", C::Statistical}, {"COUNTIFS", 2, kMathCatalogueAny, "ifs1", C::Statistical},
    {"AVERAGEIF", 2, 3, "WSW", C::Statistical}, {"AVERAGEIFS", 3, kMathCatalogueAny, "ifs2", C::Statistical},
    {"MAXIFS", 3, kMathCatalogueAny, "ifs2", C::Statistical}, {"MINIFS", 3, kMathCatalogueAny, "ifs2", C::Statistical},
};

// The signatures and help texts that are fixed word for word.
const std::map<std::string_view, std::pair<std::string_view, std::string_view>> kFixedTexts = {
    {"SUM", {"SUM(number1, [number2], ...)", "Adds all the numbers in the arguments."}},
    {"PERCENTOF", {"PERCENTOF(data_subset, data_all)", "The sum of a subset as a fraction of the sum of all the values."}},
    {"SUMPRODUCT", {"SUMPRODUCT(array1, [array2], ...)", "Multiplies matching elements of equally sized arrays and adds the products."}},
    {"SUMX2MY2", {"SUMX2MY2(array_x, array_y)", "Sums the differences of squares of matching elements."}},
    {"ROUND", {"ROUND(number, num_digits)", "Rounds a number to a given number of digits, halves away from zero."}},
    {"CEILING.MATH", {"CEILING.MATH(number, [significance], [mode])", "Rounds a number up to the nearest integer or multiple."}},
    {"TRUNC", {"TRUNC(number, [num_digits])", "Cuts off the fractional part of a number at the given digits."}},
    {"MOD", {"MOD(number, divisor)", "Remainder of a division, with the sign of the divisor."}},
    {"SIGN", {"SIGN(number)", "1 for positive, -1 for negative and 0 for zero."}},
    {"LOG", {"LOG(number, [base])", "Logarithm to the given base (10 by default)."}},
    {"PI", {"PI()", "The constant pi to 15 digits."}},
    {"RAND", {"RAND()", "A random number between 0 and 1, recalculated every time."}},
    {"RANDBETWEEN", {"RANDBETWEEN(bottom, top)", "A random integer between two bounds, inclusive."}},
    {"ATAN2", {"ATAN2(x_num, y_num)", "Angle of the point (x, y) from the x-axis in radians."}},
    {"ACOT", {"ACOT(number)", "Arccotangent in radians (0 to pi)."}},
    {"DEGREES", {"DEGREES(angle)", "Converts radians to degrees."}},
    {"ROMAN", {"ROMAN(number, [form])", "Converts a number to Roman numerals in one of five styles."}},
    {"BASE", {"BASE(number, radix, [min_length])", "Writes a number in another base, padded with zeros."}},
    {"SERIESSUM", {"SERIESSUM(x, n, m, coefficients)", "Sum of a power series."}},
    {"MULTINOMIAL", {"MULTINOMIAL(number1, [number2], ...)", "Ratio of the factorial of a sum to the product of factorials."}},
    {"SUMIF", {"SUMIF(range, criteria, [sum_range])", "Adds the cells that meet a condition."}},
    {"SUMIFS", {"SUMIFS(sum_range, criteria_range1, criteria1, ...)", "Adds the cells that meet every condition."}},
    {"COUNTIFS", {"COUNTIFS(criteria_range1, criteria1, ...)", "Counts the cells that meet every condition."}},
    {"MAXIFS", {"MAXIFS(max_range, criteria_range1, criteria1, ...)", "Largest value among cells that meet every condition."}},
    {"SIN", {"SIN(number)", "Sine of an angle in radians."}},
    {"ATANH", {"ATANH(number)", "Inverse hyperbolic tangent."}},
    {"COMBIN", {"COMBIN(number, number_chosen)", "Number of combinations without repetition."}},
};

// Pairs of signature and help text, in section order. There is no name column: the tests tie a
// name to its row through the start of the signature. Arity, kinds and category are the same for
// all these rows and are therefore checked as constants in the test.
const std::pair<std::string_view, std::string_view> kDatabaseRows[] = {
    {"DSUM(database, field, criteria)", "Adds the numbers in a field of the records that meet the criteria."},
    {"DAVERAGE(database, field, criteria)", "Averages the numbers in a field of the records that meet the criteria."},
    {"DCOUNT(database, [field], criteria)", "Counts numeric cells in a field of the matching records (or the matching records)."},
    {"DCOUNTA(database, [field], criteria)", "Counts non-blank cells in a field of the matching records (or the matching records)."},
    {"DGET(database, field, criteria)", "Returns the field value of the single record that meets the criteria."},
    {"DMAX(database, field, criteria)", "Largest number in a field of the matching records."},
    {"DMIN(database, field, criteria)", "Smallest number in a field of the matching records."},
    {"DPRODUCT(database, field, criteria)", "Multiplies the numbers in a field of the matching records."},
    {"DSTDEV(database, field, criteria)", "Sample standard deviation of a field over the matching records."},
    {"DSTDEVP(database, field, criteria)", "Population standard deviation of a field over the matching records."},
    {"DVAR(database, field, criteria)", "Sample variance of a field over the matching records."},
    {"DVARP(database, field, criteria)", "Population variance of a field over the matching records."},
};
// clang-format on

std::vector<ArgKind> math_catalogue_kinds_of(std::string_view code) {
    // The two long codes have to be recognised before the letter loop, which would otherwise read
    // "ifs2" as four unknown letters and return four Whole kinds.
    if (code == "ifs2" || code == "ifs1") {
        // The index of the first criterion. SUMIFS has its sum range and the first criteria range
        // in front of it, so 2; COUNTIFS starts directly with a criteria range, so 1.
        const std::size_t head = code == "ifs2" ? 2 : 1;
        std::vector<ArgKind> kinds(256, ArgKind::Whole);
        // Ranges and criteria alternate from the head on, so every second position becomes Scalar.
        // With head 2 the list runs Whole, Whole, Scalar, Whole, Scalar and ends in Whole at
        // position 255; with head 1 it runs Whole, Scalar, Whole, Scalar and ends in Scalar.
        for (std::size_t i = head; i < 256; i += 2) kinds[i] = ArgKind::Scalar;
        return kinds;
    }
    std::vector<ArgKind> kinds;
    // Any letter other than S counts as Whole, so a mistyped code is not reported here but as a
    // mismatch of the kinds in the test. "WSW" gives Whole, Scalar, Whole.
    for (char c : code) kinds.push_back(c == 'S' ? ArgKind::Scalar : ArgKind::Whole);
    return kinds;
}

// Entries and rows are matched by index, not by name. A function added in the middle of the
// section needs its row at the same place in the table, or the rows after it are compared with the
// wrong neighbours.
TEST(MathSection, RowsInOrder) {
    const std::vector<FunctionEntry> section = math_section();
    // Has to stop the test rather than just record a failure, because the loop uses the section's
    // index on the table and a longer section would read past its end.
    ASSERT_EQ(section.size(), std::size(kMathRows));
    for (std::size_t i = 0; i < section.size(); ++i) {
        const FunctionEntry& got = section[i];
        const MathCatalogueRow& want = kMathRows[i];
        // Puts the expected name into each failure message of this pass; the comparisons below
        // would otherwise not say which row they belong to.
        SCOPED_TRACE(std::string(want.name));
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.min_args, want.min_args);
        EXPECT_EQ(got.max_args, want.max_args);
        // The lists are compared whole, length included. An entry for SUM that lists Whole twice
        // fails against the one-element list made from "W".
        EXPECT_EQ(got.arg_kinds, math_catalogue_kinds_of(want.kinds));
        EXPECT_EQ(got.category, want.category);
        EXPECT_EQ(got.is_volatile, want.is_volatile);
        // No entry of this section sets the flags, so a function that starts to use them needs a
        // change here as well.
        EXPECT_TRUE(got.single_cell_flags.empty());
        // Every signature is the name and its parameters in parentheses;
        // every help text is one sentence.
        EXPECT_EQ(got.signature.substr(0, got.name.size() + 1), std::string(got.name) + "(");
        EXPECT_EQ(got.signature.back(), ')');
        EXPECT_EQ(got.description.back(), '.');
        // Rows without fixed texts pass with the shape checks above. The lookup uses the exact
        // name, so after a function is renamed its key in the map must follow, or its texts are no
        // longer compared.
        if (auto fixed = kFixedTexts.find(want.name); fixed != kFixedTexts.end()) {
            EXPECT_EQ(got.signature, fixed->second.first);
            EXPECT_EQ(got.description, fixed->second.second);
        }
    }
    // Besides the field comparisons, the catalogue's own check must return an empty list for this
    // section taken alone.
    EXPECT_TRUE(catalogue_problems(section).empty());
}

// Compares the implementations themselves, not their results, so replacing one of a pair with an
// equivalent copy fails here.
TEST(MathSection, SharedImplementations) {
    EXPECT_EQ(find_function("CEILING.PRECISE")->implementation,
              find_function("ISO.CEILING")->implementation);
    // The two entries differ in arity: ROUNDDOWN demands two arguments while TRUNC accepts one or
    // two. The shared implementation therefore has to cope with the digits being left out.
    EXPECT_EQ(find_function("ROUNDDOWN")->implementation, find_function("TRUNC")->implementation);
}

// Works on the assembled catalogue instead of a section built for the test, so it covers how the
// sections are joined.
TEST(MathSection, FirstInTheCatalogueWithTheDatabaseSectionAfterIt) {
    const FunctionCatalogue& catalogue = function_catalogue_init();
    const std::span<const FunctionEntry> entries = catalogue.entries();
    // Guards the fixed index below, which would be out of range in a shorter catalogue.
    ASSERT_GE(entries.size(), std::size(kMathRows) + std::size(kDatabaseRows));
    EXPECT_EQ(entries.front().name, "SUM");
    // Together with SUM at the front this pins both ends of the math section: no entry may be put
    // before it, and its last row must land at the index given by the table's size.
    EXPECT_EQ(entries[std::size(kMathRows) - 1].name, "MINIFS");
    const FunctionEntry* dsum = find_function("DSUM");
    ASSERT_NE(dsum, nullptr);
    // The subtraction is defined only if the lookup returns a pointer into the same array that
    // entries() spans, not to a copy. The result is the index of DSUM.
    const auto first = static_cast<std::size_t>(dsum - entries.data());
    // Keeps the loop inside the catalogue. The database rows must follow one another without gaps
    // from DSUM on, but no particular starting index is demanded.
    ASSERT_LE(first + std::size(kDatabaseRows), entries.size());
    for (std::size_t i = 0; i < std::size(kDatabaseRows); ++i) {
        EXPECT_EQ(entries[first + i].signature, kDatabaseRows[i].first);
    }
}

TEST(DatabaseSection, RowsInOrder) {
    const std::vector<FunctionEntry> section = database_section();
    ASSERT_EQ(section.size(), std::size(kDatabaseRows));
    for (std::size_t i = 0; i < section.size(); ++i) {
        const FunctionEntry& got = section[i];
        SCOPED_TRACE(std::string(got.name));
        EXPECT_EQ(got.signature, kDatabaseRows[i].first);
        // The expected table has no names, so this is what connects the entry's name with its
        // signature: DSUM must be followed directly by the opening parenthesis.
        EXPECT_EQ(got.signature.substr(0, got.name.size() + 1), std::string(got.name) + "(");
        EXPECT_EQ(got.description, kDatabaseRows[i].second);
        // Holds for DCOUNT and DCOUNTA too. Their signatures put the field in brackets, but the
        // arity still counts its position, so a call has three arguments.
        EXPECT_EQ(got.min_args, 3u);
        EXPECT_EQ(got.max_args, 3u);
        // One Whole stands for all three arguments; the list is not as long as the arity.
        EXPECT_EQ(got.arg_kinds, std::vector<ArgKind>{ArgKind::Whole});
        EXPECT_EQ(got.category, C::Database);
        EXPECT_FALSE(got.is_volatile);
    }
    EXPECT_TRUE(catalogue_problems(section).empty());
}

}  // namespace
}  // namespace calvix::functions
