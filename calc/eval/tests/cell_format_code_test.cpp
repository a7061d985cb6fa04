// calc/eval/tests/cell_format_code_test.cpp — the CELL("format") codes of number
// formats and the decimals they count.
#include "calc/eval/cell_format_code.h"

#include <gtest/gtest.h>

namespace calvix::calc {
namespace {

TEST(CellFormatCode, CodesByFirstRuleThatHolds) {
    struct Case {
        const char* format;
        const char* code;
    };
    const Case cases[] = {
        {"General", "G"},
        {"GENERAL", "G"},
        {"", "F0"},
        {"0", "F0"},
        {"0.00", "F2"},
        {"#,##0.00", ",2"},
        {"#,##0", ",0"},
        {"$#,##0", "C0"},
        {"$#,##0.00_);($#,##0.00)", "C2"},
        {"0.0%", "P1"},
        {"0.000%", "P3"},
        {"0.00E+00", "S2"},
        {"##0.0e+0", "S1"},
        {"m/d/yyyy", "D1"},
        {"mmm-yy", "D1"},
        {"d-mmm", "D1"},
        {"h:mm", "D9"},
        {"H:MM:SS", "D9"},
        // Earlier rules win over later ones.
        {"[$-409]m/d/yyyy", "C0"},  // a $ anywhere is currency before any date
        {"0.0%;[Red]-0.0%", "P1"},  // percent before the "e" of Red
        {"General;@", "F0"},        // only "general" alone is G
        {"#.#0", "F0"},             // the first character after the point is no 0
        {"0.00.000", "F2"},         // the first point counts
    };
    for (const Case& c : cases) EXPECT_EQ(cell_format_code(c.format), c.code) << c.format;
}

TEST(CellFormatCode, Decimals) {
    EXPECT_EQ(format_decimals("0.000%"), 3u);
    EXPECT_EQ(format_decimals("#.#0"), 0u);
    EXPECT_EQ(format_decimals("0"), 0u);
    EXPECT_EQ(format_decimals("0."), 0u);
    EXPECT_EQ(format_decimals("#,##0.00_)"), 2u);
}

}  // namespace
}  // namespace calvix::calc
