// The table style and cell style galleries and the Table Design tab's quick
// strip drawn headless: the styles offered and their rows, what a pick
// sends from each opener, the menu closing after a pick, and the fixed
// widths.
#include "ui/ribbon/galleries/style_galleries.h"

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/app_ribbon.h"
#include "ui/ribbon/menus/menus.h"

namespace calvix::ui::test {
namespace {

// The distinct row tops of the named cells, in order.
std::vector<float> row_tops(const MenuFixture& f, std::string_view prefix, int count) {
    // A top is added when it differs from the one before it, so the size of the result is the
    // number of rows as long as the cells are numbered row by row. A missing cell records a
    // failure and ends the walk with the tops found so far; ADD_FAILURE is used because the fatal
    // ASSERT macros can't be used in a function that returns a value.
    std::vector<float> tops;
    for (int n = 1; n <= count; ++n) {
        const Response* r = f.entry(std::string(prefix) + std::to_string(n));
        if (!r) {
            ADD_FAILURE() << "no cell " << prefix << n;
            return tops;
        }
        if (tops.empty() || tops.back() != r->min.y) tops.push_back(r->min.y);
    }
    return tops;
}

// The three families add up to the total: 21 + 28 + 11 = 60. At seven to a row they take 3, 4 and
// 2 rows, the last of them with 11 - 7 = 4 cells.
TEST(TableStyleGallery, OffersSixtyStylesSevenToARow) {
    MenuFixture f{"table_style_gallery"};
    ASSERT_NE(BarFixture::open_popup(), nullptr);
    EXPECT_FLOAT_EQ(popup_area_width(), 430);
    EXPECT_EQ(f.labels().size(), 60u);
    EXPECT_EQ(row_tops(f, "TableStyleLight", 21).size(), 3u);
    EXPECT_EQ(row_tops(f, "TableStyleMedium", 28).size(), 4u);
    EXPECT_EQ(row_tops(f, "TableStyleDark", 11).size(), 2u);
    // One number past the end of a family must find no cell, which pins the family's size as well
    // as its rows.
    EXPECT_EQ(f.entry("TableStyleLight22"), nullptr);
    EXPECT_EQ(f.entry("TableStyleDark12"), nullptr);
    // The Dark family's second row holds four, left-aligned under the first.
    EXPECT_FLOAT_EQ(f.entry("TableStyleDark8")->min.x, f.entry("TableStyleDark1")->min.x);
    EXPECT_FLOAT_EQ(f.entry("TableStyleDark1")->width(), 54);
    EXPECT_FLOAT_EQ(f.entry("TableStyleDark1")->height(), 38);
}

// The part of the popup name after the colon is the command a pick sends. Without that part the
// pick sends home.formatAsTable.
TEST(TableStyleGallery, APickSendsTheOpenersCommandAndCloses) {
    struct Case {
        std::string_view popup, command;
    };
    const Case cases[] = {{"table_style_gallery", "home.formatAsTable"},
                          {"table_style_gallery:table.style", "table.style"}};
    for (const Case& c : cases) {
        // A new fixture for each case keeps the commands and the popup state of one pick out of
        // the next.
        MenuFixture f{std::string(c.popup)};
        ASSERT_TRUE(f.click_entry("TableStyleMedium2"));
        EXPECT_EQ(f.take(),
                  Json::array({Json::array({c.command, Json{{"style", "TableStyleMedium2"}}})}));
        // Closed although the command fails: the sheet has no table.
        EXPECT_FALSE(f.is_open()) << c.popup;
    }
}

TEST(CellStyleGallery, OffersFortySevenStylesSixToARow) {
    MenuFixture f{"cell_styles_gallery"};
    ASSERT_NE(BarFixture::open_popup(), nullptr);
    EXPECT_FLOAT_EQ(popup_area_width(), 520);
    const std::vector<std::string> names = f.labels();
    ASSERT_EQ(names.size(), 47u);
    EXPECT_EQ(names.front(), "Normal");
    EXPECT_EQ(names.back(), "Percent");
    // The themed section: 24 names in exactly four rows of six.
    std::vector<float> tops;
    // The name is searched at any position because some themed names put the word after a
    // percentage, as "60% - Accent3" does. Entries are visited in drawing order, so comparing with
    // the last top counts each row once: 24 / 6 = 4.
    for (const auto& [name, r] : f.entries.drawn)
        if (name.find("Accent") != std::string::npos && (tops.empty() || tops.back() != r.min.y))
            tops.push_back(r.min.y);
    EXPECT_EQ(tops.size(), 4u);
    EXPECT_FLOAT_EQ(f.entry("Heading 1")->width(), 82);
    ASSERT_TRUE(f.click_entry("60% - Accent3"));
    EXPECT_EQ(f.take(), Json::parse(R"([["home.cellStyle",{"name":"60% - Accent3"}]])"));
    EXPECT_FALSE(f.is_open());
}

// A name the engine does not know is still drawn and sent.
TEST(CellStyleGallery, AnUnknownStyleIsPreviewedAndSent) {
    BarFixture f;
    Json sent = Json::array();
    // Each dispatched command is noted as an id and parameters pair, the shape the expected JSON
    // below uses.
    f.app.dispatch_observer = [&](const std::string& id, const Json& params) {
        sent.push_back(Json::array({id, params}));
    };
    RibbonControls cells;
    // The draw callback captures this array by reference, so it has to outlive every frame drawn,
    // including those of the click.
    const std::array<std::string_view, 2> names = {"No Such Style", "Good"};
    f.draw = [&] {
        cells.drawn.clear();
        const MenuRecording recording(cells);
        on_app_ribbon(f.app, [&](const RibbonContext& ribbon) {
            cell_style_cells(names, model::Theme::default_theme(), ribbon, f.context);
        });
    };
    f.frames(2);
    // The pointer is dereferenced by the click, so a missing cell must stop the test here.
    ASSERT_NE(cells.find("No Such Style"), nullptr);
    f.click(*cells.find("No Such Style"));
    EXPECT_EQ(sent, Json::parse(R"([["home.cellStyle",{"name":"No Such Style"}]])"));
}

// Width is checked apart from content: the popup still opens at 430 or 520 points although it has
// no cells to fill it.
TEST(StyleGalleries, WithoutADocumentTheyKeepTheirWidthAndShowNothing) {
    for (const std::string_view popup : {"table_style_gallery", "cell_styles_gallery"}) {
        MenuFixture f{std::string(popup)};
        // The documents, the windows and the active window are all emptied before the menu is
        // opened again, so the gallery is drawn with no document to find.
        f.app.engine->documents.clear();
        f.app.engine->windows.clear();
        f.app.engine->active_window.reset();
        f.reopen();
        EXPECT_TRUE(f.labels().empty()) << popup;
        ASSERT_NE(BarFixture::open_popup(), nullptr);
        EXPECT_FLOAT_EQ(popup_area_width(), popup == "table_style_gallery" ? 430 : 520);
    }
}

TEST(TableStyleQuickGallery, SevenSwatchesSendTheTableAndTheStyle) {
    BarFixture f;
    Json sent = Json::array();
    f.app.dispatch_observer = [&](const std::string& id, const Json& params) {
        sent.push_back(Json::array({id, params}));
    };
    RibbonControls cells;
    f.draw = [&] {
        cells.drawn.clear();
        const MenuRecording recording(cells);
        on_app_ribbon(f.app, [&](const RibbonContext& ribbon) {
            // The last value, "Sales", is the table name that comes back as "table" in the command
            // a swatch sends.
            table_style_quick_gallery(
                {ribbon, "TableStyleLight2", 0xFF616161u, 0xFF41107Cu, "Sales"}, f.context);
        });
    };
    f.frames(2);
    // Seven swatches of 52 × 40 and the More button.
    ASSERT_EQ(cells.drawn.size(), 8u);
    EXPECT_EQ(cells.drawn.front().first, "TableStyleLight1");
    EXPECT_FLOAT_EQ(cells.drawn.front().second.width(), 52);
    // The gap is measured from the right edge of the first swatch to the left edge of the second.
    EXPECT_FLOAT_EQ(cells.drawn[1].second.min.x - cells.drawn[0].second.max.x, 3);
    f.click(*cells.find("TableStyleLight2"));
    EXPECT_EQ(sent,
              Json::parse(R"([["table.style",{"style":"TableStyleLight2","table":"Sales"}]])"));
    // The More button opens the full gallery, whose picks go to the table.
    sent = Json::array();
    f.click(*cells.find("More Table Styles"));
    // The gallery's cells land in the same recording as the strip's, so frames must be drawn after
    // the click before a gallery cell can be looked up.
    f.frames(2);
    ASSERT_NE(cells.find("TableStyleDark11"), nullptr);
    f.click(*cells.find("TableStyleDark11"));
    // Unlike a swatch of the strip, a pick in the full gallery sends the style without a "table"
    // parameter.
    EXPECT_EQ(sent, Json::parse(R"([["table.style",{"style":"TableStyleDark11"}]])"));
    // Without a document the strip is empty.
    f.app.engine->documents.clear();
    // Each frame clears the recording first, so an empty list means the last frame drew no swatch
    // and no More button.
    f.frames(2);
    EXPECT_TRUE(cells.drawn.empty());
}

// The separator is measured as a layout item: the cursor is read just before it and the item
// rectangle just after.
TEST(RibbonSeparator, TakesThirteenBySeventyTwoPointsInTheLayout) {
    BarFixture f;
    Response before, after;
    f.draw = [&] {
        ImGui::Dummy(ImVec2(1, 1));
        // Zero spacing keeps the cursor on the dummy's line, directly at its right edge, so the
        // separator is placed inside a row as it would be between two controls.
        ImGui::SameLine(0, 0);
        before.min = ImGui::GetCursorScreenPos();
        ribbon_separator(f.context);
        // These calls report the last item submitted, so nothing may be drawn between the
        // separator and them.
        after.min = ImGui::GetItemRectMin();
        after.max = ImGui::GetItemRectMax();
    };
    f.frames(2);
    EXPECT_FLOAT_EQ(after.width(), 13);
    EXPECT_FLOAT_EQ(after.height(), 72);
    // The 13 points include any margin of the separator, since its rectangle starts exactly at the
    // cursor.
    EXPECT_FLOAT_EQ(after.min.x, before.min.x);
}

}  // namespace
}  // namespace calvix::ui::test
