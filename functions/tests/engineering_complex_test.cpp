// functions/tests/engineering_complex_test.cpp — the text form of complex
// numbers and the COMPLEX and IM functions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "functions/engineering/complex/complex_text.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Complex numbers travel between functions as text, so the two conversions are tested first and by
// themselves: parse_complex from a value to parts and suffix, then format_complex from parts back
// to text. The later tests call the functions by name and so pass through both conversions, with
// the mathematics in between. They compare displayed results, where text appears in quotes and
// numbers do not, which also tells a text result from a numeric one.
TEST(ComplexText, Reading) {
    struct Case {
        std::string_view text;
        double re, im;
        // The imaginary unit as written, or 0 when the text has none. Keeping "none" apart from
        // 'i' is what lets a plain number combine with either suffix later on.
        char suffix;
    };
    // A sign after an exponent letter belongs to the exponent: "1e+5i" is 100000i, not a real part
    // followed by 5i. A unit without digits counts as 1. A part too small for a double becomes 0
    // and keeps its suffix, as "1e-400i" shows.
    const Case cases[] = {
        {"3+4i", 3, 4, 'i'},
        {"-2.5j", 0, -2.5, 'j'},
        {"i", 0, 1, 'i'},
        {"-i", 0, -1, 'i'},
        {"+j", 0, 1, 'j'},
        {"7i", 0, 7, 'i'},
        {"3-i", 3, -1, 'i'},
        {"3+i", 3, 1, 'i'},
        {"1e+5i", 0, 1e5, 'i'},
        {"1e-3+2e-3i", 1e-3, 2e-3, 'i'},
        {"-1E-2-3E+1j", -0.01, -30, 'j'},
        {".5+.25i", 0.5, 0.25, 'i'},
        {"5", 5, 0, 0},
        {"-0.5", -0.5, 0, 0},
        {"+4", 4, 0, 0},
        {"1e-400i", 0, 0, 'i'},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const auto z = parse_complex(txt(c.text));
        // Fatal, because the lines below dereference the result.
        ASSERT_TRUE(z.has_value());
        EXPECT_EQ(z->re, c.re);
        EXPECT_EQ(z->im, c.im);
        EXPECT_EQ(z->suffix, c.suffix);
    }
    // Nothing is trimmed or repaired: spaces, a trailing newline, a capital I, a lone sign and a
    // doubled sign all make the text invalid. Words and forms that a general number parser might
    // take, such as "inf", "nan" and "0x10", are refused as well. Overflow fails here, whereas
    // underflow is accepted above.
    for (std::string_view bad :
         {" 3+4i", "3 + 4i", "3+4I", "--1i", "3+4k", "1e400", "1e400i", "3++4i", "e5i",    "3+4ii",
          "ij",    "1.2.3",  "+",    "-",    "x",    "inf",   "nan",    "0x10",  "3+4i\n", "1e"}) {
        SCOPED_TRACE(std::string(bad));
        const auto z = parse_complex(txt(bad));
        ASSERT_FALSE(z.has_value());
        EXPECT_EQ(z.error(), ErrorKind::Num);
    }
    // The kind of failure depends on the input: malformed text gives Num, a boolean gives Value,
    // and an error value comes back as itself.
    EXPECT_EQ(parse_complex(boolean(true)).error(), ErrorKind::Value);
    EXPECT_EQ(parse_complex(err(ErrorKind::Ref)).error(), ErrorKind::Ref);
    // An array is read through its first element, so "2-i" gives the imaginary part -1 and the 1
    // beside it is ignored.
    EXPECT_EQ(parse_complex(arr(1, 2, {txt("2-i"), num(1)}))->im, -1);
}

TEST(ComplexText, Writing) {
    struct Case {
        double re, im;
        char suffix;
        std::string_view text;
    };
    // A part equal to zero is dropped, and a coefficient of 1 or -1 leaves only its sign and the
    // unit. When the imaginary part is zero the suffix goes too, so (0, 0, 'j') is written "0". A
    // negative zero real part must not leave a "-0" in front.
    const Case cases[] = {
        {3, 4, 'i', "3+4i"},
        {3, 4, 'j', "3+4j"},
        {0, 1, 'i', "i"},
        {0, -1, 'i', "-i"},
        {3, -1, 'i', "3-i"},
        {3, 0, 'i', "3"},
        {0, 0, 'j', "0"},
        {1.5, -2.25, 'i', "1.5-2.25i"},
        {0.1 + 0.2, 0, 'i', "0.3"},
        {-0.0, 2, 'i', "2i"},
        {1e20, 1e-20, 'i', "1E+20+1E-20i"},
        // Parts are rounded to 15 digits before they are compared with 0 and ±1.
        {1, 1.0000000000000002, 'i', "1+i"},
        {2, 1e-320, 'i', "2+9.99988867182683E-321i"},
        {std::numeric_limits<double>::max(), 1, 'i', "1.79769313486232E+308+i"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        // finish_result turns what format_complex returns into the final value, and show puts
        // quotes around text, so the expected string needs them too.
        EXPECT_EQ(show(finish_result(format_complex(c.re, c.im, c.suffix))),
                  "\"" + std::string(c.text) + "\"");
    }
    // An infinite or NaN part has no text form, and either one alone makes the whole result #NUM!.
    EXPECT_EQ(show(finish_result(format_complex(std::numeric_limits<double>::infinity(), 0, 'i'))),
              "#NUM!");
    EXPECT_EQ(show(finish_result(format_complex(0, std::nan(""), 'i'))), "#NUM!");
}

TEST(ComplexFunctions, BuildingAndTakingApart) {
    // An omitted, blank or empty suffix means i, but a number in its place is an error. IMREAL and
    // IMAGINARY return numbers, while IMCONJUGATE returns text even for the plain number 5. An
    // array argument is handled element by element, so the bad "x" yields #NUM! in its own place
    // and its neighbours still get results.
    expect_calls({
        {"COMPLEX", {n(3), n(4)}, "\"3+4i\""},
        {"COMPLEX", {n(3), n(4), t("j")}, "\"3+4j\""},
        {"COMPLEX", {n(0), n(1)}, "\"i\""},
        {"COMPLEX", {n(0), n(-1)}, "\"-i\""},
        {"COMPLEX", {n(3), n(-1)}, "\"3-i\""},
        {"COMPLEX", {n(3), n(0)}, "\"3\""},
        {"COMPLEX", {n(0), n(0)}, "\"0\""},
        {"COMPLEX", {n(1.5), n(-2.25)}, "\"1.5-2.25i\""},
        {"COMPLEX", {n(0.1 + 0.2), n(0)}, "\"0.3\""},
        {"COMPLEX", {n(1), n(1), t("I")}, "#VALUE!"},
        {"COMPLEX", {n(1), n(1), t("")}, "\"1+i\""},
        {"COMPLEX", {n(1), n(1), written(Value())}, "\"1+i\""},
        {"COMPLEX", {n(1), n(1), blank_cell()}, "\"1+i\""},
        {"COMPLEX", {n(1), n(1), n(1)}, "#VALUE!"},
        {"COMPLEX", {n(1), n(1), written(err(ErrorKind::NA))}, "#N/A"},
        {"COMPLEX", {t("x"), written(err(ErrorKind::NA))}, "#VALUE!"},
        {"COMPLEX", {n(1e308), n(1e308)}, "\"1E+308+1E+308i\""},
        {"IMREAL", {t("3+4i")}, "3"},
        {"IMAGINARY", {t("3+4i")}, "4"},
        {"IMAGINARY", {t("-i")}, "-1"},
        {"IMABS", {t("3+4i")}, "5"},
        {"IMARGUMENT", {t("-1")}, "3.14159265358979"},
        {"IMARGUMENT", {n(0)}, "#DIV/0!"},
        {"IMAGINARY", {t("1e+5i")}, "100000"},
        {"IMREAL", {t("1e-3+2e-3i")}, "0.001"},
        {"IMREAL", {t(" 3+4i")}, "#NUM!"},
        {"IMREAL", {t("3 + 4i")}, "#NUM!"},
        {"IMREAL", {t("3+4I")}, "#NUM!"},
        {"IMREAL", {t("--1i")}, "#NUM!"},
        {"IMREAL", {written(boolean(true))}, "#VALUE!"},
        {"IMREAL", {t("")}, "0"},
        {"IMREAL", {blank_cell()}, "0"},
        {"IMREAL", {n(5)}, "5"},
        {"IMCONJUGATE", {t("3+4i")}, "\"3-4i\""},
        {"IMCONJUGATE", {t("j")}, "\"-j\""},
        {"IMCONJUGATE", {n(5)}, "\"5\""},
        {"IMREAL", {written(arr(1, 3, {txt("1+2i"), txt("x"), num(7)}))}, "{1,#NUM!,7}"},
    });
    // IMARGUMENT("i") to the last bit.
    const Value arg = call_named("IMARGUMENT", {t("i")});
    ASSERT_TRUE(arg.is_number());
    // Display stops at 15 digits and would hide an error in the last bit, so the double itself is
    // compared.
    EXPECT_EQ(arg.as_number(), 1.5707963267948966);
}

TEST(ComplexFunctions, Arithmetic) {
    // Half of the cells are blank. Skipping them gives the product (1+i) * 2 = 2+2i; counting a
    // blank as zero would turn it into 0.
    const Value range = arr(2, 2, {txt("1+i"), Value(), txt("2"), Value()});
    // A plain number adopts the suffix of the others, but i and j together give #VALUE!. Arguments
    // are read from left to right, so swapping "x" and #REF! in IMPRODUCT swaps the error. Whole
    // powers must come out without rounding residue: (1+i)^64 = (2i)^32 = 4294967296. The
    // fractional power of -4 does leave one, since the cosine of the double nearest pi/2 is about
    // 6.1e-17 and the modulus 2 doubles it.
    expect_calls({
        {"IMSUM", {t("1+i"), t("2-3i")}, "\"3-2i\""},
        {"IMSUM", {t("1+i"), t("2j")}, "#VALUE!"},
        {"IMSUM", {t("i"), n(5)}, "\"5+i\""},
        {"IMSUM", {t("2j"), n(5), t("j")}, "\"5+3j\""},
        {"IMSUM", {cells(range), t("3i")}, "\"3+4i\""},  // blank cells are skipped
        {"IMSUM", {blank_cell(), t("3i")}, "\"3i\""},
        {"IMSUM", {t("1e308"), t("1e308")}, "#NUM!"},
        {"IMPRODUCT", {t("1+2i"), t("3-4i")}, "\"11+2i\""},
        {"IMPRODUCT", {cells(range)}, "\"2+2i\""},
        {"IMPRODUCT", {cells(arr(1, 2, {txt("i"), boolean(true)}))}, "#VALUE!"},
        {"IMPRODUCT", {t("x"), written(err(ErrorKind::Ref))}, "#NUM!"},
        {"IMPRODUCT", {written(err(ErrorKind::Ref)), t("x")}, "#REF!"},
        {"IMPRODUCT", {t("i"), t("i")}, "\"-1\""},
        {"IMSUB", {t("13+4j"), t("5+3j")}, "\"8+j\""},
        {"IMSUB", {t("1+i"), t("1+j")}, "#VALUE!"},
        {"IMSUB", {t("1+i"), n(1)}, "\"i\""},
        {"IMDIV", {t("-238+240i"), t("10+24i")}, "\"5+12i\""},
        {"IMDIV", {t("1"), t("0")}, "#NUM!"},
        {"IMDIV", {t("x"), t("0")}, "#NUM!"},
        {"IMDIV", {t("j"), t("2")}, "\"0.5j\""},
        {"IMPOWER", {t("2+3i"), n(3)}, "\"-46+9i\""},
        {"IMPOWER", {t("i"), n(-1)}, "\"-i\""},
        {"IMPOWER", {t("2+3i"), n(0)}, "\"1\""},
        {"IMPOWER", {n(0), n(2)}, "\"0\""},
        {"IMPOWER", {n(0), n(0)}, "#NUM!"},
        {"IMPOWER", {n(0), n(-1)}, "#NUM!"},
        {"IMPOWER", {t("4"), n(0.5)}, "\"2\""},
        {"IMPOWER", {t("-4"), n(0.5)}, "\"1.22464679914735E-16+2i\""},  // polar form
        {"IMPOWER", {t("1+i"), n(64)}, "\"4294967296\""},
        {"IMPOWER", {t("2j"), n(2)}, "\"-4\""},
        {"IMPOWER", {t("x"), t("y")}, "#NUM!"},
        {"IMPOWER", {t("i"), t("y")}, "#VALUE!"},
        {"IMPOWER", {t("10"), n(400)}, "#NUM!"},
    });
}

TEST(ComplexFunctions, ElementaryFunctions) {
    // IMSQRT of -4 must be exactly 2i, without the tiny real part that IMPOWER leaves for the
    // exponent 0.5, so the two cannot share one route. A written "-0i" still gives the positive
    // root; only a truly negative imaginary part gives a negative one. IMSECH near its pole stays
    // finite because the double lies slightly off pi/2. IMSEC of 1000i gives #NUM! because
    // cosh(1000) exceeds the range of a double.
    expect_calls({
        {"IMSQRT", {t("-4")}, "\"2i\""},
        {"IMSQRT", {t("-4-0i")}, "\"2i\""},
        {"IMSQRT", {t("-4-i")}, "\"0.248098393402356-2.01532945515338i\""},
        {"IMSQRT", {t("3+4j")}, "\"2+j\""},
        {"IMLN", {t("1")}, "\"0\""},
        {"IMLN", {n(0)}, "#NUM!"},
        {"IMLN", {t("i")}, "\"1.5707963267949i\""},
        {"IMLOG10", {t("100")}, "\"2\""},
        {"IMLOG10", {t("0j")}, "#NUM!"},
        {"IMLOG2", {t("8")}, "\"3\""},
        {"IMLOG2", {t("-1")}, "\"4.53236014182719i\""},
        {"IMEXP", {t("0")}, "\"1\""},
        {"IMEXP", {t("1+i")}, "\"1.46869393991589+2.28735528717884i\""},
        {"IMEXP", {t("1000")}, "#NUM!"},
        {"IMSIN", {t("4+3i")}, "\"-7.61923172032141-6.548120040911i\""},
        {"IMCOS", {t("1+i")}, "\"0.833730025131149-0.988897705762865i\""},
        {"IMTAN", {t("1+i")}, "\"0.271752585319512+1.08392332733869i\""},
        {"IMCOT", {t("1+i")}, "\"0.217621561854403-0.868014142895925i\""},
        {"IMSEC", {t("1+i")}, "\"0.498337030555187+0.591083841721045i\""},
        {"IMCSC", {t("1+i")}, "\"0.621518017170428-0.303931001628426i\""},
        {"IMSINH", {t("1+i")}, "\"0.634963914784736+1.29845758141598i\""},
        {"IMCOSH", {t("1+i")}, "\"0.833730025131149+0.988897705762865i\""},
        {"IMSECH", {t("1+i")}, "\"0.498337030555187-0.591083841721045i\""},
        {"IMCSCH", {t("1+i")}, "\"0.303931001628426-0.621518017170428i\""},
        {"IMSIN", {t("j")}, "\"1.1752011936438j\""},
        // Division by zero and non-finite parts.
        {"IMCOT", {n(0)}, "#NUM!"},
        {"IMCSC", {n(0)}, "#NUM!"},
        {"IMCSCH", {t("0j")}, "#NUM!"},
        {"IMSECH", {t("1.5707963267948966i")}, "\"1.63312393531954E+16\""},
        {"IMSEC", {t("1000i")}, "#NUM!"},
        {"IMCOSH", {t("1000")}, "#NUM!"},
        {"IMSIN", {written(boolean(false))}, "#VALUE!"},
        {"IMSIN", {t("1+i ")}, "#NUM!"},
        {"IMSQRT", {written(err(ErrorKind::NA))}, "#N/A"},
    });
}

}  // namespace
}  // namespace calvix::functions
