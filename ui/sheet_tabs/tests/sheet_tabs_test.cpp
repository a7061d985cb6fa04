// The sheet tab bar and its strip: which sheets get tabs and navigator
// entries, the strip's share of the row, and the commands a click, a double
// click with a rename, a drag and the buttons send.
#include <gtest/gtest.h>

#include "model/workbook.h"
#include "ui/app/tests/bar_fixture.h"
#include "ui/sheet_tabs/sheet_tab_bar.h"
#include "ui/sheet_tabs/sheet_tab_services.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::test {
namespace {

// Drives the sheet tab bar with simulated input and compares the commands it sends, next to direct
// checks of the functions that work out tabs, widths, ratios and move parameters. The fixture
// fills a workbook, installs an observer that records each dispatched command as an [id, params]
// pair, and draws a first frame. Tests then click or drag at points computed from the same widths
// the strip uses, and take() hands over the record and empties it, so each comparison covers what
// was sent since the last one.
struct TabsFixture : BarFixture {
    Json sent = Json::array();

    // Sheets "Sheet1", then `names`; `hidden` lists indexes to hide.
    explicit TabsFixture(std::vector<std::string> names = {"Two", "Three", "Four", "Five"},
                         std::vector<std::size_t> hidden = {}) {
        engine::Document& doc = **app.engine->active_document();
        model::Workbook& wb = doc.workbook_mut();
        for (const std::string& n : names) EXPECT_TRUE(wb.add_sheet(n).has_value());
        for (const std::size_t i : hidden)
            wb.sheet_mut(i).visibility = model::SheetVisibility::Hidden;
        // Installed after the sheets are added and hidden, and before the first frame, so the
        // record starts with what the bar itself sends.
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.push_back(Json::array({id, params}));
        };
        draw = [this] { sheet_tab_bar_row(context, theme::Palette::light(), app); };
        frame();
    }
    engine::Document& document() { return **app.engine->active_document(); }

    // The centre of the tab of sheet `index`: the strip starts after 8 px,
    // three 24-px buttons and 8 px, and the tabs touch.
    ImVec2 tab_centre(std::uint64_t index) {
        // The leading 8 is the row's own left edge, as in the y of the points; with the gap, the
        // buttons and the second gap the first tab starts at x = 96.
        float x = 8 + 8 + 72 + 8;
        for (const SheetTab& tab : sheet_tabs_of(document())) {
            // The active tab is measured in bold, so the centres of the tabs after it depend on
            // which sheet is active.
            const float w = sheet_tab_width(
                text_size(family_font(tab.active ? "ui-bold" : "ui", 13), tab.name).x);
            if (tab.index == index) return ImVec2(x + w / 2, 8 + 15);
            x += w;
        }
        // A hidden sheet or an index past the end has no tab: the test is marked as failed but
        // goes on with a point in the corner.
        ADD_FAILURE() << index;
        return ImVec2(0, 0);
    }
    float tab_width(std::uint64_t index) {
        for (const SheetTab& tab : sheet_tabs_of(document()))
            if (tab.index == index)
                return sheet_tab_width(
                    text_size(family_font(tab.active ? "ui-bold" : "ui", 13), tab.name).x);
        return 0;
    }
    // The exchange leaves an empty array behind, so a second call straight after the first returns
    // no commands.
    Json take() { return std::exchange(sent, Json::array()); }
};

TEST(SheetTabs, HiddenSheetsGetNoTabNorEntryButKeepTheirNumbers) {
    TabsFixture f({"Hidden", "Third"}, {1});
    f.document().workbook_mut().sheet_mut(2).tab_color = model::Color::rgb(0x112233);
    // An automatic colour counts as no colour: the first tab is expected with has_color false.
    f.document().workbook_mut().sheet_mut(0).tab_color = model::Color::automatic();
    const std::vector<SheetTab> tabs = sheet_tabs_of(f.document());
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0], (SheetTab{"Sheet1", 0, false, {}, true}));
    EXPECT_EQ(tabs[1], (SheetTab{"Third", 2, true, {0x11, 0x22, 0x33}, false}));
    const std::vector<ListEntry> entries = sheet_navigator_entries(f.document());
    ASSERT_EQ(entries.size(), 2u);
    // Keys are workbook positions written as text, so the hidden sheet leaves a gap: "0" is
    // followed by "2".
    EXPECT_EQ(entries[0].key, "0");
    EXPECT_EQ(entries[1].key, "2");
    EXPECT_EQ(entries[1].label, "Third");
}

TEST(SheetTabs, AThemeTabColourIsTintedFromTheWorkbookTheme) {
    // With no names added, the workbook holds Sheet1 alone, at index 0.
    TabsFixture f(std::vector<std::string>{});
    model::Workbook& wb = f.document().workbook_mut();
    // The tint is given in thousandths: 400 here is the 0.4 passed to apply_tint below.
    wb.sheet_mut(0).tab_color = model::Color::theme(4, 400);
    const model::Rgb expected = model::apply_tint(model::rgb_from_u32(wb.theme->colors[4]), 0.4);
    const SheetTab tab = sheet_tabs_of(f.document())[0];
    ASSERT_TRUE(tab.has_color);
    EXPECT_EQ(tab.color, (std::array<std::uint8_t, 3>{expected.r, expected.g, expected.b}));
    // A theme index of 40 is expected to give black instead of failing.
    wb.sheet_mut(0).tab_color = model::Color::theme(40);
    EXPECT_EQ(sheet_tabs_of(f.document())[0].color, (std::array<std::uint8_t, 3>{0, 0, 0}));
}

TEST(SheetTabs, TheStripsShareOfTheRow) {
    struct Case {
        std::optional<float> stored;
        float x, w, right;
        std::optional<float> ratio;
        float strip;
    };
    // Without a stored ratio the strip takes 0.6 of the width, but at least 100. With one, it
    // takes ratio × width less 32, the 6-pixel gap and 26-pixel New sheet button before the
    // handle: 0.5 × 1000 - 32 = 468. The upper limit keeps the handle 108 short of the right edge:
    // (1100 - 108 - 100) / 1000 = 0.892, and with the edge at 700 it is 0.492. With a width of 0
    // the ratio falls back to 0.6 and the strip to 0.
    const Case cases[] = {
        {std::nullopt, 100, 1000, 1100, std::nullopt, 600},
        {std::nullopt, 100, 100, 200, std::nullopt, 100},  // never under 100
        {0.5f, 100, 1000, 1100, 0.5f, 468},
        {0.01f, 100, 1000, 1100, 0.032f, 0},    // raised to 32 / W
        {0.95f, 100, 1000, 1100, 0.892f, 860},  // held to right - 108
        {0.5f, 100, 1000, 700, 0.492f, 460},    // a narrower grid area
        {0.5f, 100, 0, 100, 0.6f, 0},           // no usable width
    };
    for (const Case& c : cases) {
        const std::optional<float> r = tab_split_ratio(c.stored, c.x, c.w, c.right);
        ASSERT_EQ(r.has_value(), c.ratio.has_value());
        if (r) {
            EXPECT_NEAR(*r, *c.ratio, 1e-5) << c.x << " " << c.w << " " << c.right;
        }
        EXPECT_NEAR(sheet_strip_width(r, c.w), c.strip, 1e-3);
    }
}

TEST(SheetTabs, MoveParametersFromADrop) {
    struct Case {
        std::uint64_t index;
        std::int64_t offset;
        bool copy;
        const char* params;
    };
    // An offset of 0 gives no parameters, even for a copy. A move goes to index + offset, 2 + 2 =
    // 4; a copy to the right goes one further, to 5, because the original keeps its place, while a
    // copy to the left needs no such step: 2 - 1 = 1. Targets below 0 are held to 0, and INT64_MIN
    // checks that this works at the lowest possible offset.
    const Case cases[] = {
        {2, 0, false, nullptr},
        {2, 0, true, nullptr},
        {2, 2, false, R"({"sheet":2,"to":4})"},
        {2, 2, true, R"({"sheet":2,"to":5,"copy":true})"},
        {2, -5, false, R"({"sheet":2,"to":0})"},
        {2, -1, true, R"({"sheet":2,"to":1,"copy":true})"},
        {2, INT64_MIN, false, R"({"sheet":2,"to":0})"},
    };
    for (const Case& c : cases) {
        const auto params = sheet_move_params(c.index, c.offset, c.copy);
        if (!c.params)
            EXPECT_FALSE(params) << c.offset;
        else
            EXPECT_EQ(params, Json::parse(c.params)) << c.offset;
    }
}

TEST(SheetTabs, AShortNameGetsASeventyTwoPixelTab) {
    // 10 + 32 = 42 is raised to 72, while 100 + 32 = 132 stands as it is.
    EXPECT_FLOAT_EQ(sheet_tab_width(10), 72);
    EXPECT_FLOAT_EQ(sheet_tab_width(100), 132);
}

TEST(SheetTabs, AClickActivatesAndTheButtonsSendTheirCommands) {
    TabsFixture f;
    f.click(f.tab_centre(2));
    f.frames_apart();
    // Centres of the first two buttons, x = 28 and x = 52. Their commands carry no sheet, unlike
    // the tab's.
    f.click(ImVec2(8 + 8 + 12, 8 + 15));
    f.frames_apart();
    f.click(ImVec2(8 + 8 + 24 + 12, 8 + 15));
    EXPECT_EQ(f.take(), Json::parse(R"([["sheet.activate",{"sheet":2}],["sheet.previous",{}],
                                        ["sheet.next",{}]])"));
}

TEST(SheetTabs, TheNewSheetButtonFollowsTheStrip) {
    TabsFixture f;
    // The row runs from 96 to 1432, so it is 1336 wide and the default strip is 0.6 × 1336 =
    // 801.6. The button's centre is 6 + 13 pixels past the strip's end.
    const float row_w = 1440 - 8 - (8 + 8 + 72 + 8);
    const float strip = sheet_strip_width(std::nullopt, row_w);
    f.click(ImVec2(8 + 8 + 72 + 8 + strip + 6 + 13, 8 + 15));
    EXPECT_EQ(f.take(), Json::parse(R"([["home.insertSheet",{}]])"));
}

TEST(SheetTabs, DraggingATabMovesItAndCtrlDragCopiesIt) {
    TabsFixture f;
    const ImVec2 c = f.tab_centre(2);
    const float w = f.tab_width(2);
    // A drag of 1.6 tab widths counts as two places: the move goes to 4 and the copy to 5. Five
    // widths to the left from sheet 2 would pass the start, so the target is held to 0.
    f.drag(c, ImVec2(c.x + 1.6f * w, c.y));
    f.frames_apart();
    f.drag(c, ImVec2(c.x + 1.6f * w, c.y), Modifiers{.ctrl = true, .command = true});
    f.frames_apart();
    f.drag(c, ImVec2(c.x - 5 * w, c.y));
    EXPECT_EQ(f.take(), Json::parse(R"([["sheet.move",{"sheet":2,"to":4}],
                                        ["sheet.move",{"sheet":2,"to":5,"copy":true}],
                                        ["sheet.move",{"sheet":2,"to":0}]])"));
}

TEST(SheetTabs, ADoubleClickRenamesInPlaceAndEnterSendsTheNewName) {
    TabsFixture f;
    f.double_click(f.tab_centre(1));
    ASSERT_EQ(f.app.documents.sheet_rename, std::optional<std::uint64_t>(1));
    EXPECT_EQ(f.app.documents.sheet_rename_text, "Two");
    f.frames(3);
    // End puts the caret behind "Two", so that the typed letter is appended and gives "Twox".
    f.keys(Key::End);
    f.settle({toolkit::TextEvent{"x"}});
    f.keys(Key::Enter);
    EXPECT_FALSE(f.app.documents.sheet_rename);
    const Json sent = f.take();
    ASSERT_FALSE(sent.empty());
    // The double click may have sent commands of its own before the rename, so just the last one
    // is compared.
    EXPECT_EQ(sent.back(), Json::parse(R"(["sheet.rename",{"sheet":1,"name":"Twox"}])"));
}

TEST(SheetTabs, EscapeOrAnUnchangedNameEndsTheRenameAndSendsNothing) {
    for (const Key end : {Key::Escape, Key::Enter}) {
        TabsFixture f;
        f.double_click(f.tab_centre(1));
        f.frames(3);
        // Escape has to discard typed text, so it gets some; Enter is pressed on the untouched
        // name.
        if (end == Key::Escape) f.settle({toolkit::TextEvent{"zz"}});
        // Drops whatever the double click sent, leaving the record to the key that ends the
        // rename.
        f.take();
        f.keys(end);
        EXPECT_FALSE(f.app.documents.sheet_rename);
        EXPECT_EQ(f.take(), Json::array()) << static_cast<int>(end);
    }
}

TEST(SheetTabs, ASecondaryClickActivatesOnlyAnInactiveTab) {
    TabsFixture f;
    // Sheet 0 is the active one at the start, so its menu opens without a command. Sheet 3 further
    // down is inactive and gets activated.
    f.click(f.tab_centre(0), PointerButton::Secondary);
    EXPECT_EQ(f.take(), Json::array());
    EXPECT_NE(f.open_popup(), nullptr);
    // The first click elsewhere closes the menu.
    f.click(ImVec2(700, 500));
    EXPECT_EQ(f.open_popup(), nullptr);
    f.frames_apart();
    f.click(f.tab_centre(3), PointerButton::Secondary);
    EXPECT_EQ(f.take(), Json::parse(R"([["sheet.activate",{"sheet":3}]])"));
}

// The strip draws its tabs without padding or spacing; the menu a tab opens
// is laid out with the theme's, so its entries stand inside it.
TEST(SheetTabs, TheTabMenuKeepsTheThemesPadding) {
    TabsFixture f;
    f.click(f.tab_centre(0), PointerButton::Secondary);
    f.frames(2);
    const ImGuiWindow* menu = f.open_popup();
    ASSERT_NE(menu, nullptr);
    const ImGuiStyle& themed = f.context.current_visuals().style;
    EXPECT_EQ(menu->WindowPadding.x, themed.WindowPadding.x);
    EXPECT_EQ(menu->WindowPadding.y, themed.WindowPadding.y);
    // With a theme padding of 0 the comparisons above would also hold for the strip's own zero
    // padding, and the test would prove nothing.
    ASSERT_GT(themed.WindowPadding.y, 0);
}

TEST(SheetTabs, WithoutAnActiveWindowOnlyTheThreeButtonsAreDrawn) {
    TabsFixture f;
    f.app.engine->active_window.reset();
    f.frame();
    // This is where the first tab would be, 40 pixels into the strip. The point is written out
    // because tab_centre reads the active document.
    f.click(ImVec2(8 + 8 + 72 + 8 + 40, 8 + 15));
    EXPECT_EQ(f.take(), Json::array());
    f.frames_apart();
    f.click(ImVec2(8 + 8 + 12, 8 + 15));
    EXPECT_EQ(f.take(), Json::parse(R"([["sheet.previous",{}]])"));
}

TEST(SheetTabs, TheNavigatorActivatesThePickedSheetByItsKey) {
    TabsFixture f({"Hidden", "Third"}, {1});
    // The third of the three buttons, centred at x = 76, opens the navigator.
    f.click(ImVec2(8 + 8 + 48 + 12, 8 + 15));
    ImGuiWindow* popup = f.open_popup();
    ASSERT_NE(popup, nullptr);
    // Typing narrows the list to "Third"; its row follows the filter field.
    f.settle({toolkit::TextEvent{"thi"}});
    popup = f.open_popup();
    ASSERT_NE(popup, nullptr);
    f.frames_apart();
    popup = f.open_popup();
    ASSERT_NE(popup, nullptr);
    const ImGuiStyle& style = ImGui::GetStyle();
    // Height of the filter field plus the spacing under it, which is how far below the popup's
    // padding the first row starts.
    const float field = ImGui::GetFontSize() + style.FramePadding.y * 2 + style.ItemSpacing.y;
    f.click(ImVec2(popup->Pos.x + 40,
                   popup->Pos.y + style.WindowPadding.y + field + ImGui::GetFontSize() / 2));
    // "Third" is the second entry of the full list and the first of the narrowed one, yet the
    // sheet sent is 2, from its key.
    EXPECT_EQ(f.take(), Json::parse(R"([["sheet.activate",{"sheet":2}]])"));
}

TEST(SheetTabs, DraggingTheSplitHandleStoresTheDocumentsRatio) {
    TabsFixture f;
    const float row_x = 8 + 8 + 72 + 8, row_w = 1440 - 8 - row_x;
    const float handle = row_x + sheet_strip_width(std::nullopt, row_w) + 6 + 26;
    // The handle is held 4 pixels from its left edge, and that offset is taken off again when the
    // ratio is stored. The edge starts at 96 + 801.6 + 32 = 929.6, and 200 to the left gives
    // (729.6 - 96) / 1336, about 0.474.
    const ImVec2 from(handle + 4, 8 + 15);
    f.drag(from, ImVec2(from.x - 200, from.y));
    const auto it = f.app.documents.tab_split_ratios.find(f.document().id);
    ASSERT_NE(it, f.app.documents.tab_split_ratios.end());
    EXPECT_NEAR(it->second, (handle - 200 - row_x) / row_w, 0.01);
    // Dragged far right, the handle stops 108 px before the row's end.
    f.frames_apart();
    const float now = row_x + row_w * it->second;
    f.drag(ImVec2(now + 4, from.y), ImVec2(5000, from.y));
    EXPECT_NEAR(row_x + row_w * f.app.documents.tab_split_ratios[f.document().id], 1432 - 108, 1.0);
}

ImGuiWindow* strip_window() {
    // A child window's name also contains its parent's name and an id, hence the search for a part
    // of it. Returns null if the strip has not been drawn.
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(w->Name).find("worksheet_tabs_horizontal") != std::string_view::npos)
            return w;
    return nullptr;
}

TEST(SheetTabs, AChangeOfTheActiveSheetRevealsItsTabOnceAndTheWheelScrollsSideways) {
    std::vector<std::string> names;
    // Forty tabs of at least 72 pixels need 2880 or more, far beyond the strip's 801.6, so there
    // is something to scroll.
    for (int i = 2; i <= 40; ++i) names.push_back("Sheet" + std::to_string(i));
    TabsFixture f(names);
    ImGuiWindow* strip = strip_window();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->Scroll.x, 0);
    f.document().set_active_sheet(39);
    f.frames(3);
    const float revealed = strip->Scroll.x;
    EXPECT_GT(revealed, 0);

    // A vertical wheel over the strip scrolls it left; the tab is not
    // revealed again.
    const ImVec2 over(strip->Pos.x + 50, strip->Pos.y + 15);
    // The pointer has to be over the strip before the wheel event, since the strip takes the wheel
    // while hovered.
    f.frame({PointerMoved{over.x, over.y}});
    f.frame({toolkit::WheelEvent{0, 2, {}}});
    f.frames(3);
    EXPECT_LT(strip->Scroll.x, revealed);
    // A mostly horizontal wheel scrolls by its x.
    const float before = strip->Scroll.x;
    // Here x outweighs y, so the negative x moves the strip right; going by y would have moved it
    // left.
    f.frame({toolkit::WheelEvent{-1, 0.5f, {}}});
    f.frames(3);
    EXPECT_GT(strip->Scroll.x, before);
}

TEST(SelectSheet, AnEditIsEnteredFirstUnlessItIsPickingAReference) {
    TabsFixture f;
    // A plain value cannot take a reference, so choosing a sheet ends this edit before the sheet
    // is activated through the dispatch.
    f.app.begin_cell_edit("5", false);
    select_sheet(f.app, 2);
    EXPECT_FALSE(f.app.cell_edit);
    EXPECT_EQ(f.take(), Json::parse(R"([["sheet.activate",{"sheet":2}]])"));

    // "=1+" with the caret at its end takes a reference: the edit stays open
    // and the command runs without the dispatch.
    f.app.begin_cell_edit("=1+", false);
    select_sheet(f.app, 3);
    EXPECT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.take(), Json::array());
}

}  // namespace
}  // namespace calvix::ui::test
