// The Home tab's drop-downs opened headless: what each entry sends or
// opens, the remembered border and colours, the entries' order and labels,
// and the badges the command menus show in keytip mode.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "ribbon_fixture.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/app_ribbon.h"
#include "ui/ribbon/menus/menus.h"

namespace calvix::ui::test {
namespace {

TEST(FontMenus, EntriesSendTheirParameters) {
    // Each case gives the entry's label and the commands it must send. Where an entry opens a
    // dialog, the commands are "[]" and a third text holds the dialog's name with its parameters.
    const EntryCase underline[] = {
        {"Underline", R"([["home.underline",{"style":"single"}]])"},
        {"Double Underline", R"([["home.underline",{"style":"double"}]])"},
    };
    expect_entries("underline_menu", underline);
    const EntryCase borders[] = {
        {"Bottom Border", R"([["home.borders",{"preset":"bottom"}]])"},
        {"No Border", R"([["home.borders",{"preset":"none"}]])"},
        {"Thick Outside Borders", R"([["home.borders",{"preset":"thickOutside"}]])"},
        {"Top and Double Bottom Border", R"([["home.borders",{"preset":"topDoubleBottom"}]])"},
        {"Inside Borders", R"([["home.borders",{"preset":"inside"}]])"},
        {"More Borders…", "[]", R"([["formatCells",{"tab":"Border"}]])"},
    };
    expect_entries("borders_menu", borders);
}

TEST(FontMenus, BordersRememberEveryPresetAndTheMenuCloses) {
    // Goes through the presets the menu itself is built on, so a new preset is checked without a
    // change here. Each needs its own fixture because the choice closes the menu.
    for (const BorderPreset& preset : border_presets()) {
        MenuFixture f{"borders_menu"};
        ASSERT_NE(f.entry(preset.label), nullptr) << preset.label;
        EXPECT_FLOAT_EQ(f.entry(preset.label)->width(), 254);
        EXPECT_FLOAT_EQ(f.entry(preset.label)->height(), 26);
        ASSERT_TRUE(f.click_entry(preset.label)) << preset.label;
        // What is remembered is the preset's key, such as "bottom", and not the label shown.
        EXPECT_EQ(f.app.border_preset, preset.preset);
        EXPECT_FALSE(f.is_open()) << preset.label;
    }
    // "More Borders…" opens the dialog and leaves the remembered preset.
    MenuFixture f{"borders_menu"};
    // A known value set beforehand, so that a change made by the dialog entry would be noticed.
    f.app.border_preset = "top";
    ASSERT_TRUE(f.click_entry("More Borders…"));
    EXPECT_EQ(f.app.border_preset, "top");
}

// The palette's "none" entry and the standard colours: the first entry's
// answer is sent as "none" (fill) or "auto" (font) and not remembered.
TEST(FontMenus, ColourPalettesSendAndRememberOnlyRealColours) {
    // One click in a palette: the colour sent with the command, and the colour the app must
    // remember afterwards. The two differ for the first entry.
    struct Case {
        std::string_view popup;
        std::string_view command;
        bool none_entry;  // the first entry, else the second standard colour
        std::string_view sent;
        std::string_view remembered;
    };
    // In the rows with the first entry, the remembered colour is the one the app holds before the
    // click, as "none" and "auto" must leave it alone. In the others it is the colour just sent.
    const Case cases[] = {
        {"fill_color_menu", "home.fillColor", true, "none", "#FFFF00"},
        {"fill_color_menu", "home.fillColor", false, "#FF0000", "#FF0000"},
        {"font_color_menu", "home.fontColor", true, "auto", "#C00000"},
        {"font_color_menu", "home.fontColor", false, "#FF0000", "#FF0000"},
    };
    for (const Case& c : cases) {
        MenuFixture f{std::string(c.popup)};
        const ImGuiWindow* popup = BarFixture::open_popup();
        ASSERT_NE(popup, nullptr);
        const ImGuiStyle& style = ImGui::GetStyle();
        // The swatches are hit by position, so these sums repeat the palette's layout and must be
        // changed along with it. They start inside the window's padding.
        const float left = popup->Pos.x + style.WindowPadding.x;
        const float top = popup->Pos.y + style.WindowPadding.y;
        const float fh = ImGui::GetFrameHeight(), font = ImGui::GetFontSize();
        const float sp = style.ItemSpacing.y;
        // Below the first entry, one frame high, and a line of heading text, each followed by the
        // item spacing.
        const float theme_top = top + fh + sp + font + sp;
        // Six rows of theme colours, each 14 high with a gap of 2, take 96 pixels; then come the
        // second heading and its spacing.
        const float standard_top = theme_top + 6 * (14 + 2) + font + sp;
        // A click inside the palette but on no swatch keeps it open.
        f.click(ImVec2(left + 1, theme_top - sp / 2));
        ASSERT_TRUE(f.is_open()) << c.popup;
        // Besides leaving the palette open, such a click must send nothing.
        EXPECT_EQ(f.take(), Json::array());
        // For the standard colour, 18 passes the first swatch and 8 more reaches into the second;
        // 7 is half the swatch height. The first entry is hit at mid height, 10 from the left.
        const ImVec2 at = c.none_entry ? ImVec2(left + 10, top + fh / 2)
                                       : ImVec2(left + 18 + 8, standard_top + 7);
        f.click(at);
        EXPECT_EQ(f.take(), Json::array({Json::array({c.command, Json{{"color", c.sent}}})}))
            << c.popup << " " << c.sent;
        // Each palette has its own remembered colour, so the field to check follows from the menu
        // opened.
        const std::string& last =
            c.popup == "fill_color_menu" ? f.app.fill_color : f.app.font_color;
        EXPECT_EQ(last, c.remembered) << c.popup;
        EXPECT_FALSE(f.is_open()) << c.popup;
    }
}

// Through the Home tab: the arrow opens the menu, a preset is remembered,
// and the main half then applies it.
TEST(FontMenus, TheBordersButtonAppliesTheLastPresetChosen) {
    HomeFixture f;
    // Keeps the arrow's rectangle for the whole test, since both the arrow and the main half
    // beside it are clicked by position.
    const Response arrow = f.control("Borders");
    RibbonControls entries;
    f.draw = [&] {
        // Both records are emptied every frame, so a lookup finds what the latest frame drew and
        // no controls from before.
        f.drawn.drawn.clear();
        entries.drawn.clear();
        // Needs a name: menu entries are recorded while this object lives, and an unnamed one
        // would be gone before the tab is drawn.
        const MenuRecording recording(entries);
        on_app_ribbon(f.app,
                      [&](const RibbonContext& ribbon) { home_tab(ribbon, f.context, &f.drawn); });
    };
    f.click(arrow);
    f.frames(2);
    ASSERT_NE(entries.find("No Border"), nullptr);
    f.click(*entries.find("No Border"));
    f.frames_apart();
    // This also empties the record, so the same command expected at the end has to come from the
    // second click.
    EXPECT_EQ(f.take(), Json::parse(R"([["home.borders",{"preset":"none"}]])"));
    EXPECT_EQ(HomeFixture::open_popup(), nullptr);
    // The main half lies to the left of the arrow, so 12 pixels before the arrow's left edge falls
    // on it.
    f.click(ImVec2(arrow.min.x - 12, arrow.center().y));
    f.frames_apart();
    EXPECT_EQ(f.take(), Json::parse(R"([["home.borders",{"preset":"none"}]])"));
}

TEST(AlignmentMenus, EntriesSendTheirParameters) {
    // The turning directions are sent as words under "angle", in the same parameter that holds a
    // number for the horizontal case.
    const EntryCase orientation[] = {
        {"Angle Counterclockwise", R"([["home.orientation",{"angle":"counterclockwise"}]])"},
        {"Rotate Text Down", R"([["home.orientation",{"angle":"down"}]])"},
        // A number, not the text "0".
        {"Horizontal", R"([["home.orientation",{"angle":0}]])"},
        {"Format Cell Alignment…", "[]", R"([["formatCells",{"tab":"Alignment"}]])"},
    };
    expect_entries("orientation_menu", orientation);
    const EntryCase merge[] = {
        {"Merge & Center", R"([["home.mergeCenter",{}]])"},
        {"Merge Across", R"([["home.mergeAcross",{}]])"},
        {"Merge Cells", R"([["home.mergeCells",{}]])"},
        {"Unmerge Cells", R"([["home.unmergeCells",{}]])"},
    };
    expect_entries("merge_menu", merge);
    // These raw strings need the delimiter x because the first format code ends in a parenthesis
    // followed by a quote, which would close a plain one. The backslashes are JSON escapes: \"
    // gives a quote in the code and \\( a backslash before the parenthesis. The Korean format has
    // no decimals, unlike the other three.
    const EntryCase accounting[] = {
        {"$ English (United States)",
         R"x([["home.numberFormat",{"code":"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"}]])x"},
        {"£ English (United Kingdom)",
         R"x([["home.numberFormat",{"code":"_-[$£-809]* #,##0.00_-;-[$£-809]* #,##0.00_-;_-[$£-809]* \"-\"??_-;_-@_-"}]])x"},
        {"€ Euro",
         R"x([["home.numberFormat",{"code":"_-[$€-x-euro2] * #,##0.00_-;-[$€-x-euro2] * #,##0.00_-;_-[$€-x-euro2] * \"-\"??_-;_-@_-"}]])x"},
        {"₩ Korean",
         R"x([["home.numberFormat",{"code":"_-[$₩-412]* #,##0_-;-[$₩-412]* #,##0_-;_-[$₩-412]* \"-\"_-;_-@_-"}]])x"},
        {"More Accounting Formats…", "[]", R"([["formatCells",{"tab":"Number"}]])"},
    };
    expect_entries("accounting_format_menu", accounting);
    MenuFixture f{"accounting_format_menu"};
    // Counts the whole menu, as just five of its entries are clicked above.
    EXPECT_EQ(f.labels().size(), 12u);
}

TEST(CellsMenus, EntriesSendEmptyParametersOrOpenTheirDialogs) {
    // Inserting cells asks for more in a dialog, while rows, columns and sheets are inserted at
    // once with empty parameters.
    const EntryCase insert[] = {
        {"Insert Cells…", "[]", R"([["insertCells",{}]])"},
        {"Insert Sheet Rows", R"([["home.insertRows",{}]])"},
        {"Insert Sheet Columns", R"([["home.insertColumns",{}]])"},
        {"Insert Sheet", R"([["home.insertSheet",{}]])"},
    };
    expect_entries("cells_insert_menu", insert);
    const EntryCase del[] = {
        {"Delete Cells…", "[]", R"([["deleteCells",{}]])"},
        {"Delete Sheet Rows", R"([["home.deleteRows",{}]])"},
        {"Delete Sheet Columns", R"([["home.deleteColumns",{}]])"},
        {"Delete Sheet", R"([["home.deleteSheet",{}]])"},
    };
    expect_entries("cells_delete_menu", del);
    // The ellipsis in a label doesn't tell whether a dialog opens: "Rename Sheet" has none and
    // still opens one.
    const EntryCase format[] = {
        {"Row Height…", "[]", R"([["rowHeight",{}]])"},
        {"AutoFit Column Width", R"([["home.autofitColumnWidth",{}]])"},
        {"Hide Columns", R"([["home.hideColumns",{}]])"},
        // The engine's command, although the label ends in an ellipsis.
        {"Unhide Sheet…", R"([["sheet.unhide",{}]])"},
        {"Rename Sheet", "[]", R"([["renameSheet",{}]])"},
        {"Protect Sheet…", "[]", R"([["protectSheet",{}]])"},
        {"Lock Cell", R"([["home.lockCell",{}]])"},
        {"Format Cells…", "[]", R"([["formatCells",{}]])"},
    };
    expect_entries("cells_format_menu", format);
}

TEST(CellsMenus, AProtectedSheetOffersUnprotectInPlaceSeventeen) {
    MenuFixture f{"cells_format_menu"};
    // The index counts from zero in the list of labels. The same index is read again after
    // protecting, which shows that the entry changes in place and doesn't move. With too few
    // entries at() throws, so the test fails cleanly.
    EXPECT_EQ(f.labels().at(13), "Protect Sheet…");
    // Empty parameters mean no password, which the expectations at the end depend on.
    ASSERT_FALSE(f.run("review.protectSheet", Json::object()).contains("error"));
    // The open menu picks up the sheet's new state when it is drawn again.
    f.frame();
    EXPECT_EQ(f.labels().at(13), "Unprotect Sheet…");
    ASSERT_TRUE(f.click_entry("Unprotect Sheet…"));
    // Without a password the sheet is unprotected at once, without a dialog.
    EXPECT_EQ(f.take_dialogs(), Json::array());
    EXPECT_EQ(f.take(), Json::parse(R"([["review.unprotectSheet",{}]])"));
}

TEST(EditingMenus, EntriesSendEmptyParametersOrOpenTheirDialogs) {
    // Each entry has a command of its own with empty parameters; comments and notes share a single
    // one.
    const EntryCase clear[] = {
        {"Clear All", R"([["edit.clearAll",{}]])"},
        {"Clear Formats", R"([["edit.clearFormats",{}]])"},
        {"Clear Contents", R"([["edit.clearContents",{}]])"},
        {"Clear Comments and Notes", R"([["edit.clearComments",{}]])"},
        {"Clear Hyperlinks", R"([["edit.clearHyperlinks",{}]])"},
    };
    expect_entries("editing_clear_menu", clear);
    const EntryCase fill[] = {
        {"Down", R"([["edit.fillDown",{}]])"},
        {"Left", R"([["edit.fillLeft",{}]])"},
        {"Series…", "[]", R"([["series",{}]])"},
        {"Flash Fill", R"([["edit.flashFill",{}]])"},
    };
    expect_entries("editing_fill_menu", fill);
}

TEST(PasteSortFindMenus, EntriesSendTheirParameters) {
    // The variants share one command. Transposing and linking paste everything, "what" being
    // "all", and add a flag of their own, while values and formatting differ just in "what".
    const EntryCase paste[] = {
        {"Paste Values", R"([["edit.pasteSpecial",{"what":"values"}]])"},
        {"Paste Formatting", R"([["edit.pasteSpecial",{"what":"formats"}]])"},
        {"Transpose", R"([["edit.pasteSpecial",{"transpose":true,"what":"all"}]])"},
        {"Paste Link", R"([["edit.pasteSpecial",{"link":true,"what":"all"}]])"},
        {"Paste Special…", "[]", R"([["pasteSpecial",{}]])"},
    };
    expect_entries("paste_menu", paste);
    // "Clear" in this menu removes the filter's criteria by data.clearFilter and isn't one of the
    // edit.clear commands of the Clear menu.
    const EntryCase sort[] = {
        {"Sort A to Z", R"([["data.sortAscending",{}]])"},
        {"Custom Sort…", "[]", R"([["sort",{}]])"},
        {"Filter", R"([["data.filter",{}]])"},
        {"Clear", R"([["data.clearFilter",{}]])"},
        {"Reapply", R"([["data.reapply",{}]])"},
    };
    expect_entries("sort_filter_menu", sort);
    // Find and Replace open the same dialog and differ in the flag "replace". The named kinds,
    // such as notes, run edit.goToSpecial at once, whereas "Go To Special…" opens the dialog to
    // choose one.
    const EntryCase find[] = {
        {"Find…", "[]", R"([["find",{}]])"},
        {"Replace…", "[]", R"([["find",{"replace":true}]])"},
        {"Go To…", "[]", R"([["goTo",{}]])"},
        {"Go To Special…", "[]", R"([["goToSpecial",{}]])"},
        {"Notes", R"([["edit.goToSpecial",{"kind":"notes"}]])"},
        {"Conditional Formatting", R"([["edit.goToSpecial",{"kind":"conditionalFormats"}]])"},
        {"Data Validation", R"([["edit.goToSpecial",{"kind":"dataValidation"}]])"},
    };
    expect_entries("find_select_menu", find);
}

// The Paste entry pastes through the App: the outside clipboard's text
// reaches the engine, which a plain dispatch of "edit.paste" would not send.
TEST(PasteSortFindMenus, PasteEntryPastesTheClipboard) {
    MenuFixture f{"paste_menu"};
    // Stands in for the system clipboard, so the result doesn't depend on what the machine running
    // the test has copied.
    f.app.hooks.clipboard_get_text = [] { return std::optional<std::string>("outside"); };
    ASSERT_TRUE(f.click_entry("Paste"));
    EXPECT_EQ(f.take(), Json::parse(R"([["edit.paste",{"text":"outside"}]])"));
}

TEST(CommandMenus, AnEntryClosesItsMenuAndMissingIdsOpenAnEmptyOne) {
    MenuFixture f{"merge_menu"};
    ASSERT_TRUE(f.click_entry("Merge Cells"));
    EXPECT_FALSE(f.is_open());
    MenuFixture unknown{"no_such_menu"};
    // An unknown menu name still opens a popup, just one without entries; it is not treated as an
    // error.
    EXPECT_TRUE(unknown.is_open());
    EXPECT_TRUE(unknown.labels().empty());
}

// A drop-down of a button near the right edge moves left to stay on the
// screen; one with room hangs from its button's left edge.
TEST(CommandMenus, ADropDownStaysOnTheScreen) {
    for (const std::string_view popup : {"find_select_menu", "cell_styles_gallery"}) {
        // The second argument is the horizontal place of the button. From 1380 these menus would
        // run past the right edge, taken here as 1440.
        MenuFixture f{std::string(popup), 1380};
        const ImGuiWindow* window = BarFixture::open_popup();
        ASSERT_NE(window, nullptr);
        EXPECT_LE(window->Pos.x + window->Size.x, 1440.5f) << popup;
        // Moving left must not push the menu out over the other edge.
        EXPECT_GE(window->Pos.x, 0) << popup;
    }
    MenuFixture f{"find_select_menu", 300};
    // With room to the right the popup starts at exactly the place given.
    EXPECT_FLOAT_EQ(BarFixture::open_popup()->Pos.x, 300);
}

TEST(CommandMenus, LabelsFollowTheInterfaceLanguageWhereTheMenuTranslates) {
    MenuFixture f{"underline_menu"};
    f.app.ui_state.language = 1;  // the first language after English
    f.frame();
    const std::vector<std::string> translated = f.labels();
    // Stops the test before the indexing below if the menu drew a different number of entries.
    ASSERT_EQ(translated.size(), 2u);
    // Compares against the English label and not against a certain translation, so the wording of
    // translations may change freely.
    EXPECT_NE(translated[0], "Underline");
    MenuFixture b{"borders_menu"};
    b.app.ui_state.language = 1;
    b.frame();
    // In the same language the borders menu keeps its English labels from the first entry to the
    // last, so translation depends on the menu and not on the language alone.
    EXPECT_EQ(b.labels().front(), "Bottom Border");
    EXPECT_EQ(b.labels().back(), "More Borders…");
}

TEST(CommandMenus, BadgeIsTheFirstSequenceOneKeyLonger) {
    // The keys typed so far, a command, and the sequence its badge must show, or nothing if it has
    // no badge at this point.
    struct Case {
        std::string_view typed;
        std::string_view command;
        std::optional<std::string_view> badge;
    };
    // A sequence counts if it starts with the typed keys and has exactly one more. For
    // home.hideRows, HOU gives HOUR, but HO gives nothing as two keys are still to come. For
    // home.underline, H gives H3, while HU isn't the start of that. A command may have several
    // sequences: data.sortAscending shows HSS after HS and ASA after AS.
    const Case cases[] = {
        {"HM", "home.mergeCenter", "HMC"},
        {"HM", "home.unmergeCells", "HMU"},
        {"HFI", "edit.fillDown", "HFID"},
        {"HI", "dialog:insertCells", "HIE"},
        {"HOU", "home.hideRows", "HOUR"},
        {"HO", "home.hideRows", std::nullopt},
        {"HO", "dialog:formatCells", std::nullopt},
        {"HFD", "dialog:find", "HFDF"},
        {"HS", "data.sortAscending", "HSS"},
        {"AS", "data.sortAscending", "ASA"},
        {"MX", "formulas.calculationOptions", "MXA"},
        {"H", "home.underline", "H3"},
        {"HU", "home.underline", std::nullopt},
        {"AV", "dialog:dataValidation", std::nullopt},
        {"P", "pageLayout.orientation", "PO"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menu_keytip(c.typed, c.command), c.badge) << c.typed << " " << c.command;
}

}  // namespace
}  // namespace calvix::ui::test
