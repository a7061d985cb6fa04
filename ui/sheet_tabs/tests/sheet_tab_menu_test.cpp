// A sheet tab's context menu: what each item sends for the tab it was opened
// on, the protection item's label, the Tab Color swatches, and the split
// handle's share of the row.
#include <gtest/gtest.h>

#include "model/workbook.h"
#include "ui/app/tests/bar_fixture.h"
#include "ui/sheet_tabs/sheet_tab_services.h"
#include "ui/sheet_tabs/sheet_tab_strip.h"
#include "ui/sheet_tabs/tab_color_menu.h"

namespace calvix::ui::test {
namespace {

// The menu of the tab of sheet 2 ("Three"), open in a popup of its own.
struct MenuFixture : BarFixture {
    Json sent = Json::array();
    bool opened = false;
    SheetTab tab{"Three", 2};

    MenuFixture() {
        model::Workbook& wb = (*app.engine->active_document())->workbook_mut();
        for (const char* n : {"Two", "Three", "Four"}) EXPECT_TRUE(wb.add_sheet(n).has_value());
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.push_back(Json::array({id, params}));
        };
        draw = [this] {
            if (!opened) ImGui::OpenPopup("menu");
            opened = true;
            ImGui::SetNextWindowPos(ImVec2(100, 100));
            ImGui::SetNextWindowSizeConstraints(ImVec2(kTabMenuWidth, 0), ImVec2(FLT_MAX, FLT_MAX));
            if (ImGui::BeginPopup("menu")) {
                sheet_tab_context_menu(app, context, tab.index, tab);
                ImGui::EndPopup();
            }
        };
        // The popup opens hidden for one frame while it measures itself.
        frames(2);
    }
    // The centre of item `index` (0-based over items, separators left out):
    // a separator after the sixth and the eighth item.
    static ImVec2 item(int index) {
        const ImGuiStyle& style = ImGui::GetStyle();
        const float row = ImGui::GetFontSize() + style.ItemSpacing.y;
        const float separators = (index >= 6 ? 1 : 0) + (index >= 8 ? 1 : 0);
        return ImVec2(100 + 60, 100 + style.WindowPadding.y + row * index +
                                    separators * style.ItemSpacing.y + ImGui::GetFontSize() / 2);
    }
    Json take() { return std::exchange(sent, Json::array()); }
};

TEST(SheetTabMenu, EachItemActsOnTheClickedTabsSheet) {
    struct Case {
        int item;
        const char* sent;
    };
    const Case cases[] = {
        {0, R"([["home.insertSheet",{"before":2}]])"},
        {1, R"([["home.deleteSheet",{"sheet":2}]])"},
        {4, R"([["sheet.move",{"copy":true,"sheet":2,"to":3}]])"},
        {6, R"([["sheet.hide",{"sheet":2}]])"},
        {7, R"([["sheet.unhide",{}]])"},
        {9, R"([])"},
    };
    for (const Case& c : cases) {
        MenuFixture f;
        ASSERT_NE(BarFixture::open_popup(), nullptr);
        EXPECT_GE(BarFixture::open_popup()->Size.x, kTabMenuWidth);
        f.click(MenuFixture::item(c.item));
        EXPECT_EQ(f.take(), Json::parse(c.sent)) << c.item;
        EXPECT_FALSE(f.app.documents.sheet_rename.has_value());
        EXPECT_FALSE(f.app.dialog.has_value()) << c.item;
        if (c.item == 9) {
            EXPECT_EQ(BarFixture::open_popup(), nullptr);
        }
    }
}

TEST(SheetTabMenu, RenameStartsTheInPlaceEditAndTheDialogsOpenByName) {
    MenuFixture f;
    f.click(MenuFixture::item(2));
    EXPECT_EQ(f.app.documents.sheet_rename, std::optional<std::uint64_t>(2));
    EXPECT_EQ(f.app.documents.sheet_rename_text, "Three");
    EXPECT_EQ(f.take(), Json::array());
    for (const auto& [index, name] : {std::pair{3, "moveSheet"}, std::pair{8, "protectSheet"}}) {
        MenuFixture g;
        g.click(MenuFixture::item(index));
        // A dialog this version draws opens with its parameters; any other
        // says by name that it is not available.
        if (g.app.dialog) {
            EXPECT_EQ(g.app.dialog->name, name);
            const Json expected = index == 3 ? Json{{"sheet", 2}} : Json::object();
            EXPECT_EQ(g.app.dialog->values, expected);
        } else {
            ASSERT_TRUE(g.app.message_box.has_value()) << name;
            EXPECT_NE(g.app.message_box->text.find(name), std::string::npos);
        }
    }
}

TEST(SheetTabMenu, TheProtectionItemFollowsTheActiveSheet) {
    MenuFixture f;
    EXPECT_EQ(protect_sheet_label(f.app), "Protect Sheet\u2026");
    engine::Document& doc = **f.app.engine->active_document();
    doc.workbook_mut().sheet_mut(doc.active_sheet()).protection.write() = model::SheetProtection{};
    EXPECT_EQ(protect_sheet_label(f.app), "Unprotect Sheet\u2026");
    doc.workbook().active_sheet.set(1);
    EXPECT_EQ(protect_sheet_label(f.app), "Protect Sheet\u2026");
}

TEST(SheetTabMenu, TabColorSwatchesSendTheTabsSheetAndTheColourThenClose) {
    struct Case {
        int row;  // 0 No Color, 1 theme, 2 standard
        int column;
        const char* color;
    };
    const Case cases[] = {{0, 0, "none"}, {1, 4, "#12AB0F"}, {2, 1, "#FF0000"}, {2, 9, "#7030A0"}};
    for (const Case& c : cases) {
        MenuFixture f;
        // The workbook's first accent colour, which the fifth theme swatch shows.
        (*f.app.engine->active_document())->workbook_mut().theme.write().colors[4] = 0x12AB0F;
        const ImVec2 tab_color = MenuFixture::item(5);
        f.frame({PointerMoved{tab_color.x, tab_color.y}});
        f.frames(10);
        ImGuiWindow* sub = BarFixture::open_popup();
        ASSERT_NE(sub, nullptr);
        ASSERT_NE(sub->Pos.x, 100) << "the submenu did not open";
        const ImGuiStyle& style = ImGui::GetStyle();
        const float left = sub->Pos.x + style.WindowPadding.x;
        const float top = sub->Pos.y + style.WindowPadding.y;
        const float fh = ImGui::GetFrameHeight(), font = ImGui::GetFontSize();
        const float sp = style.ItemSpacing.y;
        const float theme_top = top + fh + sp + font + sp;
        // Six shade rows of 14-point swatches, 2 points apart.
        const float standard_top = theme_top + 6 * (14 + 2) + font + sp;
        const ImVec2 at = c.row == 0   ? ImVec2(left + 10, top + fh / 2)
                          : c.row == 1 ? ImVec2(left + c.column * 18 + 8, theme_top + 7)
                                       : ImVec2(left + c.column * 18 + 8, standard_top + 7);
        f.click(at);
        EXPECT_EQ(
            f.take(),
            Json::array({Json::array({"sheet.tabColor", Json{{"color", c.color}, {"sheet", 2}}})}))
            << c.color;
        EXPECT_EQ(BarFixture::open_popup(), nullptr) << c.color;
    }
}

TEST(SheetTabSplit, TheHandlesMiddleFollowsThePointerWithinTheLimits) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float pointer, left, span, right, expected;
    };
    const Case cases[] = {
        {504, 100, 1000, 1100, 0.4f},     // (504 - 4 - 100) / 1000
        {-500, 100, 1000, 1100, 0.032f},  // far left: 32 points
        {5000, 100, 1000, 1100, 0.892f},  // far right: 108 short of 1100
        {5000, 100, 100, 150, 0.32f},     // too narrow: still 32 points
        {504, 100, 0, 1100, 0.6f},       {504, 100, -5, 1100, 0.6f},   {504, 100, inf, 1100, 0.6f},
        {504, 100, nan, 1100, 0.6f},     {nan, 100, 1000, 1100, 0.6f}, {inf, 100, 1000, 1100, 0.6f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(tab_split_fraction(c.pointer, c.left, c.span, c.right), c.expected, 1e-6)
            << c.pointer << " " << c.span;
}

}  // namespace
}  // namespace calvix::ui::test
