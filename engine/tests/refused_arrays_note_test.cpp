// engine/tests/refused_arrays_note_test.cpp — the open's note of the legacy
// array formulas refused for the bound on stored array elements names how
// many and the blocks that show #NUM!, with their sheets.
#include "engine/command_families/file/refused_arrays_note.h"

#include <gtest/gtest.h>

#include <string>

#include "core/limits.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

// A whole column from row 1.
RangeRef whole_column(std::uint32_t col) {
    return RangeRef{{0, col}, {kLastRow, col}};
}

TEST(RefusedArraysNote, NamesTheRefusedBlocks) {
    model::Workbook book = model::Workbook::new_workbook();
    ASSERT_TRUE(book.add_sheet("My sheet"));
    const std::string head =
        " in the workbook couldn't be calculated: together the array formulas would store "
        "more than 16000000 cells, so ";
    calc::RefusedArrays many;
    for (std::uint32_t col = 2; col < 14; ++col)
        many.emplace(calc::CellKey{0, 0, col}, calc::RefusedArray{whole_column(col), 1 << 20});
    const struct {
        const char* name;
        calc::RefusedArrays refused;
        std::string note;
    } cases[] = {
        {"one",
         {{calc::CellKey{1, 4, 1}, calc::RefusedArray{RangeRef{{4, 1}, {9, 2}}, 12}}},
         "1 array formula" + head + "it shows #NUM!: 'My sheet'!B5:C10."},
        {"two sheets",
         {{calc::CellKey{0, 0, 17}, calc::RefusedArray{whole_column(17), 1 << 20}},
          {calc::CellKey{1, 0, 0}, calc::RefusedArray{whole_column(0), 1 << 20}}},
         "2 array formulas" + head + "they show #NUM!: Sheet1!R:R, 'My sheet'!A:A."},
        {"more than are named", many,
         "12 array formulas" + head +
             "they show #NUM!: Sheet1!C:C, Sheet1!D:D, Sheet1!E:E, Sheet1!F:F, Sheet1!G:G, "
             "Sheet1!H:H, Sheet1!I:I, Sheet1!J:J, Sheet1!K:K, Sheet1!L:L and 2 more."},
    };
    for (const auto& c : cases) EXPECT_EQ(refused_arrays_note(book, c.refused), c.note) << c.name;
}

}  // namespace
}  // namespace calvix::engine
