// The in-cell editor's box: the cell's size for a short text, wider for a
// long one (never past the grid's edge), taller for line breaks and for
// wrapped text; and the edit shown in the cell while it is typed.
#include "ui/grid/cell_editor_overlay.h"

#include <gtest/gtest.h>

#include "ui/grid/main_area.h"
#include "ui/grid/tests/grid_fixture.h"

namespace calvix::ui::grid::test {
namespace {

TEST(OverlayBox, GrowsRightAndDownAsTheTextNeeds) {
    struct Case {
        float text_width;
        std::size_t lines;
        bool wrap;
        float wrapped, room;
        float width, height;
        bool multi_line;
    };
    // A 64 × 20 cell, a 14.7-point font.
    for (const Case& c :
         {Case{30, 1, false, 0, 500, 64, 20, false},
          Case{100, 1, false, 0, 500, 100 + 14 + 14.7f, 20, false},
          Case{1000, 1, false, 0, 500, 500, 20, false},
          Case{30, 2, false, 0, 500, 64, 1.3f * 14.7f * 2 + 4, false},
          Case{100, 1, true, 60, 500, 64, 64, true}, Case{0, 0, false, 0, 500, 64, 20, false}}) {
        const OverlayBox b =
            overlay_box(64, 20, 14.7f, c.lines, c.text_width, c.wrap, c.wrapped, c.room);
        EXPECT_FLOAT_EQ(b.width, c.width) << c.text_width << " " << c.lines;
        EXPECT_FLOAT_EQ(b.height, c.height) << c.text_width << " " << c.lines;
        EXPECT_EQ(b.multi_line, c.multi_line);
    }
}

TEST(CellEditorOverlay, TypingShowsInTheCellAndTheOverlayTakesTheKeys) {
    GridFixture f;
    install_main_panels(f.app);
    f.frames(2);
    f.frame({toolkit::TextEvent{"4"}});
    f.frame({toolkit::TextEvent{"2"}});
    f.frame();
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_FALSE(f.app.cell_edit->in_formula_bar);
    EXPECT_EQ(f.app.cell_edit->text, "42");
}

}  // namespace
}  // namespace calvix::ui::grid::test

namespace calvix::ui::grid::test {
namespace {

// A press inside the edited cell reaches the field: the caret goes there
// and the edit turns to Edit mode, so the arrows move the caret.
TEST(CellEditorOverlay, APressInTheBoxPlacesTheCaret) {
    GridFixture f;
    install_main_panels(f.app);
    f.frames(2);
    for (const char* c : {"a", "b", "c"}) f.frame({toolkit::TextEvent{c}});
    f.frame();
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->caret, 3u);
    const ScreenRect cell = cell_screen_rect(f.geometry(), f.sheet(), 0, 0);
    const ImVec2 at(cell.x0 + 3, (cell.y0 + cell.y1) / 2);
    f.click(at);
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->caret, 0u);
    EXPECT_EQ(f.app.status_mode, engine::InputMode::Edit);
    EXPECT_FALSE(f.app.cell_edit->in_formula_bar);
}

}  // namespace
}  // namespace calvix::ui::grid::test
