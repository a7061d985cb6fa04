// ui/dialogs/tests/border_preview_test.cpp — the Borders menu entry and the
// Border page's preview drawn headless: a click on the entry answers true,
// sides without a line get their dotted guides, and lines are painted.
#include <gtest/gtest.h>

#include "model/styles/theme.h"
#include "ui/dialogs/format_cells/format_cells.h"
#include "ui/widgets/tests/widget_frame.h"

namespace calvix::ui::dialogs {
namespace {

// The vertices the frame's panel window drew.
int vertices(const test::WidgetFrame& f) {
    ImGuiWindow* w = ImGui::FindWindowByName("widget_test");
    return w ? w->DrawList->VtxBuffer.Size : 0;
}

TEST(BorderMenuItem, AClickAnswersTrueAndGuidesMarkTheSidesWithoutLines) {
    test::WidgetFrame f;
    std::string kind = "all";
    bool clicked = false;
    ImVec2 min, max;
    f.draw = [&] {
        clicked = border_menu_item(f.context, "All Borders", kind) || clicked;
        min = ImGui::GetItemRectMin();
        max = ImGui::GetItemRectMax();
    };
    f.frame();
    EXPECT_FLOAT_EQ(max.x - min.x, 254);
    EXPECT_FLOAT_EQ(max.y - min.y, 26);
    const int all = vertices(f);
    kind = "none";
    f.frame();
    const int none = vertices(f);
    kind = "inside";
    f.frame();
    const int inside = vertices(f);
    // Dots cost far more vertices than lines: none > inside > all.
    EXPECT_GT(none, inside);
    EXPECT_GT(inside, all);
    f.click(ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2));
    EXPECT_TRUE(clicked);
}

TEST(BorderTabPreview, GuidesOnlyOnEdgesWithoutAStyle) {
    test::WidgetFrame f;
    model::Borders borders;
    const auto theme = model::Theme::default_theme().colors;
    f.draw = [&] { border_tab_preview(f.context, borders, theme); };
    f.frame();
    const int bare = vertices(f);
    // A diagonal without a style draws nothing, with one it is a line.
    borders.diag_up.style = model::BorderStyle::Thin;
    borders.diag_up.color = model::Color::theme(15, 500);
    f.frame();
    const int diagonal = vertices(f);
    EXPECT_GT(diagonal, bare);
    for (model::BorderLine* line : {&borders.top, &borders.bottom, &borders.left, &borders.right})
        line->style = model::BorderStyle::Thin;
    f.frame();
    EXPECT_LT(vertices(f), diagonal) << "edges with a style lose their dotted guides";
}

}  // namespace
}  // namespace calvix::ui::dialogs
