// functions/tests/math_roman_base_test.cpp — ROMAN, ARABIC, BASE, DECIMAL.
#include <gtest/gtest.h>

#include <string>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// The same number is written in five forms, from 0 (classic) to 4 (shortest). show() puts quotes
// round a text result, so each expected string is wrapped in quotes before it is compared.
TEST(Roman, FiveStyles) {
    // Indexed by form, so the order matters. Each string still adds up to 499: LDVLIV is 450 + 45
    // + 4, XDIX is 490 + 9, VDIV is 495 + 4 and ID is 500 - 1.
    const char* forms_499[] = {"CDXCIX", "LDVLIV", "XDIX", "VDIV", "ID"};
    // The thousand is written first and the rest follows the pattern of 499 one decade up: MLMVLIV
    // is 1000 + 950 + 45 + 4, and MIM is 1000 + 999.
    const char* forms_1999[] = {"MCMXCIX", "MLMVLIV", "MXMIX", "MVMIV", "MIM"};
    for (int form = 0; form < 5; ++form) {
        SCOPED_TRACE(form);
        EXPECT_EQ(show(call_named("ROMAN", {written(num(499)), written(num(form))})),
                  "\"" + std::string(forms_499[form]) + "\"");
        EXPECT_EQ(show(call_named("ROMAN", {written(num(1999)), written(num(form))})),
                  "\"" + std::string(forms_1999[form]) + "\"");
        // Form 0 subtracts just X from C, giving 90 + 5. Form 1 already lets V stand before C (100
        // - 5), and the later forms find nothing shorter.
        EXPECT_EQ(show(call_named("ROMAN", {written(num(95)), written(num(form))})),
                  form == 0 ? "\"XCV\"" : "\"VC\"");
    }
    // The number is truncated before writing (3.9 gives III), and 3999 is the largest accepted. A
    // logical form is not read as 1 or 0: TRUE means classic, like form 0, and FALSE means the
    // shortest, like form 4. Form 5 is out of range. VCIV is 95 + 4, and XM (1000 - 10) appears
    // from a form that lets X precede M.
    expect_calls({
        {"ROMAN", {written(num(0))}, "\"\""},
        {"ROMAN", {written(num(3999))}, "\"MMMCMXCIX\""},
        {"ROMAN", {written(num(4000))}, "#VALUE!"},
        {"ROMAN", {written(num(-1))}, "#VALUE!"},
        {"ROMAN", {written(num(3.9))}, "\"III\""},
        {"ROMAN", {written(num(499)), written(boolean(true))}, "\"CDXCIX\""},
        {"ROMAN", {written(num(499)), written(boolean(false))}, "\"ID\""},
        {"ROMAN", {written(num(10)), written(num(5))}, "#VALUE!"},
        {"ROMAN", {written(num(45)), written(num(1))}, "\"VL\""},
        {"ROMAN", {written(num(99)), written(num(1))}, "\"VCIV\""},
        {"ROMAN", {written(num(990)), written(num(2))}, "\"XM\""},
        {"ROMAN", {written(txt("x")), written(num(9))}, "#VALUE!"},
    });
}

TEST(Roman, ReadingNumerals) {
    expect_calls({
        {"ARABIC", {written(txt("MCMXCIX"))}, "1999"},
        {"ARABIC", {written(txt(" mcmxcix "))}, "1999"},
        {"ARABIC", {written(txt("-XIV"))}, "-14"},
        {"ARABIC", {written(txt(""))}, "0"},
        {"ARABIC", {written(txt("-"))}, "0"},
        {"ARABIC", {written(txt("IIV"))}, "5"},
        {"ARABIC", {written(txt("IIII"))}, "4"},
        {"ARABIC", {written(txt("MMMMM"))}, "5000"},
        {"ARABIC", {written(txt("X V"))}, "#VALUE!"},
        {"ARABIC", {written(txt("--X"))}, "#VALUE!"},
        {"ARABIC", {written(txt("12"))}, "#VALUE!"},
        {"ARABIC", {written(num(12))}, "#VALUE!"},
        // Trimmed before its length is counted.
        {"ARABIC", {written(txt(std::string(150, ' ') + "X" + std::string(149, ' ')))}, "10"},
        {"ARABIC", {written(txt(std::string(256, 'I')))}, "#VALUE!"},
    });
}

TEST(Bases, WritingAndReading) {
    // BASE pads up to the minimum length but does not cut: 255 in binary has eight digits and gets
    // two zeros, while 15 keeps its four. Both directions stop below 2^53, so 53 binary ones are
    // read and a one followed by 53 zeros is #NUM!. That largest value shows as
    // 9.00719925474099E+15 because show() gives 15 significant digits. DECIMAL refuses a digit not
    // below the radix; zz in base 36 is 35 * 36 + 35 = 1295.
    expect_calls({
        {"BASE", {written(num(255)), written(num(16))}, "\"FF\""},
        {"BASE", {written(num(255)), written(num(2)), written(num(10))}, "\"0011111111\""},
        {"BASE", {written(num(0)), written(num(2))}, "\"0\""},
        {"BASE", {written(num(35)), written(num(36))}, "\"Z\""},
        {"BASE", {written(num(12.9)), written(num(10))}, "\"12\""},
        {"BASE", {written(num(15)), written(num(2)), written(num(2))}, "\"1111\""},
        {"BASE", {written(num(-1)), written(num(2))}, "#NUM!"},
        {"BASE", {written(num(10)), written(num(37))}, "#NUM!"},
        {"BASE", {written(num(10)), written(num(2)), written(num(256))}, "#NUM!"},
        {"BASE", {written(num(9007199254740992.0)), written(num(2))}, "#NUM!"},
        {"BASE", {written(num(9007199254740991.0)), written(num(36))}, "\"2GOSA7PA2GV\""},
        {"DECIMAL", {written(txt("FF")), written(num(16))}, "255"},
        {"DECIMAL", {written(txt("ff")), written(num(16))}, "255"},
        {"DECIMAL", {written(txt("zz")), written(num(36))}, "1295"},
        {"DECIMAL", {written(txt(" 11 ")), written(num(2))}, "3"},
        {"DECIMAL", {written(txt("")), written(num(10))}, "0"},
        {"DECIMAL", {written(txt("12")), written(num(2))}, "#NUM!"},
        {"DECIMAL", {written(txt("-1")), written(num(10))}, "#NUM!"},
        {"DECIMAL", {written(txt("1.5")), written(num(10))}, "#NUM!"},
        {"DECIMAL", {written(txt("A")), written(num(10))}, "#NUM!"},
        {"DECIMAL", {written(num(12)), written(num(10))}, "12"},
        {"DECIMAL", {written(txt(std::string(256, '0'))), written(num(2))}, "#NUM!"},
        {"DECIMAL", {written(txt(std::string(53, '1'))), written(num(2))}, "9.00719925474099E+15"},
        {"DECIMAL", {written(txt("1" + std::string(53, '0'))), written(num(2))}, "#NUM!"},
        {"DECIMAL", {written(txt("1")), written(num(1))}, "#NUM!"},
    });
}

}  // namespace
}  // namespace calvix::functions
