// The colour palette's state in toolkit memory: nothing before the first
// write, kept per palette area, forgotten by writing none.
#include "ui/widgets/toolkit_state.h"

#include <gtest/gtest.h>

#include "ui/toolkit/context.h"

namespace calvix::ui {
namespace {

TEST(ToolkitState, PaletteStateIsLocalToItsAreaAndForgottenByWritingNone) {
    toolkit::Context context;
    const toolkit::Id area = toolkit::id_of("home.fill"), other = toolkit::id_of("home.font");
    // The palette opened for the first time: no recent colours, no cursor,
    // "More Colors…" closed.
    EXPECT_TRUE(recent_colors(context).empty());
    EXPECT_FALSE(palette_cursor(context, area));
    EXPECT_FALSE(more_colors_state(context, area));

    set_palette_cursor(context, area, PaletteCursor{2, 5});
    const MoreColorsState editing{"#336699", 0.58f, 0.67f, 0.6f, 1.0f};
    set_more_colors_state(context, area, editing);
    EXPECT_EQ(palette_cursor(context, area), (PaletteCursor{2, 5}));
    EXPECT_EQ(more_colors_state(context, area), editing);
    EXPECT_FALSE(palette_cursor(context, other));
    EXPECT_FALSE(more_colors_state(context, other));

    set_more_colors_state(context, area, std::nullopt);
    EXPECT_FALSE(more_colors_state(context, area));
    EXPECT_EQ(palette_cursor(context, area), (PaletteCursor{2, 5}));
}

}  // namespace
}  // namespace calvix::ui
