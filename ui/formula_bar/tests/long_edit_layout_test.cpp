// ui/formula_bar/tests/long_edit_layout_test.cpp — editing a cell that holds
// megabytes of text: each frame lays out only a window of it in the bar and
// in the cell, however long it is, and edits in its middle and at its end
// land where the caret is.
#include <gtest/gtest.h>

#include <string>

#include "ui/formula_bar/cell_edit_field.h"
#include "ui/formula_bar/formula_layout.h"
#include "ui/grid/keyboard/tests/editing_fixture.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid::test {
namespace {

constexpr std::size_t kTextBytes = 8 * 1024 * 1024;

std::string long_text() {
    std::string text;
    text.reserve(kTextBytes);
    for (std::size_t i = 0; text.size() < kTextBytes; ++i) text += i % 9 == 8 ? "word\n" : "word ";
    return text;
}

std::size_t laid_out(EditingFixture& f, toolkit::Id field) {
    const auto work =
        f.context.memory().get<FieldLayoutWork>(toolkit::id_with(field, "layout work"));
    return work ? work->chars : 0;
}

TEST(LongEditLayout, AFrameLaysOutAWindowAndEditsLandAtTheCaret) {
    EditingFixture f;
    const std::string text = long_text();
    f.app.begin_cell_edit(text, false);
    f.frames(2);
    ASSERT_TRUE(f.app.cell_edit.has_value());
    const std::size_t chars = f.app.cell_edit->text.size();  // ASCII: bytes are characters

    for (const bool at_end : {false, true}) {
        SCOPED_TRACE(at_end ? "at the end" : "in the middle");
        const std::size_t caret = at_end ? f.app.cell_edit->text.size() : chars / 2;
        f.app.cell_edit->caret = f.app.cell_edit->anchor = caret;
        f.frame();
        // Both fields draw the edit; each lays out no more than its window.
        const std::size_t cell = laid_out(f, ids::kCellEditor);
        const std::size_t bar = laid_out(f, ids::kFormulaBar);
        EXPECT_GT(cell, 0u);
        EXPECT_GT(bar, 0u);
        EXPECT_LE(cell, kLayoutWindowBytes);
        EXPECT_LE(bar, kLayoutWindowBytes);

        f.type("Z");
        ASSERT_TRUE(f.app.cell_edit.has_value());
        const std::string& now = f.app.cell_edit->text;
        ASSERT_EQ(now.size(), text.size() + (at_end ? 2 : 1));
        EXPECT_EQ(now[caret], 'Z');
        EXPECT_EQ(f.app.cell_edit->caret, caret + 1);
        // Typing lays the window out again, still bounded.
        EXPECT_LE(laid_out(f, ids::kCellEditor), 2 * kLayoutWindowBytes);
    }
    const std::string& now = f.app.cell_edit->text;
    EXPECT_EQ(now.substr(0, chars / 2), text.substr(0, chars / 2));
    EXPECT_EQ(now.substr(chars / 2 + 1, chars - chars / 2), text.substr(chars / 2));
    EXPECT_EQ(now.back(), 'Z');
}

}  // namespace
}  // namespace calvix::ui::grid::test
