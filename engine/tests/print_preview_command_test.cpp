// engine/tests/print_preview_command_test.cpp — "file.printPreview" and the
// print arguments it shares with the PDF commands, and
// "pageLayout.headerFooter".
#include <filesystem>

#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

// Sends print and page layout commands through the helpers of EditTest and checks both the reply
// and the state left behind. ok() hands back the reply of a command that must succeed, and fails()
// the error text of one that must not. The paging tests first fill column A and set up the page,
// because the used cells, breaks, scale and paper decide which pages a preview lists. The header
// and footer tests compare replies with the print settings stored on the first sheet, so a refused
// call can be shown to have left them alone.
class PrintPreviewTest : public EditTest {
  protected:
    Json preview(Json params = Json::object()) {
        return ok("file.printPreview", std::move(params));
    }
    // Rows 1..n of column A filled, with a manual break above every row
    // numbered in `breaks` (1-based, as the page setup command reads them).
    void rows_with_breaks(int n, std::vector<std::uint32_t> breaks) {
        for (int r = 1; r <= n; ++r) set("A" + std::to_string(r), r);
        // With n = 9 and breaks {4, 7} the pages hold rows 1:3, 4:6 and 7:9, which the page tests
        // count on.
        ok("pageLayout.pageSetup", Json{{"rowBreaks", breaks}});
    }
};

TEST_F(PrintPreviewTest, ListsEveryPageAndChangesNothing) {
    rows_with_breaks(9, {4, 7});
    // Both snapshots come after the setup, which edits the workbook itself, so nothing but the
    // preview lies between them and the checks at the end.
    const auto version = doc().workbook_ptr();
    const std::size_t undo = doc().undo.size();
    const Json r = preview();
    EXPECT_EQ(r["pages"], 3);
    // A fatal check, since the lines below index into the list up to its third entry.
    ASSERT_EQ(r["pageList"].size(), 3u);
    const Json& first = r["pageList"][0];
    EXPECT_EQ(first["page"], 1);
    EXPECT_EQ(first["sheet"], "Sheet1");
    EXPECT_EQ(first["range"], "A1:A3");
    EXPECT_EQ(first["rows"], "1:3");
    EXPECT_EQ(first["columns"], "A:A");
    EXPECT_EQ(first["scale"], 100);
    EXPECT_EQ(first["paper"], "Letter");
    EXPECT_EQ(first["orientation"], "portrait");
    // Sizes are in points: Letter is 8.5 inches wide, and 8.5 * 72 = 612.
    EXPECT_EQ(first["width"], 612);
    EXPECT_EQ(r["pageList"][2]["rows"], "7:9");
    EXPECT_TRUE(doc().workbook_ptr().same(version)) << "the same version, by identity";
    EXPECT_EQ(doc().undo.size(), undo);
}

TEST_F(PrintPreviewTest, PageArgument) {
    rows_with_breaks(9, {4, 7});
    // Page numbers count from 1, but 0 is accepted and answers with the first page.
    EXPECT_EQ(preview({{"page", 0}})["page"]["rows"], "1:3");
    EXPECT_EQ(preview({{"page", 3}})["page"]["rows"], "7:9");
    // A fractional-type or negative number is not taken as a page: the reply is the whole list, as
    // if no page had been given. A whole number past the end is an error instead.
    EXPECT_EQ(preview({{"page", 2.0}})["pageList"].size(), 3u);
    EXPECT_EQ(preview({{"page", -1}})["pageList"].size(), 3u);
    EXPECT_EQ(fails("file.printPreview", {{"page", 7}}),
              "invalid parameters for `file.printPreview`: there are only 3 pages");
}

TEST_F(PrintPreviewTest, ArgumentsAndTheirErrors) {
    (void)doc().workbook_mut().add_sheet("Sheet2");
    set("A1", 1, 0);
    set("A1", 2, 1);
    // "workbook" means the same as "all". Each sheet has one filled cell and so one page, which
    // makes two.
    EXPECT_EQ(preview({{"sheets", "workbook"}})["pages"], 2);
    EXPECT_EQ(preview({{"sheets", "all"}})["pageList"][1]["sheet"], "Sheet2");
    // A value that is not text falls back to the active sheet, while text that is not a known
    // word, even by its case alone, is refused.
    EXPECT_EQ(preview({{"sheets", 7}})["pages"], 1);
    EXPECT_EQ(
        fails("file.printPreview", {{"sheets", "All"}}),
        "invalid parameters for `file.printPreview`: `sheets` must be active or all, not `All`");
    // The sheet prefix is read and dropped: the cells named are taken from the active sheet, as
    // the next check shows.
    EXPECT_EQ(preview({{"range", "Sheet2!B2:D9"}})["pageList"][0]["range"], "B2:D9");
    EXPECT_EQ(preview({{"range", "Sheet2!B2:D9"}})["pageList"][0]["sheet"], "Sheet1");
    // Blank text counts as no range, so the page covers the used cells, here A1 alone.
    EXPECT_EQ(preview({{"range", "   "}})["pageList"][0]["range"], "A1");
    EXPECT_EQ(fails("file.printPreview", {{"range", "nonsense"}}),
              "invalid parameters for `file.printPreview`: not a range: `nonsense`");
    EXPECT_EQ(preview({{"fitToPage", "true"}})["pageList"][0]["scale"], 100);
}

TEST_F(PrintPreviewTest, ScaleAndPaperAreSinglePrecision) {
    set("A1", 1);
    ok("pageLayout.pageSetup", Json{{"paper", "A4"}, {"orientation", "landscape"}, {"scale", 86}});
    const Json page = preview()["pageList"][0];
    EXPECT_EQ(page["scale"], 86);
    // 841.89 points has no exact binary form. The number here is the nearest single precision
    // value widened to double, so a size computed in double precision would not compare equal.
    // Landscape puts the longer side of A4 in the width.
    EXPECT_EQ(page["width"], 841.8900146484375);
    EXPECT_EQ(page["height"], 595.280029296875);
    EXPECT_EQ(page["orientation"], "landscape");
}

// The 120 rows need more than one page, and rows 1:2 are repeated on the later ones. A page's
// range must still name its own rows, without the repeated titles.
TEST_F(PrintPreviewTest, TitleRowsDoNotCountInThePagesRange) {
    for (int r = 1; r <= 120; ++r) set("A" + std::to_string(r), r);
    ok("pageLayout.pageSetup", Json{{"titleRows", "1:2"}});
    const Json list = preview()["pageList"];
    ASSERT_GE(list.size(), 2u);
    const std::string second = list[1]["rows"];
    // The colon is part of the comparison, so a page starting at row 10 or 100 is not mistaken for
    // one starting at row 1.
    EXPECT_NE(second.substr(0, 2), "1:");
    // Where the second page begins depends on paper and margins, so the expected range is built
    // from the reply: rows "49:96" would have to give "A49:A96".
    EXPECT_EQ(list[1]["range"], "A" + second.substr(0, second.find(':')) + ":A" +
                                    second.substr(second.find(':') + 1));
}

// The preview and both PDF commands say so when the page limit cuts a job,
// and an ordinary job's reply holds nothing more than its own fields.
TEST_F(PrintPreviewTest, ACutJobIsReportedByEveryPrintCommand) {
    const Json warned = Json::array({"Only the first 2,000 pages are printed."});
    struct Case {
        const char* id;
        Json params;
        // Compared as an ordered list, so the names stand in the order the reply yields them,
        // which is alphabetical with capitals first: "pageList" comes before "pages".
        std::vector<std::string> keys;  // of an ordinary job's reply
    } cases[] = {
        {"file.printPreview", Json::object(), {"pageList", "pages"}},
        {"file.printPreview", {{"page", 1}}, {"page", "pages"}},
        {"file.exportPdf", Json::object(), {"base64", "bytes", "pages"}},
        {"file.print", Json::object(), {"base64", "bytes", "pages"}},
    };
    // Three pages are far below the limit. Comparing the full key list proves that no "warnings"
    // key appears, not even an empty one.
    rows_with_breaks(9, {4, 7});
    for (const Case& c : cases) {
        const Json r = ok(c.id, c.params);
        std::vector<std::string> keys;
        for (const auto& [key, value] : r.items()) keys.push_back(key);
        EXPECT_EQ(keys, c.keys) << c.id << " " << c.params.dump();
    }
    // At 400% on paper whose margins leave an inch, every row is a page of
    // its own: 2,100 rows make 2,100 pages.
    ok("pageLayout.pageSetup",
       Json{{"printArea", "A1:A2100"}, {"scale", 400}, {"top", 20}, {"bottom", 20}});
    // The same four calls run on the oversized job. "pages" gives the count after the cut, 2,000
    // and not 2,100, and asking for a single page brings the warning too.
    for (const Case& c : cases) {
        const Json r = ok(c.id, c.params);
        EXPECT_EQ(r["pages"], 2'000) << c.id;
        EXPECT_EQ(r["warnings"], warned) << c.id << " " << c.params.dump();
    }
    const std::string path = ::testing::TempDir() + "tessary_cut_job_test.pdf";
    // With a path the PDF goes to disk and the reply names the path, but the warning must still
    // come with it.
    const Json written = ok("file.exportPdf", {{"path", path}});
    EXPECT_EQ(written["path"], path);
    EXPECT_EQ(written["warnings"], warned);
    std::filesystem::remove(path);
}

class HeaderFooterCommandTest : public EditTest {
  protected:
    Json hf(Json params) { return ok("pageLayout.headerFooter", std::move(params)); }
    // Looks the settings up afresh on each call, so a check made after a command sees what that
    // command left.
    const model::PrintSettings& print() { return *sheet(0).print; }
};

TEST_F(HeaderFooterCommandTest, SectionEdits) {
    hf({{"footer", "&CConfidential"}});
    // A section edit replaces one section and keeps the others: the center text stays and the
    // right one is added behind its &R mark. The readable codes turn into the stored ones, &[Page]
    // into &P and &[Pages] into &N.
    Json r = hf({{"part", "footer"}, {"section", "right"}, {"text", "Page &[Page] of &[Pages]"}});
    EXPECT_EQ(r["footer"], "&CConfidential&RPage &P of &N");
    // Without "part" the edit goes to the header.
    hf({{"section", "left"}, {"text", "Draft"}});
    EXPECT_EQ(print().header, "&LDraft");
    // The whole text is stored first and the section edit then works on the result. The section
    // defaults to center, so "&LA&CB" loses its B.
    hf({{"header", "&LA&CB"}, {"part", "header"}});
    EXPECT_EQ(print().header, "&LA") << "no text empties the center section";
    hf({{"header", "&LA"}, {"part", "header"}, {"section", "right"}, {"text", "B"}});
    EXPECT_EQ(print().header, "&LA&RB");
    // "centre" is accepted as a spelling of center, and page "all" addresses the main header.
    // Sections are written in the order left, center, right, so the new one lands between the two
    // that exist.
    hf({{"part", "header"}, {"section", "centre"}, {"page", "all"}, {"text", "c"}});
    EXPECT_EQ(print().header, "&LA&Cc&RB");
    // Even and first pages have texts of their own, and an edit to them leaves the main header and
    // footer as they are.
    hf({{"part", "footer"}, {"page", "even"}, {"text", "e"}});
    hf({{"part", "header"}, {"page", "first"}, {"text", "f"}});
    EXPECT_EQ(print().even_footer, "&Ce");
    EXPECT_EQ(print().first_header, "&Cf");
}

TEST_F(HeaderFooterCommandTest, WholeTextsFlagsAndTheAnswer) {
    Json r = hf({{"header", "&[Page]"}, {"differentFirst", true}, {"scaleWithDoc", "yes"}});
    EXPECT_EQ(r["header"], "&[Page]") << "whole texts are stored unconverted";
    EXPECT_EQ(r["differentFirst"], true);
    EXPECT_EQ(r["scaleWithDoc"], true);
    // The reply lists all ten settings, including those the call did not mention.
    for (const char* key :
         {"header", "footer", "differentFirst", "differentOddEven", "scaleWithDoc",
          "alignWithMargins", "firstHeader", "firstFooter", "evenHeader", "evenFooter"})
        EXPECT_TRUE(r.contains(key)) << key;
    const std::size_t undo = doc().undo.size();
    // Text alone, with no part, section or page, is not a section edit, so the reply equals the
    // earlier one.
    EXPECT_EQ(hf({{"text", "x"}}), r);
    EXPECT_EQ(hf(Json::object()), r);
    EXPECT_EQ(doc().undo.size(), undo) << "nothing changed, nothing to undo";
    // A whole text that is too long is cut to 255 without an error, unlike a section edit, which
    // fails.
    hf({{"footer", std::string(300, 'x')}});
    EXPECT_EQ(print().footer.size(), 255u);
}

TEST_F(HeaderFooterCommandTest, InvalidValuesChangeNothing) {
    const std::pair<Json, std::string> cases[] = {
        {{{"part", "Header"}}, "`part` must be header or footer, not `Header`"},
        {{{"section", "middle"}, {"text", "x"}},
         "`section` must be left, center or right, not `middle`"},
        {{{"part", "header"}, {"page", "last"}}, "`page` must be odd, even or first, not `last`"},
    };
    for (const auto& [params, message] : cases) {
        Json with_text = params;
        // Each bad call also carries a valid header. It must not be stored, so the values have to
        // be checked before anything is written.
        with_text["header"] = "changed";
        EXPECT_EQ(fails("pageLayout.headerFooter", with_text),
                  "invalid parameters for `pageLayout.headerFooter`: " + message);
        EXPECT_EQ(print().header, "");
    }
}

TEST_F(HeaderFooterCommandTest, SectionEditPastTheCapFailsWithoutCutting) {
    hf({{"header", "&L" + std::string(200, 'a')}});
    // The marks count towards the length: 2 for &L, 200 letters, 2 for &R and 60 letters make 264.
    EXPECT_EQ(
        fails("pageLayout.headerFooter",
              {{"section", "right"}, {"text", std::string(60, 'b')}, {"differentFirst", true}}),
        "the header or footer would hold 264 characters; it can hold 255");
    EXPECT_EQ(print().header, "&L" + std::string(200, 'a'));
    EXPECT_FALSE(print().different_first) << "nothing of the call applies";
    // Characters, not bytes, count.
    std::string wide;
    for (int i = 0; i < 120; ++i) wide += "é";
    hf({{"header", ""}, {"section", "left"}, {"text", wide}});
    EXPECT_EQ(print().header, "&L" + wide);
}

}  // namespace
}  // namespace calvix::engine::test
