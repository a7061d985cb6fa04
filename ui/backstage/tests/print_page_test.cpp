// The Print page and its preview picture: the preview's cache keys, the
// remembered failure, the picture's size, and where the page's cells are
// drawn and clipped.
#include "ui/backstage/print_page.h"

#include <gtest/gtest.h>

#include "backstage_fixture.h"
#include "model/workbook.h"
#include "ui/backstage/print_preview.h"

namespace calvix::ui::test {
namespace {

using backstage::preview_page_layout;
using backstage::PreviewLayout;
using backstage::PreviewText;

TEST(PrintPreviewPicture, FitsTheBoxKeepingThePapersShape) {
    struct Case {
        Json page;
        ImVec2 paper;
        ImVec2 picture;
    };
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

// A workbook to lay pages out over, edited through commands, and a picture
// of a Letter page at 1 point per paper point.
struct LayoutFixture : BackstageFixture {
    model::Sheet& sheet() { return (*app.engine->active_document())->workbook_mut().sheet_mut(0); }
    const model::Workbook& wb() { return (*app.engine->active_document())->workbook(); }
    void set(const std::string& cell, const std::string& input) {
        run("cell.set", Json{{"cell", cell}, {"input", input}});
    }
    std::optional<PreviewLayout> layout(Json page) {
        if (!page.contains("sheet")) page["sheet"] = "Sheet1";
        return preview_page_layout(ImVec2(0, 0), ImVec2(612, 792), 612, page, wb());
    }
    static const PreviewText* text_at(const PreviewLayout& l, std::uint32_t row,
                                      std::uint32_t col) {
        for (const PreviewText& t : l.texts)
            if (t.row == row && t.col == col) return &t;
        return nullptr;
    }
};

TEST(PrintPreviewPicture, MarginsAreHeldBetweenZeroAndThreeInches) {
    struct Case {
        float left, top;
        float area_left, area_top;
    };
    const Case cases[] = {{0.7f, 0.75f, 0.7f * 72, 0.75f * 72},
                          {5, 5, 216, 216},
                          {-1, -1, 0, 0},
                          {std::nanf(""), std::nanf(""), 0.7f * 72, 0.75f * 72}};
    for (const Case& c : cases) {
        LayoutFixture f;
        f.set("A1", "x");
        f.sheet().print.write().margins.left = c.left;
        f.sheet().print.write().margins.top = c.top;
        const auto l = f.layout(Json{{"range", "A1"}});
        ASSERT_TRUE(l) << c.left;
        EXPECT_NEAR(l->area_min.x, c.area_left, 0.01) << c.left;
        EXPECT_NEAR(l->area_min.y, c.area_top, 0.01) << c.top;
    }
}

TEST(PrintPreviewPicture, TheFontFollowsTheScaleWithinItsBounds) {
    const std::pair<Json, float> cases[] = {
        {Json(100), 11}, {Json(400), 14}, {Json(10), 3}, {Json(0), 11}, {Json("big"), 11}};
    for (const auto& [scale, size] : cases) {
        LayoutFixture f;
        f.set("A1", "x");
        const auto l = f.layout(Json{{"range", "A1"}, {"scale", scale}});
        ASSERT_TRUE(l);
        EXPECT_FLOAT_EQ(l->font_size, size) << scale.dump();
    }
}

TEST(PrintPreviewPicture, UnusableRecordsPaintNothing) {
    LayoutFixture f;
    const Json pages[] = {Json{{"range", "A1"}, {"sheet", "Nowhere"}},
                          Json{{"range", "not a range"}}, Json{{"sheet", "Sheet1"}},
                          Json{{"range", 5}}};
    for (const Json& p : pages) EXPECT_FALSE(f.layout(p)) << p.dump();
    EXPECT_FALSE(preview_page_layout(ImVec2(0, 0), ImVec2(612, 792), 612, Json::array(), f.wb()));
    // Sheet names match without regard to ASCII case.
    EXPECT_TRUE(f.layout(Json{{"range", "A1"}, {"sheet", "sHEET1"}}));
}

TEST(PrintPreviewPicture, AtMost201RowsAreVisited) {
    LayoutFixture f;
    f.sheet().print.write().margins.top = 0;
    f.sheet().print.write().margins.bottom = 0;
    // Tiny rows so the page does not fill first.
    f.run("home.rowHeight", Json{{"rows", "1:1000"}, {"height", 1}});
    const auto l = f.layout(Json{{"range", "A1:A1000"}});
    ASSERT_TRUE(l);
    EXPECT_EQ(l->rows_drawn, 201u);
    // Normal rows fill the page first.
    LayoutFixture g;
    const auto m = g.layout(Json{{"range", "A1:A1000"}});
    ASSERT_TRUE(m);
    EXPECT_LT(m->rows_drawn, 201u);
    EXPECT_GT(m->rows_drawn, 20u);
}

TEST(PrintPreviewPicture, TextsRunOnAndNumbersStayInTheirCells) {
    LayoutFixture f;
    f.set("A1", "a long heading text");
    f.set("A2", "blocked text here");
    f.set("B2", "x");
    f.set("C3", "123456789012345");
    f.set("A4", "runs past a hidden empty column");
    f.set("A5", "stops at a hidden value");
    f.set("B5", "v");
    f.run("home.hideColumns", Json{{"cols", "B:B"}});
    const auto l = f.layout(Json{{"range", "A1:D5"}});
    ASSERT_TRUE(l);
    const float col = 64 * 0.75f;  // default width at the picture's scale
    const float left = l->area_min.x;

    const PreviewText* run = LayoutFixture::text_at(*l, 0, 0);
    ASSERT_TRUE(run);
    // Across B (hidden, empty: no width), C and D, to the area's edge or D's.
    EXPECT_NEAR(run->clip_max.x, left + 3 * col, 0.01);

    const PreviewText* blocked = LayoutFixture::text_at(*l, 1, 0);
    ASSERT_TRUE(blocked);
    // B2 holds a value although hidden: the run stops at A's right edge.
    EXPECT_NEAR(blocked->clip_max.x, left + col, 0.01);

    const PreviewText* number = LayoutFixture::text_at(*l, 2, 2);
    ASSERT_TRUE(number);
    EXPECT_TRUE(number->right_aligned);
    EXPECT_NEAR(number->clip_min.x, left + col, 0.01);
    EXPECT_NEAR(number->clip_max.x, left + 2 * col, 0.01);
    EXPECT_NEAR(number->anchor.x, left + 2 * col - 1, 0.01);

    EXPECT_FALSE(LayoutFixture::text_at(*l, 4, 1));  // hidden B5 draws nothing
}

struct PrintFixture : BackstageFixture {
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
    f.state().page_index = 3;
    f.click_on("Fit Sheet on One Page");
    EXPECT_TRUE(f.state().fit_to_page);
    EXPECT_EQ(f.state().page_index, 0u);
    EXPECT_EQ(f.state().preview_runs, 3u);
    f.state().entire_workbook = true;
    f.frames(2);
    EXPECT_EQ(f.state().preview_runs, 4u);
}

TEST(PrintPage, ADensePageStaysWithinTheToolkitsVertexIndices) {
    PrintFixture f;
    model::Sheet& sheet = (*f.app.engine->active_document())->workbook_mut().sheet_mut(0);
    for (std::uint32_t r = 0; r < 260; ++r)
        for (std::uint32_t c = 0; c < 80; ++c)
            (void)sheet.set_value(r, c, Value::text_from_string("cell text " + std::to_string(c)));
    (*f.app.engine->active_document())->edit_count++;
    f.app.open_backstage(BackstagePage::Print);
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
    f.app.print_hooks.spawn_print_job = [&](printing::PrintJobRequest request,
                                            std::vector<std::uint8_t> pdf) {
        printer = request.printer;
        sent = std::move(pdf);
        return printing::OneShotReceiver<printing::JobOutcome>(
            std::make_shared<printing::OneShotState<printing::JobOutcome>>());
    };
    f.app.print_dialog.printers.push_back({});
    f.app.print_dialog.printers.back().name = "Office";
    f.app.print_dialog.selected_printer = "Office";
    f.open(BackstagePage::Print);
    f.click_on("Print", 1);
    ASSERT_GT(sent.size(), 4u);
    EXPECT_EQ(std::string(sent.begin(), sent.begin() + 4), "%PDF");
    EXPECT_EQ(printer, "Office");
    ASSERT_TRUE(f.app.print_dialog.status);
    EXPECT_EQ(f.app.print_dialog.status->kind, printing::PrintStatus::Kind::Submitting);
    EXPECT_TRUE(f.app.backstage);
    EXPECT_FALSE(f.app.message_box);
}

TEST(PrintPage, AFailedCompositionIsRememberedAndNotRetried) {
    PrintFixture f;
    f.open(BackstagePage::Print);
    PrintPageState state;
    const Json bad{{"sheets", "bogus"}};
    EXPECT_TRUE(backstage::refresh_print_preview(f.app, state, bad));
    EXPECT_TRUE(state.preview_result.is_null());
    EXPECT_TRUE(backstage::preview_page_list(state).empty());
    EXPECT_FALSE(backstage::refresh_print_preview(f.app, state, bad));
    EXPECT_EQ(state.preview_runs, 1u);
    state.fit_to_page = true;
    EXPECT_TRUE(backstage::refresh_print_preview(f.app, state, bad));
}

TEST(PrintPage, ThePrintParametersFollowTheChoices) {
    PrintPageState s;
    EXPECT_EQ(backstage::print_parameters(s), (Json{{"sheets", "active"}}));
    s.entire_workbook = true;
    s.fit_to_page = true;
    EXPECT_EQ(backstage::print_parameters(s), (Json{{"sheets", "all"}, {"fitToPage", true}}));
}

TEST(PrintPage, TheTileWaitsForAListedPrinterWithAService) {
    PrintFixture f;
    EXPECT_TRUE(backstage::printing_possible(f.app));
    f.app.print_hooks.spawn_print_job = [](printing::PrintJobRequest, std::vector<std::uint8_t>) {
        return printing::OneShotReceiver<printing::JobOutcome>(
            std::make_shared<printing::OneShotState<printing::JobOutcome>>());
    };
    EXPECT_FALSE(backstage::printing_possible(f.app));
    f.app.print_dialog.printers.push_back({});
    f.app.print_dialog.printers.back().name = "Office";
    f.app.print_dialog.selected_printer = "Office";
    EXPECT_TRUE(backstage::printing_possible(f.app));
    f.app.print_dialog.selected_printer = "Gone";
    EXPECT_FALSE(backstage::printing_possible(f.app));
}

}  // namespace
}  // namespace calvix::ui::test
