// engine/command_families/print/tests/print_cells_test.cpp — which draw records of printed cells
// are kept.
#include "engine/command_families/print/print_cells.h"

#include <gtest/gtest.h>

namespace calvix::engine {
namespace {

TEST(PrintCells, KeepsOnlyCellsThatShowSomething) {
    model::Sheet s("S");
    ASSERT_TRUE(s.set_value(0, 0, Value::text_from_str("")));         // A1: an empty text
    const std::vector<RangeRef> merges = {RangeRef{{2, 2}, {3, 3}}};  // C3:D4
    const PrintCellArea page{s, merges};
    const model::Style plain;
    model::Style coloured_line;
    coloured_line.borders.diag_up.color = model::Color::rgb(0xFF0000);
    model::Style styled_line;
    styled_line.borders.bottom.style = model::BorderStyle::Thin;
    struct Case {
        PrintCellMarks cell;
        bool kept;
    };
    const Case cases[] = {
        {{{5, 5}, plain}, false},
        {{{5, 5}, plain, false, true}, true},  // fill
        {{{5, 5}, plain, true, false}, true},  // conditional format
        {{{2, 2}, plain}, true},               // top-left of a merge
        {{{3, 3}, plain}, false},              // inner cell of the merge
        {{{0, 0}, plain}, true},               // an empty text
        {{{5, 5}, coloured_line}, true},       // colour without a style
        {{{5, 5}, styled_line}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(print_cell_needed(page, c.cell), c.kept) << c.cell.at.to_a1();
}

}  // namespace
}  // namespace calvix::engine
