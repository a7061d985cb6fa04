// functions/tests/information_test.cpp — the value tests, parity, TYPE,
// ERROR.TYPE, N, NA, INFO, HYPERLINK, ENCODEURL and the web and cube
// functions, called through the catalogue.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "functions/information/error_type.h"
#include "functions/information/links.h"
#include "functions/information/parity.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Calls the information, link, web and cube functions by name and compares the shown result with
// an expected text. Most tests hand expect_calls a list of cases, each made of a name, its
// arguments and that text. Arguments come in two forms, written() for values typed into the
// formula and cells() for values read through a reference, and several functions answer
// differently for the two. A few tests call parity_of and encode_url directly, for inputs or
// results that are easier to reach without the catalogue.
const double kTwo53 = std::ldexp(1.0, 53);

// These functions answer about an error instead of passing it on: ISNONTEXT of #REF! is TRUE.
// ISERR and ISERROR differ only on #N/A. Type is judged without conversion, so the text "5" is not
// a number and the text "#N/A" is not an error. Only a truly empty cell is blank; a zero or an
// empty text is not.
TEST(ValueTests, IsFunctions) {
    // In the expected texts a comma separates columns and a semicolon separates rows, so
    // {FALSE;TRUE} is two rows high. Text results appear in quotes, while logicals, numbers and
    // errors appear bare.
    expect_calls({
        {"ISBLANK", {cells(Value())}, "TRUE"},
        {"ISBLANK", {written(txt(""))}, "FALSE"},
        {"ISBLANK", {written(num(0))}, "FALSE"},
        {"ISERR", {written(err(ErrorKind::NA))}, "FALSE"},
        {"ISERR", {written(err(ErrorKind::Div0))}, "TRUE"},
        {"ISERR", {written(num(1))}, "FALSE"},
        {"ISERROR", {written(err(ErrorKind::Calc))}, "TRUE"},
        {"ISERROR", {written(err(ErrorKind::NA))}, "TRUE"},
        {"ISERROR", {written(txt("#N/A"))}, "FALSE"},
        {"ISNA", {written(err(ErrorKind::NA))}, "TRUE"},
        {"ISNA", {written(err(ErrorKind::Value))}, "FALSE"},
        {"ISNUMBER", {written(txt("5"))}, "FALSE"},
        {"ISNUMBER", {written(num(5))}, "TRUE"},
        {"ISNUMBER", {cells(Value())}, "FALSE"},
        {"ISTEXT", {written(txt(""))}, "TRUE"},
        {"ISTEXT", {written(num(1))}, "FALSE"},
        {"ISNONTEXT", {cells(Value())}, "TRUE"},
        {"ISNONTEXT", {written(txt("a"))}, "FALSE"},
        {"ISNONTEXT", {written(err(ErrorKind::Ref))}, "TRUE"},
        {"ISLOGICAL", {written(boolean(false))}, "TRUE"},
        {"ISLOGICAL", {written(txt("TRUE"))}, "FALSE"},
        // The IS functions lift, one answer per element; a range element
        // keeps its blank.
        {"ISBLANK", {cells(arr(1, 3, {Value(), txt(""), num(0)}))}, "{TRUE,FALSE,FALSE}"},
        {"ISERR", {written(arr(2, 1, {err(ErrorKind::NA), err(ErrorKind::Null)}))}, "{FALSE;TRUE}"},
    });
}

// The fraction is dropped toward zero before the test: -2.5 becomes -2 and is even, where rounding
// down would give -3 and odd. Magnitudes up to and including 2^53 are accepted; 2^53 + 2, the next
// double above it, is #NUM!, as are infinity and NaN. Text that reads as a number or a date is
// converted, but logicals are refused with #VALUE!.
TEST(ValueTests, Parity) {
    expect_calls({
        {"ISEVEN", {written(num(-2.5))}, "TRUE"},
        {"ISODD", {written(num(3.9))}, "TRUE"},
        {"ISODD", {written(num(-3))}, "TRUE"},
        {"ISEVEN", {written(num(-0.5))}, "TRUE"},
        {"ISEVEN", {written(txt("4"))}, "TRUE"},
        {"ISEVEN", {written(txt(" 4 "))}, "TRUE"},
        {"ISODD", {written(txt("1/3/1900"))}, "TRUE"},  // the serial 3
        {"ISEVEN", {cells(Value())}, "TRUE"},
        {"ISODD", {cells(Value())}, "FALSE"},
        {"ISEVEN", {written(boolean(true))}, "#VALUE!"},
        {"ISODD", {written(boolean(false))}, "#VALUE!"},
        {"ISEVEN", {written(txt("four"))}, "#VALUE!"},
        {"ISEVEN", {written(err(ErrorKind::Div0))}, "#DIV/0!"},
        {"ISEVEN", {written(num(kTwo53))}, "TRUE"},
        {"ISEVEN", {written(num(-kTwo53))}, "TRUE"},
        {"ISEVEN", {written(num(kTwo53 + 2))}, "#NUM!"},
        {"ISODD", {written(num(INFINITY))}, "#NUM!"},
        {"ISODD", {written(num(NAN))}, "#NUM!"},
        // Lifted over a written array; a range of several cells breaks the
        // single-cell rule.
        {"ISODD", {written(arr(1, 3, {num(1), num(2), txt("x")}))}, "{TRUE,FALSE,#VALUE!}"},
        {"ISEVEN", {cells(arr(1, 2, {num(2), num(4)}))}, "#VALUE!"},
    });
}

// Calls parity_of directly, with array values that have not been split into elements beforehand.
TEST(ValueTests, ParityOfNestedArrayReadsFirstElement) {
    // The first element is itself an array holding 7, so the function has to go down two levels to
    // reach an odd number. The 2 beside it would give 0, which shows that the first element was
    // used.
    Value nested = arr(1, 2, {arr(1, 1, {num(7)}), num(2)});
    EXPECT_EQ(parity_of(nested), 1);
    // An array without elements has nothing to read and counts as even, the same answer a blank
    // cell gets.
    EXPECT_EQ(parity_of(Value::from_array(Array{})), 0);
}

// An error argument yields the code 16 instead of coming back as the error, and an empty cell
// counts as a number. Whether a 1 x 1 array is 64 or the type of its element depends on how it
// arrived: written it stays an array, read through a reference it is the one cell.
TEST(ValueTests, TypeCodes) {
    expect_calls({
        {"TYPE", {cells(txt("a"))}, "2"},
        {"TYPE", {cells(Value())}, "1"},
        {"TYPE", {written(num(3))}, "1"},
        {"TYPE", {written(boolean(true))}, "4"},
        {"TYPE", {written(err(ErrorKind::NA))}, "16"},
        {"TYPE", {cells(arr(2, 1, {num(1), num(2)}))}, "64"},
        {"TYPE", {written(arr(1, 1, {num(1)}))}, "64"},
        // One cell read as a 1 x 1 array through a reference is that cell.
        {"TYPE", {cells(arr(1, 1, {txt("a")}))}, "2"},
        {"TYPE", {cells(arr(1, 1, {err(ErrorKind::Ref)}))}, "16"},
    });
}

TEST(ValueTests, ErrorTypeCodes) {
    // The codes are spelled out because they do not simply count up: they run from 1 to 9 and then
    // jump to 14 and 15.
    const std::pair<ErrorKind, const char*> codes[] = {
        {ErrorKind::Null, "1"},  {ErrorKind::Div0, "2"},        {ErrorKind::Value, "3"},
        {ErrorKind::Ref, "4"},   {ErrorKind::Name, "5"},        {ErrorKind::Num, "6"},
        {ErrorKind::NA, "7"},    {ErrorKind::GettingData, "8"}, {ErrorKind::Spill, "9"},
        {ErrorKind::Calc, "14"}, {ErrorKind::Circ, "15"},
    };
    // Breaks the build when the number of error kinds changes without a matching change to this
    // table, so a new kind cannot go untested unnoticed.
    static_assert(std::size(codes) == kErrorKindCount);
    std::vector<CallCase> cases;
    // Each error is the input being asked about, so it must come back as a number and not
    // propagate.
    for (auto [kind, code] : codes) cases.push_back({"ERROR.TYPE", {written(err(kind))}, code});
    // From here on the inputs are not errors, and the answer is #N/A rather than a code. That
    // includes text that merely looks like an error.
    cases.push_back({"ERROR.TYPE", {written(num(5))}, "#N/A"});
    cases.push_back({"ERROR.TYPE", {cells(Value())}, "#N/A"});
    cases.push_back({"ERROR.TYPE", {written(txt("#DIV/0!"))}, "#N/A"});
    // Over an array each element gets its own answer, so one element that is not an error does not
    // spoil the rest.
    cases.push_back(
        {"ERROR.TYPE", {written(arr(1, 2, {err(ErrorKind::Num), num(1)}))}, "{6,#N/A}"});
    expect_calls(cases);
}

// N does not parse text: "7" gives 0. Errors pass through, both alone and as array elements. A
// written array is converted element by element, but an array nested inside it becomes 0 even when
// it holds 9, whereas a range is reduced to its first cell. NA takes no arguments, so giving it
// one is an arity error, #VALUE!.
TEST(ValueTests, NAndNa) {
    expect_calls({
        {"N", {written(txt("7"))}, "0"},
        {"N", {written(boolean(true))}, "1"},
        {"N", {written(boolean(false))}, "0"},
        {"N", {written(num(-4.5))}, "-4.5"},
        {"N", {cells(Value())}, "0"},
        {"N", {written(err(ErrorKind::Ref))}, "#REF!"},
        {"N", {written(arr(1, 3, {num(1), txt("a"), boolean(true)}))}, "{1,0,1}"},
        {"N",
         {written(arr(2, 2, {err(ErrorKind::Div0), Value(), arr(1, 1, {num(9)}), boolean(false)}))},
         "{#DIV/0!,0;0,0}"},
        // A range gives N of its first cell only.
        {"N", {cells(arr(2, 1, {boolean(true), num(5)}))}, "1"},
        {"N", {cells(arr(1, 2, {txt("x"), num(5)}))}, "0"},
        {"N", {written(num(INFINITY))}, "#NUM!"},
        {"NA", {}, "#N/A"},
        {"NA", {written(num(1))}, "#VALUE!"},
    });
}

// Keywords match whatever their letter case, but they are not trimmed: "RECALC" is accepted and "
// recalc" is #VALUE!. An unknown keyword or a number is also #VALUE!, while an error argument is
// returned as it is. The result of numfile is a number; the other accepted keywords give text,
// "16.0" included.
TEST(Info, Keywords) {
    expect_calls({
        {"INFO", {written(txt("directory"))}, "\"/\""},
        {"INFO", {written(txt("numfile"))}, "1"},
        {"INFO", {written(txt("origin"))}, "\"$A:$A$1\""},
        {"INFO", {written(txt("osversion"))}, "\"Tessary\""},
        {"INFO", {written(txt("recalc"))}, "\"Automatic\""},
        {"INFO", {written(txt("RECALC"))}, "\"Automatic\""},
        {"INFO", {written(txt("Release"))}, "\"16.0\""},
        {"INFO", {written(txt("system"))}, "\"pcdos\""},
        {"INFO", {written(txt(" recalc"))}, "#VALUE!"},
        {"INFO", {written(txt(""))}, "#VALUE!"},
        {"INFO", {written(txt("memavail"))}, "#VALUE!"},
        {"INFO", {written(num(1))}, "#VALUE!"},
        {"INFO", {written(err(ErrorKind::Name))}, "#NAME?"},
    });
}

// The friendly name keeps its type, so 12 stays a number and FALSE a logical. A reference to an
// empty cell counts as a given name and shows 0, unlike a name left out, which falls back to the
// link. An array of links gives one result per link, here the same name twice.
TEST(Links, Hyperlink) {
    expect_calls({
        {"HYPERLINK", {written(txt("#Sheet2!A1")), written(txt("Go"))}, "\"Go\""},
        {"HYPERLINK", {written(txt("#Sheet2!A1"))}, "\"#Sheet2!A1\""},
        {"HYPERLINK", {written(txt("#Sheet2!A1")), cells(Value())}, "0"},
        // A friendly name left out between commas counts as omitted.
        {"HYPERLINK", {written(txt("http://x")), written(Value())}, "\"http://x\""},
        {"HYPERLINK", {written(txt("http://x")), written(num(12))}, "12"},
        {"HYPERLINK", {written(txt("http://x")), written(boolean(false))}, "FALSE"},
        {"HYPERLINK", {written(txt("http://x")), written(err(ErrorKind::Div0))}, "#DIV/0!"},
        {"HYPERLINK", {written(err(ErrorKind::Ref))}, "#REF!"},
        {"HYPERLINK", {cells(Value())}, "<empty>"},
        {"HYPERLINK", {written(num(3))}, "3"},
        {"HYPERLINK",
         {written(arr(1, 2, {txt("a"), txt("b")})), written(txt("Go"))},
         "{\"Go\",\"Go\"}"},
    });
}

// Encoding works on UTF-8 bytes, so é, which is two bytes, becomes two escapes. Letters, digits
// and - . _ ~ stay as they are; a space becomes %20, not a plus sign. Numbers and logicals are
// first turned into their text.
TEST(Links, EncodeUrl) {
    expect_calls({
        {"ENCODEURL", {written(txt("a b&c"))}, "\"a%20b%26c\""},
        {"ENCODEURL", {written(txt("\xC3\xA9"))}, "\"%C3%A9\""},
        {"ENCODEURL", {written(txt("-._~AZaz09"))}, "\"-._~AZaz09\""},
        {"ENCODEURL", {written(txt("/?=%+:"))}, "\"%2F%3F%3D%25%2B%3A\""},
        {"ENCODEURL", {written(txt(""))}, "\"\""},
        {"ENCODEURL", {written(num(1.5))}, "\"1.5\""},
        {"ENCODEURL", {written(boolean(true))}, "\"TRUE\""},
        {"ENCODEURL", {written(err(ErrorKind::NA))}, "#N/A"},
    });
}

TEST(Links, EncodeUrlLongResultIsRefused) {
    // 11,000 spaces grow to 33,000 characters, past what a cell holds.
    EXPECT_EQ(show(call_named("ENCODEURL", {written(txt(std::string(11000, ' ')))})), "#VALUE!");
    // Direct call on the control character just above ~ in ASCII: three bytes grow to nine
    // characters, with upper-case hex digits.
    EXPECT_EQ(encode_url(std::string(3, '\x7F')), "%7F%7F%7F");
}

// The answer does not depend on the arguments once their number is right. Errors among them are
// not passed on, and an array does not turn a cube result into an array.
TEST(Unavailable, WebAndCubeGiveFixedErrors) {
    // The order matters to the cases below: any prefix of two or more contains an error, and the
    // full list of four also contains an array.
    const std::vector<FunctionArg> any{written(txt("http://localhost/")),
                                       written(err(ErrorKind::Div0)), written(num(1)),
                                       written(arr(1, 2, {num(1), num(2)}))};
    // Copies the first n arguments into a new list. n must not exceed the four elements of any, or
    // the range would run past its end.
    auto first = [&](std::size_t n) {
        return std::vector<FunctionArg>(any.begin(), any.begin() + n);
    };
    // For the cube functions the two failures can be told apart: CUBEMEMBER with one argument
    // breaks its minimum of two and gives #VALUE!, not the fixed #N/A.
    expect_calls({
        {"WEBSERVICE", first(1), "#VALUE!"},
        {"WEBSERVICE", {written(err(ErrorKind::NA))}, "#VALUE!"},
        {"FILTERXML", {written(txt("<a>1</a>")), written(txt("//a"))}, "#VALUE!"},
        {"FILTERXML", first(2), "#VALUE!"},
        {"CUBEKPIMEMBER", first(3), "#N/A"},
        {"CUBEMEMBER", first(2), "#N/A"},
        {"CUBEMEMBERPROPERTY", first(3), "#N/A"},
        {"CUBERANKEDMEMBER", first(4), "#N/A"},
        {"CUBESET", first(4), "#N/A"},
        {"CUBESETCOUNT", {written(err(ErrorKind::Div0))}, "#N/A"},
        {"CUBEVALUE", first(4), "#N/A"},
        // Arity still applies.
        {"WEBSERVICE", {}, "#VALUE!"},
        {"CUBEMEMBER", first(1), "#VALUE!"},
    });
}

}  // namespace
}  // namespace calvix::functions
