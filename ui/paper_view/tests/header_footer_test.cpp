// ui/paper_view/tests/header_footer_test.cpp — the header and footer editor:
// opening on a band of a page, moving between sections and bands, inserting
// codes, changing an option, committing and cancelling.
#include <gtest/gtest.h>

#include "model/page_setup.h"
#include "model/workbook.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/paper_view/page_geometry_cache.h"
#include "ui/paper_view/page_view.h"
#include "ui/paper_view/tests/paper_fixture.h"

namespace calvix::ui::paper_view {
namespace {

// Drives the header and footer editor by calling its functions directly, and checks three things:
// the editor state, the commands dispatched and the ribbon tab. The fixture gives sheet 0 a
// different text for each kind of header, so a test can tell which one was opened. Commands pile
// up in `sent` through the dispatch observer, and take() empties it, so each check sees only what
// was sent since the one before. Sections are numbered 0 to 2 from left to right.
struct EditorFixture : test::PaperFixture {
    Json sent = Json::array();
    PaperViewState state;
    PageGeometryCache pages;

    EditorFixture() {
        // The observer holds this fixture's address, so the fixture must stay where it was built.
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.push_back(Json::array({id, params}));
        };
        print().header = "&L&P&RPage &N";
        print().first_header = "First";
        print().even_header = "Even";
        print().footer = "&CFoot";
        // Any tab other than the editor's own would do; closing the editor has to bring this one
        // back.
        app.ui_state.ribbon_tab = "Formulas";
    }
    engine::Document& document() { return **app.engine->active_document(); }
    // Writes into the document directly, without a command, so nothing lands in `sent`. It also
    // makes a new workbook version, which pages composed earlier no longer match.
    model::PrintSettings& print() { return document().workbook_mut().sheet_mut(0).print.write(); }
    void open(std::uint32_t row, std::uint32_t col, std::size_t section, bool footer) {
        open_header_footer_editor(paper(), state, pages, 0, row, col, section, footer);
    }
    Json take() { return std::exchange(sent, Json::array()); }
};

TEST(HeaderFooterEditor, OpeningShowsTheEditingFormAndAnUnchangedCommitSendsNothing) {
    EditorFixture f;
    f.open(0, 0, 1, false);
    ASSERT_TRUE(f.state.editor.has_value());
    // The stored "&L&P&RPage &N" has no centre part, so the middle section is empty, while &P and
    // &N appear in their bracketed forms.
    EXPECT_EQ(f.state.editor->sections, (HeaderFooterSections{"&[Page]", "", "Page &[Pages]"}));
    EXPECT_EQ(f.app.ui_state.ribbon_tab, kHeaderFooterTab);
    EXPECT_TRUE(f.state.editor->focus_request);
    commit_header_footer_editor(f.paper(), f.state);
    EXPECT_FALSE(f.state.editor.has_value());
    EXPECT_EQ(f.take(), Json::array());
    EXPECT_EQ(f.app.ui_state.ribbon_tab, "Formulas");
}

TEST(HeaderFooterEditor, ATypedChangeIsSentInTheStoredFormUnderTheBandsKey) {
    EditorFixture f;
    f.open(0, 0, 1, false);
    // Only the centre is edited. The sent text joins all three in order, "&L&P", "&Cx" and "&RPage
    // &N", so the untouched sections must survive the round trip.
    f.state.editor->sections[1] = "x";
    commit_header_footer_editor(f.paper(), f.state);
    EXPECT_EQ(f.take(), Json::parse(R"([["pageLayout.headerFooter",
                                        {"header":"&L&P&Cx&RPage &N","sheet":0}]])"));
    // Clearing every section sends the empty text.
    f.open(0, 0, 2, true);
    f.state.editor->sections = {"", "", ""};
    commit_header_footer_editor(f.paper(), f.state);
    EXPECT_EQ(f.take(), Json::parse(R"([["pageLayout.headerFooter",{"footer":"","sheet":0}]])"));
}

TEST(HeaderFooterEditor, EscapeDropsTheTextAndRestoresTheTab) {
    EditorFixture f;
    f.open(0, 0, 0, false);
    f.state.editor->sections[0] = "changed";
    cancel_header_footer_editor(f.paper(), f.state);
    EXPECT_FALSE(f.state.editor.has_value());
    EXPECT_EQ(f.take(), Json::array());
    EXPECT_EQ(f.app.ui_state.ribbon_tab, "Formulas");
    // Read from the document itself: the dropped text must not have reached the sheet by some way
    // other than a command.
    EXPECT_EQ(f.document().workbook().sheet(0).print->header, "&L&P&RPage &N");
}

TEST(HeaderFooterEditor, TheKindFollowsThePageNumberAndTheOptions) {
    // Two page rows printed in one page column: pages 1 and 2.
    EditorFixture f;
    f.print().different_first = true;
    f.pages.composer = [](const model::Workbook&, std::size_t, std::uint32_t,
                          std::uint32_t) -> GeometryPtr {
        auto g = std::make_shared<PageLayoutGeometry>();
        g->row_pages = {{0, 49}, {50, 99}};
        g->col_pages = {{0, 9}};
        g->page_width = 700;
        g->page_height = 1000;
        g->printed_rows = {0, 1};
        g->rows_complete = g->cols_complete = true;
        return g;
    };
    // Has the cache compose and keep the pages, since no view is drawn here to do it. The page
    // numbers come from these.
    ASSERT_NE(f.pages.for_view(f.document().workbook_ptr(), 0, 500, 500, 0, 0), nullptr);
    const auto key_after_edit = [&](std::uint32_t row) {
        f.open(row, 0, 1, false);
        f.state.editor->sections[1] += "!";
        // Copied before the commit, which destroys the editor.
        const HeaderFooterSections shown = f.state.editor->sections;
        commit_header_footer_editor(f.paper(), f.state);
        const Json sent = f.take();
        EXPECT_EQ(sent.size(), 1u);
        // Takes the first key as the band's, which works because all of the band keys come before
        // "sheet" in alphabetical order.
        return std::pair{sent.empty() ? std::string() : sent[0][1].items().begin().key(), shown[1]};
    };
    EXPECT_EQ(key_after_edit(0), (std::pair<std::string, std::string>{"firstHeader", "First!"}));
    // Page row 1 is page 2, which uses the default header while odd and even pages do not differ.
    // Its centre is empty, so only the typed "!" shows.
    EXPECT_EQ(key_after_edit(1), (std::pair<std::string, std::string>{"header", "!"}));
    f.print().different_odd_even = true;
    // Turning the option on changed the workbook, so the pages are composed again for the new
    // version before page 2 is looked up as an even page.
    ASSERT_NE(f.pages.for_view(f.document().workbook_ptr(), 0, 500, 500, 0, 0), nullptr);
    EXPECT_EQ(key_after_edit(1), (std::pair<std::string, std::string>{"evenHeader", "Even!"}));
}

TEST(HeaderFooterEditor, WithoutPagesOnlyTheTopLeftPageCanBeTheFirst) {
    EditorFixture f;
    f.print().different_first = true;
    f.open(0, 0, 1, false);
    EXPECT_EQ(f.state.editor->kind, HeaderFooterKind::First);
    f.open(0, 1, 1, false);
    EXPECT_EQ(f.state.editor->kind, HeaderFooterKind::Default);
}

TEST(HeaderFooterEditor, AnotherSectionOfTheSameBandOnlyMovesTheCaretToItsEnd) {
    EditorFixture f;
    f.open(2, 0, 0, false);
    f.state.editor->sections[0] = "typed";
    // Cleared by hand, so that the check below proves the second opening raised it again.
    f.state.editor->focus_request = false;
    f.open(2, 0, 2, false);
    ASSERT_TRUE(f.state.editor.has_value());
    EXPECT_EQ(f.state.editor->sections[0], "typed");
    EXPECT_EQ(f.state.editor->section, 2u);
    // Five characters for "Page " and eight for "&[Pages]".
    EXPECT_EQ(f.state.editor->caret, 13u);  // "Page &[Pages]"
    EXPECT_EQ(f.state.editor->caret_request, std::optional<std::size_t>(13));
    EXPECT_TRUE(f.state.editor->focus_request);
    EXPECT_EQ(f.take(), Json::array());
    // Another page commits the first.
    f.open(3, 0, 1, false);
    // The one command carries "typed", which was still pending from page row 2.
    EXPECT_EQ(f.take().size(), 1u);
    EXPECT_EQ(f.state.editor->page_row, 3u);
}

TEST(HeaderFooterEditor, CodesGoInAtTheCaretAndTheCaretFollows) {
    EditorFixture f;
    f.open(0, 0, 1, false);
    f.state.editor->sections[1] = "Päge ";
    // Five characters but six bytes in UTF-8, so this also shows that the caret counts characters:
    // a byte offset of 5 would put the code before the space. The seven characters of "&[Page]"
    // then take the caret to 12.
    f.state.editor->caret = 5;
    insert_header_footer_code(f.state, "&[Page]");
    EXPECT_EQ(f.state.editor->sections[1], "Päge &[Page]");
    EXPECT_EQ(f.state.editor->caret, 12u);
    EXPECT_EQ(f.state.editor->caret_request, std::optional<std::size_t>(12));
    // A caret past the end inserts at the end.
    f.state.editor->caret = 99;
    insert_header_footer_code(f.state, "&[Tab]");
    EXPECT_EQ(f.state.editor->sections[1], "Päge &[Page]&[Tab]");
    // The caret of 99 is first brought back to the text's end at 12, then moves on by the six
    // characters of "&[Tab]".
    EXPECT_EQ(f.state.editor->caret, 18u);
}

TEST(HeaderFooterEditor, GoToFooterCommitsAndReopensOnTheSamePageAndSection) {
    EditorFixture f;
    f.open(1, 0, 2, false);
    switch_header_footer(f.paper(), f.state, f.pages, false);  // already on the header
    EXPECT_FALSE(f.state.editor->footer);
    f.state.editor->sections[2] = "R";
    switch_header_footer(f.paper(), f.state, f.pages, true);
    // The centre is empty, so no &C is written. In "&RR" the first R belongs to the section mark
    // and the second is the typed text.
    EXPECT_EQ(f.take(), Json::parse(R"([["pageLayout.headerFooter",
                                        {"header":"&L&P&RR","sheet":0}]])"));
    ASSERT_TRUE(f.state.editor.has_value());
    EXPECT_TRUE(f.state.editor->footer);
    EXPECT_EQ(f.state.editor->page_row, 1u);
    EXPECT_EQ(f.state.editor->section, 2u);
    EXPECT_EQ(f.app.ui_state.ribbon_tab, kHeaderFooterTab);
}

TEST(HeaderFooterEditor, AnOptionCommitsSendsTheOptionAndReopensReadingTheSheetAfter) {
    EditorFixture f;
    f.open(0, 0, 1, false);
    // The text is unchanged, so the commit sends nothing and the option's command is the only one
    // expected.
    set_header_footer_option(f.paper(), f.state, f.pages, "differentFirst", true);
    EXPECT_EQ(f.take(), Json::parse(R"([["pageLayout.headerFooter",
                                        {"differentFirst":true,"sheet":0}]])"));
    ASSERT_TRUE(f.state.editor.has_value());
    // Reopened on the same place; the tab to go back to is still the first.
    commit_header_footer_editor(f.paper(), f.state);
    EXPECT_EQ(f.app.ui_state.ribbon_tab, "Formulas");
}

TEST(HeaderFooterEditor, TheEditorsTextFollowsTheZoomButNotAShrinkingPrintScale) {
    struct Case {
        float zoom_percent, print_scale;
        bool scale_with_doc;
        float size;
    };
    // At 100 % and print scale 0.4 the view's zoom is only 0.32, yet the size stays that of 0.8.
    // At scale 2 the text doubles if it scales with the document. The last two cases reach the
    // limits: about 1.07 is raised to 4, and about 170.7 is cut to 120.
    const Case cases[] = {
        {100, 1, true, 0.8f * 13.333333f},
        {200, 1, true, 1.6f * 13.333333f},
        {100, 0.4f, true, 0.8f * 13.333333f},
        {100, 0.4f, false, 0.8f * 13.333333f},
        {100, 2, true, 1.6f * 13.333333f},
        {100, 2, false, 0.8f * 13.333333f},
        {10, 0.1f, true, 4},
        {400, 4, true, 120},
    };
    for (const Case& c : cases) {
        PageView view;
        view.zoom = 0.8f * c.zoom_percent / 100 * c.print_scale;
        engine::PageLayoutGeometry g;
        g.print_scale = c.print_scale;
        // This factor cancels the print scale already held in the zoom when the text does not
        // scale with the document: at scale 2 it is 0.5, and 1.6 × 0.5 gives 0.8 again.
        g.hf_font_scale = (c.scale_with_doc ? c.print_scale : 1.0f) / c.print_scale;
        EXPECT_NEAR(header_footer_editor_font_size(view, g), c.size, 1e-3)
            << c.zoom_percent << " % at " << c.print_scale << (c.scale_with_doc ? " with" : "");
    }
}

}  // namespace
}  // namespace calvix::ui::paper_view
