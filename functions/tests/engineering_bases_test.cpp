// functions/tests/engineering_bases_test.cpp — base conversion, the bit
// functions, DELTA and GESTEP.
#include <gtest/gtest.h>

#include "functions/engineering/bases.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Checks conversion between number bases, the bitwise functions and the two step functions, mostly
// by name through tables of calls and displayed results. Text results appear in quotes, which
// tells a converted digit string from a number. Negative numbers are written in ten digits as
// two's complement, so the width of a text decides its sign. One test skips argument reading and
// calls the digit and padding helpers directly.
TEST(BaseConversion, ReadingBaseText) {
    // Ten digits hold 10 bits in binary, 30 in octal and 40 in hexadecimal, and a set top bit
    // subtracts the full span: 1111111111 is 1023 - 1024 = -1. A number is read through its
    // printed digits, so 1010 means ten, and 1e15 fails on the plus sign in its exponent. Spaces
    // are dropped at the ends but not inside.
    expect_calls({
        // Ten digits with the top bit set are negative; shorter texts never are.
        {"BIN2DEC", {t("1111111111")}, "-1"},
        {"BIN2DEC", {t("0111111111")}, "511"},
        {"BIN2DEC", {n(1111111111)}, "-1"},
        {"BIN2DEC", {n(1010)}, "10"},
        {"BIN2DEC", {t("1000000000")}, "-512"},
        {"OCT2DEC", {t("7777777777")}, "-1"},
        {"OCT2DEC", {t("4000000000")}, "-536870912"},
        {"OCT2DEC", {t("777")}, "511"},
        {"HEX2DEC", {t("ff")}, "255"},
        {"HEX2DEC", {t("FFFFFFFFFF")}, "-1"},
        {"HEX2DEC", {t("8000000000")}, "-549755813888"},
        {"HEX2DEC", {t("7fffffffff")}, "549755813887"},
        // Blank, trimmed.
        {"BIN2DEC", {t("")}, "0"},
        {"BIN2DEC", {blank_cell()}, "0"},
        {"BIN2DEC", {t(" 101 ")}, "5"},
        {"BIN2DEC",
         {t("\xC2\xA0"
            "11\t")},
         "3"},
        // Bad digits, signs, too long, negative or fractional numbers.
        {"BIN2DEC", {t("12")}, "#NUM!"},
        {"BIN2DEC", {t("+1")}, "#NUM!"},
        {"BIN2DEC", {t("-1")}, "#NUM!"},
        {"BIN2DEC", {t("-")}, "#NUM!"},
        {"BIN2DEC", {t("1 1")}, "#NUM!"},
        {"BIN2DEC", {n(-1)}, "#NUM!"},
        {"BIN2DEC", {n(1.5)}, "#NUM!"},
        {"BIN2DEC", {t("10000000000")}, "#NUM!"},
        {"OCT2DEC", {t("8")}, "#NUM!"},
        {"HEX2DEC", {t("G")}, "#NUM!"},
        {"HEX2DEC", {n(1e15)}, "#NUM!"},  // printed as 1E+15
        {"HEX2DEC", {n(1e20)}, "#NUM!"},
        {"BIN2DEC", {n(std::numeric_limits<double>::infinity())}, "#NUM!"},
        {"BIN2DEC", {written(boolean(true))}, "#VALUE!"},
        {"HEX2BIN", {written(boolean(false))}, "#VALUE!"},
        {"BIN2DEC", {written(err(ErrorKind::Div0))}, "#DIV/0!"},
        {"BIN2DEC", {written(arr(1, 2, {txt("11"), txt("x")}))}, "{3,#NUM!}"},
    });
}

TEST(BaseConversion, BetweenBasesWithPlaces) {
    // The value must fit the target base as well as the source: hexadecimal 1FF is 511 and fits
    // binary, 200 is 512 and does not. Places are truncated, must lie from 1 to 10 and must be
    // enough for the digits, so 9 fails with 3. Negative results ignore the width and use all ten
    // digits. The number is checked before places is looked at, so a bad digit wins over an error
    // in places.
    expect_calls({
        {"HEX2BIN", {t("1FF")}, "\"111111111\""},
        {"HEX2BIN", {t("200")}, "#NUM!"},
        {"HEX2BIN", {t("FFFFFFFE00")}, "\"1000000000\""},
        {"HEX2BIN", {t("FFFFFFFDFF")}, "#NUM!"},
        {"BIN2HEX", {t("1111111111")}, "\"FFFFFFFFFF\""},
        {"BIN2OCT", {t("1000000000")}, "\"7777777000\""},
        {"OCT2HEX", {t("7777777777")}, "\"FFFFFFFFFF\""},
        {"HEX2OCT", {t("FFE0000000")}, "\"4000000000\""},
        {"HEX2OCT", {t("FFDFFFFFFF")}, "#NUM!"},
        {"OCT2BIN", {t("17"), n(8)}, "\"00001111\""},
        {"BIN2HEX", {t("1111"), n(2.9)}, "\"0F\""},
        // Places read like any number; an error in places is the result.
        {"BIN2HEX", {t("1111"), t("3")}, "\"00F\""},
        {"BIN2HEX", {t("1111"), written(err(ErrorKind::NA))}, "#N/A"},
        {"BIN2HEX", {t("2"), written(err(ErrorKind::NA))}, "#NUM!"},
        // A blank cell is a given places of 0; a left-out one is not given.
        {"OCT2BIN", {t("7"), blank_cell()}, "#NUM!"},
        {"OCT2BIN", {t("7"), omitted()}, "\"111\""},
        // Decimal to the bases.
        {"DEC2BIN", {n(9), n(4)}, "\"1001\""},
        {"DEC2BIN", {n(9), n(4.9)}, "\"1001\""},
        {"DEC2BIN", {n(9), n(3)}, "#NUM!"},
        {"DEC2BIN", {n(9), n(0)}, "#NUM!"},
        {"DEC2BIN", {n(9), n(11)}, "#NUM!"},
        {"DEC2BIN", {n(9), n(10)}, "\"0000001001\""},
        {"DEC2BIN", {n(-1), n(3)}, "\"1111111111\""},
        {"DEC2BIN", {n(511)}, "\"111111111\""},
        {"DEC2BIN", {n(512)}, "#NUM!"},
        {"DEC2BIN", {n(-513)}, "#NUM!"},
        {"DEC2BIN", {n(-512)}, "\"1000000000\""},
        {"DEC2BIN", {n(-1.9)}, "\"1111111111\""},  // truncated toward zero
        {"DEC2BIN", {n(5.99)}, "\"101\""},
        {"DEC2OCT", {n(-1)}, "\"7777777777\""},
        {"DEC2OCT", {n(536870911)}, "\"3777777777\""},
        {"DEC2OCT", {n(536870912)}, "#NUM!"},
        {"DEC2HEX", {n(-1)}, "\"FFFFFFFFFF\""},
        {"DEC2HEX", {n(255)}, "\"FF\""},
        {"DEC2HEX", {n(0)}, "\"0\""},
        {"DEC2HEX", {n(-549755813888)}, "\"8000000000\""},
        {"DEC2HEX", {n(549755813888)}, "#NUM!"},
        {"DEC2HEX", {n(1e16)}, "#NUM!"},
        {"DEC2BIN", {n(5), blank_cell()}, "#NUM!"},
        {"DEC2BIN", {n(5), omitted()}, "\"101\""},
        // Text reads as a number, dates included; logicals are refused.
        {"DEC2HEX", {t(" 255 ")}, "\"FF\""},
        {"DEC2HEX", {t("1/1/1900")}, "\"1\""},
        {"DEC2HEX", {t("abc")}, "#VALUE!"},
        {"DEC2BIN", {written(boolean(true))}, "#VALUE!"},
        {"DEC2BIN", {blank_cell()}, "\"0\""},
        {"DEC2BIN", {written(err(ErrorKind::Ref)), written(err(ErrorKind::NA))}, "#REF!"},
    });
}

TEST(BaseConversion, DigitsAndPadding) {
    // Zero needs its own digit; a loop that divides until nothing is left would return empty text.
    EXPECT_EQ(to_base_digits(0, 16), "0");
    EXPECT_EQ(to_base_digits(0xABCDEF, 16), "ABCDEF");
    EXPECT_EQ(to_base_digits(8, 8), "10");
    EXPECT_EQ(show(finish_result(format_in_base(5, 2, 10.0))), "\"0000000101\"");
    // Every ordered comparison with NaN is false, so a check that only looks for places below 1 or
    // above 10 would let it through.
    EXPECT_EQ(show(finish_result(format_in_base(5, 2, std::numeric_limits<double>::quiet_NaN()))),
              "#NUM!");
    // A width of 1 is ignored for a negative value: 2 to the power 30, minus 3, in octal.
    EXPECT_EQ(show(finish_result(format_in_base(-3, 8, 1.0))), "\"7777777775\"");
}

TEST(BitFunctions, OperandsAndShifts) {
    // Operands are whole numbers from 0 to 2^48 - 1, and a shifted result must stay in that range:
    // 1 shifted by 47 fits, by 48 does not. Shift amounts are treated differently: they are
    // truncated toward zero, a negative one reverses the direction, and one beyond 53 either way
    // is refused even where the result would be 0. A written logical counts as 1 here, while the
    // base conversions reject it.
    expect_calls({
        {"BITAND", {n(5), n(3)}, "1"},
        {"BITOR", {n(5), n(3)}, "7"},
        {"BITXOR", {n(5), n(3)}, "6"},
        {"BITAND", {n(281474976710655), n(281474976710655)}, "281474976710655"},
        {"BITAND", {n(281474976710656), n(1)}, "#NUM!"},
        {"BITAND", {n(-1), n(1)}, "#NUM!"},
        {"BITAND", {n(1.5), n(1)}, "#NUM!"},
        {"BITAND", {n(1), n(-1)}, "#NUM!"},
        // The first argument fails before the second is read.
        {"BITAND", {n(-1), t("x")}, "#NUM!"},
        {"BITOR", {t("x"), n(-1)}, "#VALUE!"},
        {"BITXOR", {t(" 12 "), written(boolean(true))}, "13"},
        {"BITLSHIFT", {n(1), n(47)}, "140737488355328"},
        {"BITLSHIFT", {n(1), n(48)}, "#NUM!"},
        {"BITLSHIFT", {n(1), n(54)}, "#NUM!"},
        {"BITLSHIFT", {n(1), n(-54)}, "#NUM!"},
        {"BITLSHIFT", {n(0), n(53)}, "0"},
        {"BITLSHIFT", {n(4), n(-1)}, "2"},
        {"BITLSHIFT", {n(5), n(1.9)}, "10"},
        {"BITLSHIFT", {n(5), n(-1.9)}, "2"},
        {"BITLSHIFT", {n(281474976710655), n(-53)}, "0"},
        {"BITRSHIFT", {n(13), n(2)}, "3"},
        {"BITRSHIFT", {n(1), n(-3)}, "8"},
        {"BITRSHIFT", {n(1), n(-48)}, "#NUM!"},
        {"BITRSHIFT", {n(1), n(54)}, "#NUM!"},
        {"BITRSHIFT", {n(1), n(std::numeric_limits<double>::quiet_NaN())}, "#NUM!"},
        // Bits take ranges element by element (no single-cell rule).
        {"BITAND", {cells(arr(1, 2, {num(6), num(7)})), n(3)}, "{2,3}"},
    });
}

TEST(StepFunctions, DeltaAndGestep) {
    // A missing second argument is 0, so DELTA of 0 and GESTEP of 0 both give 1. GESTEP includes
    // equality. DELTA allows no tolerance: 0.1 + 0.2 is slightly more than 0.3 in doubles and
    // gives 0.
    expect_calls({
        {"DELTA", {n(5)}, "0"},
        {"DELTA", {n(0)}, "1"},
        {"DELTA", {n(5), n(5)}, "1"},
        {"DELTA", {n(0.1 + 0.2), n(0.3)}, "0"},  // exact comparison
        {"DELTA", {t("2"), written(boolean(false))}, "0"},
        {"DELTA", {n(0), blank_cell()}, "1"},
        {"DELTA", {written(err(ErrorKind::NA)), written(err(ErrorKind::Ref))}, "#N/A"},
        {"GESTEP", {n(-1)}, "0"},
        {"GESTEP", {n(0)}, "1"},
        {"GESTEP", {n(5), n(5)}, "1"},
        {"GESTEP", {n(4.999), n(5)}, "0"},
        {"GESTEP", {n(5), t("x")}, "#VALUE!"},
    });
}

}  // namespace
}  // namespace calvix::functions
