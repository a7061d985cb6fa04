// ui/formula_bar/tests/long_text_frame_test.cpp — whole frames with a cell's longest
// text in the active cell: shown in the formula bar, typed into the cell
// editor and into the bar, and selected, every window's draw list stays
// within the toolkit's 16-bit vertex indices.
#include <gtest/gtest.h>

#include <string>

#include "ui/grid/keyboard/tests/editing_fixture.h"

namespace calvix::ui::grid::test {
namespace {

using toolkit::Key;
using toolkit::Modifiers;

constexpr std::size_t kLongest = 32767;

// The largest vertex count any window's list holds in the frame just drawn.
int largest_list(const ImDrawData* draw) {
    int largest = 0;
    if (!draw) return largest;
    for (int i = 0; i < draw->CmdListsCount; ++i)
        largest = std::max(largest, draw->CmdLists[i]->VtxBuffer.Size);
    return largest;
}

// 32,767 characters: one run without a blank, words that wrap, a formula.
std::string long_text(int shape) {
    std::string text;
    if (shape == 2) text = "=LEN(\"";
    while (text.size() < kLongest - (shape == 2 ? 2 : 0))
        text += shape == 0 ? "x" : shape == 1 ? "word " : "ab ";
    text.resize(kLongest - (shape == 2 ? 2 : 0));
    if (shape == 2) text += "\")";
    return text;
}

TEST(LongTextFrames, TheLongestTextStaysWithinSixteenBitIndices) {
    for (int shape = 0; shape < 3; ++shape) {
        for (bool expanded : {false, true}) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " expanded " << expanded);
            EditingFixture f;
            f.app.ui_state.formula_bar_expanded = expanded;
            const std::string text = long_text(shape);
            ASSERT_EQ(text.size(), kLongest);

            // Stored, then shown in the bar while the cell is active.
            f.run("cell.set", Json{{"cell", "A1"}, {"input", text}});
            f.select("A1");
            f.frames(2);
            EXPECT_LT(largest_list(f.last_draw), 1 << 16);

            // Typed into the cell editor, then all selected.
            f.select("B2");
            f.frame();
            f.frame(typed(text));
            f.settle();
            ASSERT_TRUE(f.app.cell_edit.has_value());
            EXPECT_EQ(f.app.cell_edit->text.size(), kLongest);
            EXPECT_LT(largest_list(f.last_draw), 1 << 16);
            Modifiers ctrl;
            ctrl.ctrl = ctrl.command = true;
            f.frame(key(Key::A, ctrl));
            f.settle();
            EXPECT_LT(largest_list(f.last_draw), 1 << 16);

            // The same edit in the formula bar.
            f.app.cancel_cell_edit();
            f.frame();
            f.app.begin_cell_edit(text, true);
            f.frames(2);
            ASSERT_TRUE(f.app.cell_edit.has_value());
            f.frame(key(Key::A, ctrl));
            f.settle();
            EXPECT_LT(largest_list(f.last_draw), 1 << 16);
        }
    }
}

}  // namespace
}  // namespace calvix::ui::grid::test
