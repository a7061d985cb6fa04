// functions/tests/lookup_address_test.cpp — ADDRESS in both notations with
// its sheet quoting, and TRANSPOSE.
#include <gtest/gtest.h>

#include <string>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Builds ADDRESS and TRANSPOSE calls from short argument helpers and compares the shown results.
// The ADDRESS cases first vary position, notation and argument errors without a sheet, then hold
// the position at $A$1 and vary only the sheet text, so that quoting is tested by itself.
FunctionArg n(double x) {
    return written(num(x));
}
FunctionArg t(std::string_view s) {
    return written(txt(s));
}

// The third argument picks which parts are absolute: 1 both, 2 the row, 3 the column, 4 neither.
// In the R1C1 form a relative part is the given number in brackets, so column 3 becomes C[3].
// Fractions are cut before the range check: 1.9 is row 1, but 0.5 becomes 0 and is refused. Column
// 28 is AB, one full alphabet of 26 plus 2.
TEST(Address, NotationsAndRanges) {
    expect_calls({
        {"ADDRESS", {n(1), n(1)}, "\"$A$1\""},
        {"ADDRESS", {n(1), n(16384), n(4)}, "\"XFD1\""},
        {"ADDRESS", {n(1048576), n(28), n(2)}, "\"AB$1048576\""},
        {"ADDRESS", {n(7), n(3), n(1)}, "\"$C$7\""},
        {"ADDRESS", {n(7), n(3), n(2)}, "\"C$7\""},
        {"ADDRESS", {n(7), n(3), n(3)}, "\"$C7\""},
        {"ADDRESS", {n(7), n(3), n(4)}, "\"C7\""},
        {"ADDRESS", {n(7), n(3), n(1), written(boolean(false))}, "\"R7C3\""},
        {"ADDRESS", {n(7), n(3), n(2), n(0)}, "\"R7C[3]\""},
        {"ADDRESS", {n(7), n(3), n(3), n(0)}, "\"R[7]C3\""},
        {"ADDRESS", {n(7), n(3), n(4), n(0)}, "\"R[7]C[3]\""},
        {"ADDRESS", {n(3), n(2), n(2), written(boolean(false))}, "\"R3C[2]\""},
        {"ADDRESS", {n(1.9), n(2.9)}, "\"$B$1\""},
        {"ADDRESS", {t(" 2 "), n(1)}, "\"$A$2\""},
        // Omitted abs_num and a1 take their defaults; a blank cell for a1
        // reads FALSE.
        {"ADDRESS", {n(2), n(2), written(Value()), written(Value())}, "\"$B$2\""},
        {"ADDRESS", {n(2), n(2), written(Value()), cells(Value())}, "\"R2C2\""},
        {"ADDRESS", {n(1048577), n(1)}, "#VALUE!"},
        {"ADDRESS", {n(1), n(0)}, "#VALUE!"},
        {"ADDRESS", {n(0.5), n(1)}, "#VALUE!"},
        {"ADDRESS", {n(1), n(16385)}, "#VALUE!"},
        {"ADDRESS", {n(3), n(2), n(5)}, "#VALUE!"},
        {"ADDRESS", {n(3), n(2), n(0)}, "#VALUE!"},
        {"ADDRESS", {n(3), n(2), n(1e300)}, "#NUM!"},
        {"ADDRESS", {n(1)}, "#VALUE!"},
        {"ADDRESS", {t("x"), n(1)}, "#VALUE!"},
        {"ADDRESS", {n(1), n(1), n(1), t("maybe")}, "#VALUE!"},
        // Errors surface in argument order; the ranges are checked after all
        // four are read, and the sheet text last.
        {"ADDRESS", {n(0), written(err(ErrorKind::Div0))}, "#DIV/0!"},
        {"ADDRESS", {n(0), n(1), n(1), written(err(ErrorKind::NA))}, "#N/A"},
        {"ADDRESS", {n(0), n(1), n(1), n(1), written(err(ErrorKind::Ref))}, "#VALUE!"},
        {"ADDRESS", {n(1), n(1), n(1), n(1), written(err(ErrorKind::Ref))}, "#REF!"},
        // Lifted over arrays.
        {"ADDRESS", {written(arr(1, 2, {num(1), num(2)})), n(1), n(4)}, "{\"A1\",\"A2\"}"},
    });
}

// Names that could be read as something else, such as 2024, A1 or R1C1, are quoted, yet TRUE is
// not. Apostrophes inside quotes are doubled. A well-formed [Book1] prefix needs no quotes, but a
// space in either part quotes book and sheet together, as does an empty or unclosed bracket.
TEST(Address, SheetText) {
    // Fixes the first four arguments so that only the prefix before $A$1 can differ between cases.
    const auto with_sheet = [](std::string_view sheet) {
        return show(call_named("ADDRESS", {n(1), n(1), n(1), written(boolean(true)), t(sheet)}));
    };
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Sheet2", "\"Sheet2!$A$1\""},
        {"My Sheet", "\"'My Sheet'!$A$1\""},
        {"O'Neil's", "\"'O''Neil''s'!$A$1\""},
        {"", "\"!$A$1\""},
        {"2024", "\"'2024'!$A$1\""},
        {"TRUE", "\"TRUE!$A$1\""},
        {"false", "\"false!$A$1\""},
        {"A1", "\"'A1'!$A$1\""},
        {"R1C1", "\"'R1C1'!$A$1\""},
        {"Übersicht", "\"Übersicht!$A$1\""},
        {"[Book1]Sheet1", "\"[Book1]Sheet1!$A$1\""},
        {"[My Book]Sheet1", "\"'[My Book]Sheet1'!$A$1\""},
        {"[Book1]My Sheet", "\"'[Book1]My Sheet'!$A$1\""},
        {"[]Sheet1", "\"'[]Sheet1'!$A$1\""},
        {"[Book_1.x]TRUE", "\"[Book_1.x]TRUE!$A$1\""},
        {"[Book1", "\"'[Book1'!$A$1\""},
    };
    for (const auto& [sheet, expected] : cases) EXPECT_EQ(with_sheet(sheet), expected) << sheet;
    // A number as the sheet text is its General text.
    EXPECT_EQ(show(call_named("ADDRESS", {n(1), n(1), n(4), n(1), n(12)})), "\"'12'!A1\"");
}

// Element (r, c) moves to (c, r), so two rows of three become three rows of two. A blank element
// stays empty instead of turning into 0, and a single value, blank or error comes back unchanged.
TEST(Transpose, ArraysAndScalars) {
    expect_calls({
        {"TRANSPOSE",
         {written(arr(2, 3, {num(1), num(2), num(3), num(4), Value(), txt("x")}))},
         "{1,4;2,<empty>;3,\"x\"}"},
        {"TRANSPOSE", {written(arr(1, 3, {num(1), num(2), num(3)}))}, "{1;2;3}"},
        {"TRANSPOSE", {n(5)}, "5"},
        {"TRANSPOSE", {written(err(ErrorKind::NA))}, "#N/A"},
        {"TRANSPOSE", {cells(Value())}, "<empty>"},
    });
}

}  // namespace
}  // namespace calvix::functions
