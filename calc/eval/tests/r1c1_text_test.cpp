// calc/eval/tests/r1c1_text_test.cpp — R1C1 reference text rewritten into A1
// text: coordinates, the three outcomes, sheet prefixes and ranges.
#include "calc/eval/r1c1_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/cell_ref.h"

namespace calvix::calc {
namespace {

// "none", "#REF!" or the A1 text.
std::string outcome(const R1C1Conversion& c) {
    // The conversion holds two layers. The outer one is empty when the text is not R1C1, the inner
    // one when it is R1C1 but a coordinate leaves the grid. The outer layer must be tested first,
    // because the second test dereferences it.
    if (!c) return "none";
    if (!*c) return "#REF!";
    return **c;
}

struct Case {
    const char* text;
    const char* at;  // the formula's cell
    const char* expected;
};

// Bare numbers are absolute and gain a dollar sign, while bracketed numbers are offsets from the
// formula's cell: R[1]C[-1] at B3 is row 3+1 and column 2-1, so A4. In a range, an off-grid corner
// outranks an unreadable one, so R0C1:junk gives #REF! while R1C1:XYZ gives none.
TEST(R1C1Text, ReferencesToA1) {
    const Case cases[] = {
        {"R1C1", "A1", "$A$1"},
        {"r2c3", "A1", "$C$2"},
        {"R1048576C16384", "A1", "$XFD$1048576"},
        {"RC", "B3", "B3"},
        {"R[1]C[-1]", "B3", "A4"},
        {"R[+1]C[+0]", "B3", "B4"},
        {"R+2C+2", "A1", "$B$2"},
        {"R2C", "D9", "D$2"},
        {"RC3", "D9", "$C9"},
        {"R[1]C[1]:R[2]C[2]", "B2", "C3:D4"},
        {"R1C1:R2C2", "Z9", "$A$1:$B$2"},
        {"Sheet2!R1C1", "A1", "Sheet2!$A$1"},
        {"'My Sheet'!rc[1]", "A1", "'My Sheet'!B1"},
        // Offsets reach the grid's edges exactly.
        {"R[-2]C[-1]", "B3", "A1"},
        {"R[1048575]C[16383]", "A1", "XFD1048576"},
        // Coordinates off the grid.
        {"R0C1", "A1", "#REF!"},
        {"R1048577C1", "A1", "#REF!"},
        {"R1C16385", "A1", "#REF!"},
        {"R[-1]C", "A1", "#REF!"},
        {"RC[-1]", "A1", "#REF!"},
        {"R[1048576]C", "A1", "#REF!"},
        {"R[9223372036854775807]C", "B2", "#REF!"},
        {"R[-9223372036854775808]C", "B2", "#REF!"},
        {"R0C1:junk", "A1", "#REF!"},
        {"junk:R0C1", "A1", "#REF!"},
        {"R1C1:R0C1", "A1", "#REF!"},
        // Texts that are not R1C1: used as they are.
        {"A1", "A1", "none"},
        {"RX1C1", "A1", "none"},
        {"R1C1:XYZ", "A1", "none"},
        {"R1", "A1", "none"},
        {"R[]C", "A1", "none"},
        {"R[+]C", "A1", "none"},
        {"R[-]C", "A1", "none"},
        {"R[1C", "A1", "none"},
        {"R[1]xC", "A1", "none"},
        {"R[1x]C", "A1", "none"},
        {"R[--1]C", "A1", "none"},
        {"R-1C1", "A1", "none"},
        {"R+C1", "A1", "none"},
        {"R1.5C1", "A1", "none"},
        {"R4294967296C1", "A1", "none"},
        {"R[9223372036854775808]C", "A1", "none"},
        {"", "A1", "none"},
        {"Sheet2!", "A1", "none"},
    };
    for (const Case& c : cases) {
        // A mistyped cell in the table makes value() throw, so the test fails instead of
        // converting from a wrong position.
        const CellRef at = parse_cell_ref(c.at).value();
        EXPECT_EQ(outcome(r1c1_ref_to_a1(c.text, at.row, at.col)), c.expected) << c.text;
    }
}

// The coordinate is zero-based although the text counts from 1, so "9" gives 8. An empty text
// keeps the base, and brackets add to it: [2] from 7 is 9, which equals the limit and is therefore
// already out of range.
TEST(R1C1Text, OneCoordinate) {
    using K = R1C1Part::Kind;
    struct PartCase {
        const char* text;
        std::uint32_t base;
        K kind;
        std::uint32_t value;
    };
    // The limit is 9 throughout.
    // clang-format off
    const PartCase cases[] = {
        {"", 7, K::Relative, 7},
        {"[3]", 2, K::Relative, 5},
        {"[-7]", 7, K::Relative, 0},
        {"[-8]", 7, K::OutOfRange, 0},
        {"[2]", 7, K::OutOfRange, 0},
        {"9", 0, K::Absolute, 8},
        {"+1", 0, K::Absolute, 0},
        {"10", 0, K::OutOfRange, 0},
        {"0", 0, K::OutOfRange, 0},
        {"-1", 0, K::Invalid, 0},
        {"+", 0, K::Invalid, 0},
        {"[]", 0, K::Invalid, 0},
        {"1 ", 0, K::Invalid, 0},
    };
    // clang-format on
    for (const PartCase& c : cases) {
        const R1C1Part got = r1c1_part(c.text, c.base, 9);
        EXPECT_EQ(got.kind, c.kind) << c.text;
        // The value is compared just for the two kinds that carry a coordinate. The zeros in the
        // other rows are fillers and promise nothing about what the field holds then.
        if (got.kind == K::Relative || got.kind == K::Absolute) {
            EXPECT_EQ(got.value, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace calvix::calc
