// The Print page and its preview picture: the preview's cache keys, the
// remembered failure, the picture's size, and the printed page it is
// drawn from, kept until the page shown or the composition changes.
#include "ui/backstage/print_page.h"

#include <gtest/gtest.h>

#include "backstage_fixture.h"
#include "model/workbook.h"
#include "ui/app_state/backstage_state.h"
#include "ui/backstage/print_preview.h"

namespace calvix::ui::test {
namespace {

// Tests the preview at three levels: the pure size and parameter functions, refresh_print_preview
// called on a state of its own, and the whole Print page driven through frames. The page composes
// the job into a list of pages when its keys change, and then keeps a picture of the page at
// page_index until that index or the composition changes. The preview_runs counter shows how often
// composing took place. The Print tile hands the finished PDF to the spawn_print_job hook, which
// the tests replace so that nothing is printed.
TEST(PrintPreviewPicture, FitsTheBoxKeepingThePapersShape) {
    struct Case {
        Json page;
        ImVec2 paper;
        ImVec2 picture;
    };
    // The pictures fit a box of 440 by 520. Upright paper is bound by the height: 520 / 792 is
    // about 0.657, which gives a width of about 401.8. Paper on its side is bound by the width:
    // 440 / 792 is about 0.556, which gives a height of 340. A zero, tiny, non-numeric or absent
    // size falls back to 612 by 792.
    const Case cases[] = {
        {Json{{"width", 612}, {"height", 792}}, {612, 792}, {612 * 520.f / 792, 520}},
        {Json{{"width", 792}, {"height", 612}}, {792, 612}, {440, 340}},
        {Json{{"width", 0}, {"height", 792}}, {612, 792}, {612 * 520.f / 792, 520}},
        {Json{{"width", 1}, {"height", 1}}, {612, 792}, {612 * 520.f / 792, 520}},
        {Json{{"width", "wide"}}, {612, 792}, {612 * 520.f / 792, 520}},
        {Json(nullptr), {612, 792}, {612 * 520.f / 792, 520}},
    };
    for (const Case& c : cases) {
        const ImVec2 paper = backstage::preview_paper_size(c.page);
        EXPECT_FLOAT_EQ(paper.x, c.paper.x) << c.page.dump();
        EXPECT_FLOAT_EQ(paper.y, c.paper.y) << c.page.dump();
        const ImVec2 picture = backstage::preview_picture_size(paper);
        EXPECT_NEAR(picture.x, c.picture.x, 0.01) << c.page.dump();
        EXPECT_NEAR(picture.y, c.picture.y, 0.01) << c.page.dump();
    }
}

struct PrintFixture : BackstageFixture {
    // Reads through app.backstage, so the view must be open before this is called.
    PrintPageState& state() { return app.backstage->print_page_state; }
};

TEST(PrintPage, ThePreviewIsComposedOncePerChangeOfItsKeys) {
    PrintFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "Revenue"}});
    f.open(BackstagePage::Print);
    f.frames(3);
    EXPECT_EQ(f.state().preview_runs, 1u);
    EXPECT_EQ(backstage::preview_page_list(f.state()).size(), 1u);
    f.run("cell.set", Json{{"cell", "A2"}, {"input", "2"}});
    f.frames(2);
    EXPECT_EQ(f.state().preview_runs, 2u);
    // Set by hand to a page other than the first, so the check after the click can tell that
    // changing an option returns to page 0.
    f.state().page_index = 3;
    f.click_on("Fit Sheet on One Page");
    EXPECT_TRUE(f.state().fit_to_page);
    EXPECT_EQ(f.state().page_index, 0u);
    EXPECT_EQ(f.state().preview_runs, 3u);
    // Written straight into the state without a click: the next frames must notice the changed key
    // by themselves.
    f.state().entire_workbook = true;
    f.frames(2);
    EXPECT_EQ(f.state().preview_runs, 4u);
}

// The picture is the job's own page, drawn once for each page shown and
// each composition, not every frame.
TEST(PrintPage, ThePictureIsTheJobsPageKeptUntilItsKeyChanges) {
    PrintFixture f;
    // A hundred rows spill over onto a second page, and the footer prints each page's number, so
    // the texts of a picture tell which page it holds.
    for (int r = 1; r <= 100; ++r)
        f.run("cell.set",
              Json{{"cell", "A" + std::to_string(r)}, {"input", "row " + std::to_string(r)}});
    f.run("pageLayout.headerFooter", Json{{"footer", "&CPage &P"}});
    f.open(BackstagePage::Print);
    f.frames(2);
    ASSERT_GE(backstage::preview_page_list(f.state()).size(), 2u);
    // Gathers the text operations recorded for the kept page; the list is empty while there is no
    // picture.
    const auto texts = [&] {
        std::vector<std::string> out;
        if (f.state().preview_picture && f.state().preview_picture->page)
            for (const pdf::PageOp& op : f.state().preview_picture->page->ops)
                if (const auto* t = std::get_if<pdf::OpText>(&op)) out.push_back(t->text);
        return out;
    };
    const auto has = [](const std::vector<std::string>& v, const std::string& s) {
        // Compares whole strings, so "row 1" is not found in "row 10" on a later page.
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    // The raw pointers serve as identities and are compared, never read through, because the
    // picture they name may since have been replaced.
    const backstage::PreviewPicture* first = f.state().preview_picture.get();
    ASSERT_TRUE(first);
    EXPECT_TRUE(has(texts(), "row 1"));
    EXPECT_TRUE(has(texts(), "Page 1"));
    f.frames(3);
    EXPECT_EQ(f.state().preview_picture.get(), first) << "kept while nothing changes";
    f.state().page_index = 1;
    f.frames(2);
    EXPECT_NE(f.state().preview_picture.get(), first);
    EXPECT_TRUE(has(texts(), "Page 2"));
    EXPECT_FALSE(has(texts(), "row 1"));
    const backstage::PreviewPicture* second = f.state().preview_picture.get();
    f.run("cell.set", Json{{"cell", "A60"}, {"input", "changed"}});
    f.frames(2);
    EXPECT_NE(f.state().preview_picture.get(), second) << "drawn again after an edit";
}

TEST(PrintPage, ADensePageStaysWithinTheToolkitsVertexIndices) {
    PrintFixture f;
    // Writing through the model skips the commands, so edit_count is raised by hand after the loop
    // to mark the document as changed. The 260 rows of 80 cells make 20,800 texts; with four
    // vertices for each visible glyph, that is far more than 65,536 if all are drawn.
    model::Sheet& sheet = (*f.app.engine->active_document())->workbook_mut().sheet_mut(0);
    for (std::uint32_t r = 0; r < 260; ++r)
        for (std::uint32_t c = 0; c < 80; ++c)
            (void)sheet.set_value(r, c, Value::text_from_string("cell text " + std::to_string(c)));
    (*f.app.engine->active_document())->edit_count++;
    f.app.open_backstage(BackstagePage::Print);
    // Fitting to one page puts the whole block into a single picture, which is the dense case
    // wanted here.
    f.app.backstage->print_page_state.fit_to_page = true;
    f.frames(2);
    ASSERT_FALSE(backstage::preview_page_list(f.state()).empty());
    ASSERT_TRUE(f.last_draw);
    for (int i = 0; i < f.last_draw->CmdListsCount; ++i)
        EXPECT_LT(f.last_draw->CmdLists[i]->VtxBuffer.Size, 1 << 16) << i;
}

TEST(PrintPage, TheTileHandsThePdfToThePrintServiceAndTheViewStays) {
    PrintFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "Revenue"}});
    std::vector<std::uint8_t> sent;
    std::string printer;
    // Keeps the printer name and the PDF bytes, then returns a receiver whose state nothing
    // completes, so the status stays at Submitting for the check below.
    f.app.panes.print_hooks.spawn_print_job = [&](printing::PrintJobRequest request,
                                                  std::vector<std::uint8_t> pdf) {
        printer = request.printer;
        sent = std::move(pdf);
        return printing::OneShotReceiver<printing::JobOutcome>(
            std::make_shared<printing::OneShotState<printing::JobOutcome>>());
    };
    f.app.panes.print_dialog.printers.push_back({});
    f.app.panes.print_dialog.printers.back().name = "Office";
    // The selection is a name and has to match a listed printer, or the tile would not act.
    f.app.panes.print_dialog.selected_printer = "Office";
    f.open(BackstagePage::Print);
    f.click_on("Print", 1);
    ASSERT_GT(sent.size(), 4u);
    EXPECT_EQ(std::string(sent.begin(), sent.begin() + 4), "%PDF");
    EXPECT_EQ(printer, "Office");
    ASSERT_TRUE(f.app.panes.print_dialog.status);
    EXPECT_EQ(f.app.panes.print_dialog.status->kind, printing::PrintStatus::Kind::Submitting);
    EXPECT_TRUE(f.app.backstage);
    EXPECT_FALSE(f.app.message_box);
}

TEST(PrintPage, ThePreviewSaysWhenThePageLimitCutsTheJob) {
    const std::string note = "text:Only the first 2,000 pages are printed.";
    PrintFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "Revenue"}});
    f.open(BackstagePage::Print);
    EXPECT_FALSE(f.widget_centre(note));
    // One row a page at 400% between margins that leave an inch.
    f.run("pageLayout.pageSetup",
          Json{{"printArea", "A1:A2100"}, {"scale", 400}, {"top", 20}, {"bottom", 20}});
    f.frames(2);
    // The print area has 2,100 rows at one row a page, so the list stops 100 pages short of the
    // full job and the note must appear.
    EXPECT_EQ(backstage::preview_page_list(f.state()).size(), 2'000u);
    EXPECT_TRUE(f.widget_centre(note));
}

TEST(PrintPage, AFailedCompositionIsRememberedAndNotRetried) {
    PrintFixture f;
    f.open(BackstagePage::Print);
    // A state apart from the open page's own, so its run counter starts at zero and the frames do
    // not touch it.
    PrintPageState state;
    const Json bad{{"sheets", "bogus"}};
    // The return value tells that a composition was attempted, not that it succeeded.
    EXPECT_TRUE(backstage::refresh_print_preview(f.view(), state, bad));
    ASSERT_TRUE(state.preview_result);
    // A set optional holding JSON null means tried and failed; an empty optional would mean not
    // tried yet.
    EXPECT_TRUE(state.preview_result->is_null());
    EXPECT_TRUE(backstage::preview_page_list(state).empty());
    EXPECT_FALSE(backstage::refresh_print_preview(f.view(), state, bad));
    EXPECT_EQ(state.preview_runs, 1u);
    // The choices in the state are part of the key too, so changing one allows a new attempt
    // although the parameters passed are the same.
    state.fit_to_page = true;
    EXPECT_TRUE(backstage::refresh_print_preview(f.view(), state, bad));
}

TEST(PrintPage, ThePrintParametersFollowTheChoices) {
    PrintPageState s;
    // With fit_to_page off the key is left out, not sent as false.
    EXPECT_EQ(backstage::print_parameters(s), (Json{{"sheets", "active"}}));
    s.entire_workbook = true;
    s.fit_to_page = true;
    EXPECT_EQ(backstage::print_parameters(s), (Json{{"sheets", "all"}, {"fitToPage", true}}));
}

TEST(PrintPage, TheTileWaitsForAListedPrinterWithAService) {
    PrintFixture f;
    // No print service has been installed by this test yet, and printing counts as possible
    // without a printer. Once the hook is set, a selected printer that is in the list is required.
    EXPECT_TRUE(backstage::printing_possible(f.view()));
    f.app.panes.print_hooks.spawn_print_job = [](printing::PrintJobRequest,
                                                 std::vector<std::uint8_t>) {
        return printing::OneShotReceiver<printing::JobOutcome>(
            std::make_shared<printing::OneShotState<printing::JobOutcome>>());
    };
    EXPECT_FALSE(backstage::printing_possible(f.view()));
    f.app.panes.print_dialog.printers.push_back({});
    f.app.panes.print_dialog.printers.back().name = "Office";
    f.app.panes.print_dialog.selected_printer = "Office";
    EXPECT_TRUE(backstage::printing_possible(f.view()));
    // The old entry is still listed, but a selection that matches no listed name blocks printing.
    f.app.panes.print_dialog.selected_printer = "Gone";
    EXPECT_FALSE(backstage::printing_possible(f.view()));
}

}  // namespace
}  // namespace calvix::ui::test
