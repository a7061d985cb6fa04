// formats/xlsx/write/tests/values_in_array_refs_test.cpp — the values of a
// sheet's own a save writes where a reader takes them for an array's: inside
// the refs of legacy array formulas whose blocks do not fill them, after the
// formula, not at the ref's top-left cell; and the save's sentence on them.
#include "formats/xlsx/write/values_in_array_refs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/cell_ref.h"

namespace calvix::xlsx::values_in_array_refs_tests {
namespace {

RangeRef range(const char* a1) {
    return *parse_range_ref(a1);
}

CellRef cell(const char* a1) {
    return *parse_cell_ref(a1);
}

TEST(ValuesInArrayRefs, CountsWhatAReaderDrops) {
    struct Case {
        const char* what;
        const char* ref;
        std::optional<const char*> filled;  // none: the block was not placed
        std::vector<const char*> values;    // written after the formula
        std::optional<std::string> note;
    };
    const Case cases[] = {
        {"a block over its own ref leaves no cell of it free",
         "B1:B5",
         "B1:B5",
         {"B3"},
         std::nullopt},
        {"a ref elsewhere than the block",
         "F2:F20",
         "A1:A19",
         {"F5"},
         "sheet \"Data\": the value in F5 lies inside the range an array formula names but does "
         "not fill: the file holds it, but opening the file takes it for the array's result and "
         "leaves it out"},
        {"a block not placed, its top-left cell and cells round it",
         "C1:C8",
         std::nullopt,
         {"C1", "C9", "D4", "C6", "C8"},
         "sheet \"Data\": 2 values (the first in C6) lie inside ranges array formulas name but do "
         "not fill: the file holds them, but opening the file takes them for the arrays' results "
         "and leaves them out"},
        {"a one-cell ref holds nothing but its top-left cell",
         "H1",
         std::nullopt,
         {"H1"},
         std::nullopt},
    };
    for (const Case& c : cases) {
        ValuesInArrayRefs values;
        values.formula(range(c.ref), c.filled ? std::optional(range(*c.filled)) : std::nullopt);
        for (const char* at : c.values) values.value(cell(at));
        EXPECT_EQ(values.note("Data"), c.note) << c.what;
    }
}

TEST(ValuesInArrayRefs, ValuesBeforeTheFormulaAreKept) {
    // A reader knows a ref from its formula on: a value met before is the
    // cell's own.
    ValuesInArrayRefs values;
    values.value(cell("H3"));
    values.formula(range("H1:H9"), range("E5:E13"));
    values.value(cell("H7"));
    values.value(cell("H8"));
    EXPECT_EQ(values.count(), 2u);
    EXPECT_NE(values.note("S")->find("the first in H7"), std::string::npos);
}

}  // namespace
}  // namespace calvix::xlsx::values_in_array_refs_tests
