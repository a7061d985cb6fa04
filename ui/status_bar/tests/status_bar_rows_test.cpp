// The status bar's rows: the mode word and notes on the left, the zoom and
// view controls on the right, and the print preview's page navigation.
#include "ui/status_bar/status_bar_rows.h"

#include <gtest/gtest.h>

#include "model/workbook.h"
#include "ui/app/tests/bar_fixture.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::test {
namespace {

// Checks the status bar's zoom steps, mode word and notes by direct calls, and its controls by
// drawing them and clicking computed points. StatusFixture draws the row in a child window, notes
// its right edge on each draw and records every dispatched command as an [id, params] pair. The
// click points are measured back from that edge and from the width of the zoom label, so the zoom
// drawn and the zoom measured must agree. The page navigation tests use the plain BarFixture with
// a draw function of their own.
TEST(StatusBar, ZoomStepsToTheNextMultipleOfTenWithinTenToFourHundred) {
    // A multiple of ten moves a whole step (100 gives 110 and 90), a value between goes to its
    // neighbours (137 gives 140 and 130), and the ends hold: 400 stays 400 going in, 10 stays 10
    // going out.
    const std::tuple<std::uint16_t, double, double> cases[] = {
        {100, 110, 90},  {105, 110, 100}, {137, 140, 130}, {395, 400, 390},
        {400, 400, 390}, {10, 20, 10},    {15, 20, 10}};
    for (const auto& [zoom, in, out] : cases) {
        EXPECT_EQ(zoom_in_step(zoom), in) << zoom;
        EXPECT_EQ(zoom_out_step(zoom), out) << zoom;
    }
}

struct StatusFixture : BarFixture {
    Json sent = Json::array();
    float right = 0;
    // Each colour differs from the others and from the 4s and 5s passed below, so a vertex can be
    // matched by its colour alone.
    const StatusRightColours colours{theme::Color{1, 1, 1, 255}, theme::Color{2, 2, 2, 255},
                                     theme::Color{3, 3, 3, 255}};

    StatusFixture() {
        // Both lambdas hold `this`, so the fixture must stay where it was built.
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.push_back(Json::array({id, params}));
        };
        draw = [this] {
            ImGui::BeginChild("status_bar", ImVec2(0, 26));
            // The content region's maximum is relative to the window, so the window's position is
            // added to get a screen x. It has to be read before EndChild, while the child is still
            // the current window.
            right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
            status_messages(context, app, theme::Color{4, 4, 4, 255}, theme::Color{5, 5, 5, 255},
                            colours);
            ImGui::EndChild();
        };
        // The first draw gives `right` its value; until then it is 0 and every click point would
        // be wrong.
        frame();
    }
    // Looked up anew on each call, so it follows the active document and sheet. It dereferences
    // without a check and needs an open document.
    model::Sheet& sheet() {
        engine::Document& doc = **app.engine->active_document();
        return doc.workbook_mut().sheet_mut(doc.active_sheet());
    }
    // Measures the label for the sheet's zoom at the time of the call, such as "137%", not for the
    // last frame drawn.
    float percent_width() {
        return text_size(family_font("ui", 12.5f), std::to_string(sheet().zoom) + "%").x;
    }
    // Centres, from the right: label, 4, Zoom In 18, slider 100, Zoom Out
    // 18, 10, then the view buttons 26 wide.
    ImVec2 zoom_in() { return ImVec2(right - percent_width() - 4 - 9, 8 + 13); }
    // Half of Zoom Out's 18 ends the sum: 4 + 18 + 100 + 9 = 131 left of the label.
    ImVec2 zoom_out() { return ImVec2(right - percent_width() - 4 - 18 - 100 - 9, 8 + 13); }
    // Counts from 0 at the rightmost button. Its centre lies 150 + 13 = 163 left of the label, and
    // button 2 lies another 52 further left.
    ImVec2 view_button(int from_right) {
        return ImVec2(right - percent_width() - 4 - 18 - 100 - 18 - 10 - 26 * from_right - 13,
                      8 + 13);
    }
    // Leaves an empty array behind, so a second call returns only what was sent in between.
    Json take() { return std::exchange(sent, Json::array()); }
};

TEST(StatusBar, TheZoomButtonsSendTheStepEvenAtTheLimits) {
    StatusFixture f;
    f.sheet().zoom = 137;
    f.frame();
    f.click(f.zoom_in());
    f.frames_apart();
    // Zooming out gives 130 from 137 and from 140 alike, so the result does not depend on whether
    // the first command has changed the sheet.
    f.click(f.zoom_out());
    f.sheet().zoom = 400;
    f.frames_apart();
    f.click(f.zoom_in());
    EXPECT_EQ(f.take(), Json::parse(R"([["view.zoom",{"percent":140.0}],
                                        ["view.zoom",{"percent":130.0}],
                                        ["view.zoom",{"percent":400.0}]])"));
}

TEST(StatusBar, TheViewButtonsReadNormalPageLayoutPageBreakFromTheLeft) {
    StatusFixture f;
    // The index counts from the right, so 2, 1, 0 walks the buttons from left to right.
    f.click(f.view_button(2));
    f.frames_apart();
    f.click(f.view_button(1));
    f.frames_apart();
    f.click(f.view_button(0));
    EXPECT_EQ(f.take(), Json::parse(R"([["view.normal",{}],["view.pageLayout",{}],
                                        ["view.pageBreakPreview",{}]])"));
}

TEST(StatusBar, TheCurrentViewsButtonShowsThePressedFill) {
    StatusFixture f;
    f.sheet().view = model::SheetView::PageLayout;
    f.frame();
    // The pressed colour fills only the middle button's rectangle.
    const ImU32 pressed = f.colours.pressed.packed();
    // The bounds start inverted so that the first match sets both. With no match they stay at the
    // extremes and the checks below fail.
    float min_x = 1e9f, max_x = -1e9f;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
            if (v.col == pressed) {
                min_x = std::min(min_x, v.pos.x);
                max_x = std::max(max_x, v.pos.x);
            }
    const ImVec2 middle = f.view_button(1);
    EXPECT_NEAR(min_x, middle.x - 13, 1.0);
    EXPECT_NEAR(max_x, middle.x + 13, 1.0);
}

TEST(StatusBar, TheZoomLabelOpensTheZoomDialog) {
    StatusFixture f;
    f.click(ImVec2(f.right - f.percent_width() / 2, 8 + 13));
    // Stops the test here when no box opened, since the next line dereferences it.
    ASSERT_TRUE(f.app.message_box);
    EXPECT_NE(f.app.message_box->text.find("\"zoom\""), std::string::npos);
}

TEST(StatusBar, TheModeWordFollowsTheCellEdit) {
    const std::pair<engine::InputMode, std::string_view> cases[] = {
        {engine::InputMode::Ready, "Ready"},
        {engine::InputMode::Enter, "Enter"},
        {engine::InputMode::Edit, "Edit"},
        {engine::InputMode::Point, "Point"}};
    for (const auto& [mode, word] : cases) EXPECT_EQ(status_mode_text(mode), word);
}

TEST(StatusBar, NotesFollowTheWorkbookAndTheHeldCopy) {
    StatusFixture f;
    EXPECT_TRUE(status_notes(f.app).empty());
    engine::Document& doc = **f.app.engine->active_document();
    doc.workbook_mut().calc.mode = model::CalcMode::Manual;
    // A pointer to a plain int is enough to bring up the paste hint; the note does not need a real
    // copied range.
    f.app.engine->clipboard = std::make_shared<int>(1);
    EXPECT_EQ(
        status_notes(f.app),
        (std::vector<StatusNote>{{"Calculate", false},
                                 {"Select destination and press Enter or choose Paste", false}}));
    // While a cell is edited the paste hint is hidden.
    f.app.begin_cell_edit("1", false);
    EXPECT_EQ(status_notes(f.app), (std::vector<StatusNote>{{"Calculate", false}}));
    // Without an active window there are none.
    f.app.cancel_cell_edit();
    // Manual calculation is still set, so the empty result comes from the missing window alone.
    f.app.engine->active_window.reset();
    EXPECT_TRUE(status_notes(f.app).empty());
}

TEST(PreviewPageNav, ThePageLabelPutsTheNumbersInAfterTranslation) {
    EXPECT_EQ(page_of_pages("Page {page} of {pages}", 3, 12), "Page 3 of 12");
    // The markers may stand in any order and repeat: both {page} markers become 1.
    EXPECT_EQ(page_of_pages("{pages} pages, this is {page}; {page}", 1, 2),
              "2 pages, this is 1; 1");
    EXPECT_EQ(page_of_pages("no markers", 1, 2), "no markers");
}

TEST(PreviewPageNav, TheArrowsKeepThePageInRange) {
    BarFixture f;
    std::size_t page = 0, count = 3;
    ImVec2 prev, next;
    f.draw = [&] {
        preview_page_nav(f.context, page, 0, count, count - 1);
        // Reads the item submitted last, so this relies on the Next arrow being drawn last.
        next = ImGui::GetItemRectMin();
    };
    f.frame();
    prev = ImVec2(8 + 5, 8 + 5);
    next = ImVec2(next.x + 5, next.y + 5);
    // Two clicks reach the last page, index 2, and the other two must change nothing. Going back,
    // a step below 0 would wrap the unsigned page to a huge number.
    for (int i = 0; i < 4; ++i) {
        f.frames_apart();
        f.click(next);
    }
    EXPECT_EQ(page, 2u);
    for (int i = 0; i < 4; ++i) {
        f.frames_apart();
        f.click(prev);
    }
    EXPECT_EQ(page, 0u);
    // One page: both arrows are disabled.
    count = 1;
    // The draw function holds `count` by reference, so this frame already draws a single page.
    f.frame();
    f.frames_apart();
    f.click(next);
    f.frames_apart();
    f.click(prev);
    EXPECT_EQ(page, 0u);
}

}  // namespace
}  // namespace calvix::ui::test
