// ostrel-libs/print/pdf/tests/rewrite_test.cpp — the update writer's syntax,
// both cross-reference forms, placements applied, copies laid in, and a
// document from the program's own writer read back after each rewrite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "ostrel-libs/print/pdf/incremental_update.h"
#include "ostrel-libs/print/pdf/rewrite_print_pdf.h"
#include "ostrel-libs/print/pdf/tests/pdf_fixture.h"
#include "pdf/pdf_document.h"

namespace ostrel::print {
namespace {

using testing::one_page_pdf;
using testing::PdfFixture;
using testing::read_kept;

// Folds the three outcomes into one string: the document, an "error: " text, or "separate" when
// the copies can't be laid into one file. A document starts with its own header, so the three
// can't be confused in these tests.
std::string bytes_of(const RewriteResult& r) {
    if (const auto* ok = std::get_if<RewrittenPdf>(&r)) return ok->bytes;
    if (const auto* e = std::get_if<RewriteError>(&r)) return "error: " + e->message;
    return "separate";
}

TEST(IncrementalUpdate, NamesNumbersAndBeginning) {
    std::string out;
    // The writers append and put no space in front of a name, since its slash already ends the
    // token before it. A space and bytes outside ASCII are written as # and two hex digits.
    write_pdf_name(out, "A B");
    write_pdf_name(out, "Type");
    write_pdf_name(out, "\xE9");
    EXPECT_EQ(out, "/A#20B/Type/#E9");
    // Numbers keep at most four decimals without trailing zeros, so 595.27559 becomes 595.2756. A
    // tiny negative value becomes 0 without a minus sign, large ones are written without an
    // exponent, which PDF does not know, and NaN becomes 0.
    const std::pair<double, const char*> reals[] = {{612.0, "612"},
                                                    {0.5, "0.5"},
                                                    {595.27559, "595.2756"},
                                                    {-0.00001, "0"},
                                                    {1e20, "100000000000000000000"},
                                                    {std::nan(""), "0"}};
    for (const auto& [x, text] : reals) EXPECT_EQ(pdf_real_text(x), text);
    PdfDictionary node;
    dict_append(node, "Type", PdfObject::name("Pages"));
    dict_append(node, "Kids",
                PdfObject::make_array(
                    {PdfObject::make_reference({12, 0}), PdfObject::make_reference({13, 0})}));
    dict_append(node, "Count", PdfObject::number("2"));
    dict_append(node, "E", PdfObject::make_array({}));
    dict_append(node, "D", PdfObject::make_dictionary({}));
    // The names from above are still in the string and have to go before the exact comparison.
    out.clear();
    write_pdf_dictionary(out, node);
    EXPECT_EQ(out, "<</Type /Pages/Kids [12 0 R 13 0 R]/Count 2/E []/D <<>>>>");
    IncrementalUpdate u;
    // Each call starts the output afresh from the given bytes and makes sure that it ends in a
    // line feed, so that the first new object starts on its own line. One that is already there is
    // not doubled.
    begin_update(u, "%%EOF");
    EXPECT_EQ(u.output, "%%EOF\n");
    begin_update(u, "x\n");
    EXPECT_EQ(u.output, "x\n");
    begin_update(u, "");
    EXPECT_EQ(u.output, "\n");
}

TEST(IncrementalUpdate, TheClassicTableIsSortedWithOneEntryASubsection) {
    IncrementalUpdate u;
    begin_update(u, "%PDF\n");
    // The objects are written as 7, 3, 5, while the table must list them by rising number.
    for (std::uint32_t n : {7u, 3u, 5u}) write_stream_object(u, n, "x");
    PdfDictionary trailer;
    dict_append(trailer, "Size", PdfObject::number("9"));
    dict_append(trailer, "Root", PdfObject::make_reference({1, 0}));
    const auto bytes = finish_update(u, trailer, 1234, false, 9);
    ASSERT_TRUE(bytes);
    const std::size_t x = bytes->find("xref\n");
    // Position 5 is directly behind "xref\n", so the subsection of object 3 comes first.
    EXPECT_EQ(bytes->substr(x, 5 + 3 * 25).find("3 1\n"), 5u);
    // The trailer was given Size before Root, but Size comes out last: the writer sets Prev and
    // Size itself, behind the entries it takes over, and Size appears once.
    EXPECT_NE(bytes->find("trailer\n<</Root 1 0 R/Prev 1234/Size 9>>"), std::string::npos);
    EXPECT_LT(bytes->find("5 1\n"), bytes->find("7 1\n"));
}

TEST(IncrementalUpdate, TheStreamFormSizesItsOffsetField) {
    // The line feed that begin_update adds brings the text to exactly pad bytes, which is where
    // the cross-reference stream starts. Offset 200 fits into one byte; 70'000 is above 65'535 and
    // needs three.
    for (const auto& [pad, width] : {std::pair<std::size_t, int>{200, 1}, {70'000, 3}}) {
        IncrementalUpdate u;
        begin_update(u, std::string(pad - 1, 'x'));
        PdfDictionary trailer;
        dict_append(trailer, "Root", PdfObject::make_reference({1, 0}));
        const auto bytes = finish_update(u, trailer, 10, true, 20);
        ASSERT_TRUE(bytes);
        EXPECT_NE(bytes->find("/W [1 " + std::to_string(width) + " 2]"), std::string::npos) << pad;
        // The stream is an object too: it takes the next free number, 20, and Size grows to 21 to
        // cover it.
        EXPECT_NE(bytes->find("20 0 obj\n<</Root 1 0 R/Prev 10/Type /XRef/Size 21"),
                  std::string::npos);
    }
    IncrementalUpdate u;
    begin_update(u, "x");
    // With the highest 32-bit number as the next free one, the Size of one more could not be held,
    // so the update fails instead of wrapping round to 0.
    EXPECT_EQ(finish_update(u, {}, 0, true, 0xFFFF'FFFFu).error(),
              "the print-ready PDF can't be fitted to the paper: too many objects");
}

TEST(RewritePrintPdf, NothingToDoGivesTheInputBack) {
    std::string bytes = one_page_pdf();
    bytes.pop_back();  // no final line feed
    const auto pdf = read_print_pdf(bytes);
    ASSERT_TRUE(pdf);
    // No placement and a single copy leave nothing to write. The missing line feed at the end
    // proves that not even an empty update was begun.
    EXPECT_EQ(bytes_of(rewrite_print_pdf(*pdf, {}, 1, Sides::OneSided)), bytes);
}

TEST(RewritePrintPdf, RotateOnlyRewritesThePageUnderItsOwnNumber) {
    const std::string bytes = one_page_pdf(" /Rotate 90 /Extra 1");
    const auto pdf = read_print_pdf(bytes);
    ASSERT_TRUE(pdf);
    PagePlacement p;
    p.rotation = 0;
    const std::string out = bytes_of(rewrite_print_pdf(*pdf, std::vector{p}, 1, Sides::OneSided));
    // The original bytes stay untouched in front, and all changes follow behind them.
    ASSERT_TRUE(out.starts_with(bytes));
    const std::string update = out.substr(bytes.size());
    // The old Rotate 90 has vanished from its place before Extra and the new value stands at the
    // end. Entries the rewrite does not know, such as Extra, are carried over.
    EXPECT_NE(update.find("3 0 obj\n<</Type /Page/Parent 2 0 R/MediaBox [0 0 612 792]/Contents 4 0 "
                          "R/Extra 1/Rotate 0>>"),
              std::string::npos)
        << update;
    const auto again = read_print_pdf(out);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->pages[0].rotation, 0u);
}

TEST(RewritePrintPdf, FitWrapsTheContentAndSetsThePaperBoxes) {
    const std::string bytes = one_page_pdf();
    const auto pdf = read_print_pdf(bytes);
    ASSERT_TRUE(pdf);
    // The page is 612 points wide and the paper about 595, so it has to shrink.
    const auto placements = check_paper_sizes(pdf->pages, 595.27559, 841.88976, true, 0);
    ASSERT_TRUE(placements && placements->size() == 1u);
    const std::string out = bytes_of(rewrite_print_pdf(*pdf, *placements, 1, Sides::OneSided));
    // The page's own stream 4 is not altered. It is put between two new streams, 5 and 6, numbered
    // from the next free number, so what they set up and take back encloses the old content.
    EXPECT_NE(out.find("/MediaBox [0 0 595.2756 841.8898]/CropBox [0 0 595.2756 841.8898]/Contents "
                       "[5 0 R 4 0 R 6 0 R]"),
              std::string::npos)
        << out.substr(bytes.size());
    // These operators make a rectangle the clip without painting it, so content beyond the old
    // page edge can't show up on the paper.
    EXPECT_NE(out.find(" re W n\n"), std::string::npos);
    const auto again = read_print_pdf(out);
    ASSERT_TRUE(again) << again.error();
    // The boxes read back are the rounded texts with four decimals, not the sizes that were passed
    // in.
    EXPECT_EQ(again->pages[0].media_box, (PdfBox{0, 0, 595.2756, 841.8898}));
}

TEST(RewritePrintPdf, FitRefusals) {
    PagePlacement fit;
    fit.kind = PagePlacement::Kind::Fit;
    const auto annotated = read_kept(one_page_pdf(" /Annots [<</Subtype /Text /F 4>>]"));
    // Annotations are drawn apart from the content streams, so wrapping the content would shrink
    // the page and leave them at their old place and size. Even one that prints as shown is
    // therefore refused.
    EXPECT_EQ(bytes_of(rewrite_print_pdf(*annotated, std::vector{fit}, 1, Sides::OneSided)),
              "error: the print-ready PDF can't be fitted to the paper: flatten page annotations "
              "before using "
              "shrink-to-fit");
    // Null, an empty list and a link without an appearance put nothing on paper, so there is
    // nothing that could be left behind.
    for (const char* fine : {" /Annots null", " /Annots []", " /Annots [<</Subtype /Link>>]"}) {
        const auto pdf = read_kept(one_page_pdf(fine));
        EXPECT_FALSE(bytes_of(rewrite_print_pdf(*pdf, std::vector{fit}, 1, Sides::OneSided))
                         .starts_with("error"))
            << fine;
    }
    PagePlacement beyond;
    // Indexes count from 0, so 1 is just past the end of a one-page document.
    beyond.page_index = 1;
    const auto pdf = read_kept(one_page_pdf());
    EXPECT_EQ(bytes_of(rewrite_print_pdf(*pdf, std::vector{beyond}, 1, Sides::OneSided)),
              "error: the print-ready PDF can't be fitted to the paper: no such sheet");
    PrintPdf full = *pdf;
    // Fitting needs new numbers for its wrapping streams and none are left. The turn below
    // succeeds with the same document because it rewrites the page under the number it already
    // has.
    full.next_object_number = 0xFFFF'FFFFu;
    EXPECT_EQ(bytes_of(rewrite_print_pdf(full, std::vector{fit}, 1, Sides::OneSided)),
              "error: the print-ready PDF can't be fitted to the paper: too many objects");
    PagePlacement turn;
    EXPECT_FALSE(bytes_of(rewrite_print_pdf(full, std::vector{turn}, 1, Sides::OneSided))
                     .starts_with("error"));
}

std::string pages_pdf(int count, const std::string& page_extra = "") {
    PdfFixture f;
    f.object(
        1, "<</Type /Catalog /Pages 2 0 R /PageLabels <<>> /Lang (en) /OpenAction [3 0 R /Fit]>>");
    std::string kids;
    for (int i = 0; i < count; ++i) kids += std::to_string(10 + i) + " 0 R ";
    // Resources and MediaBox stand only on the parent, so a page that is moved under another tree
    // has to take them along.
    f.object(2, "<</Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) +
                    " /Resources <</ProcSet [/PDF]>> /MediaBox [0 0 612 792]>>");
    // Pages are numbered from 10, clear of the catalog, the tree and the content stream 3, which
    // all of them share.
    for (int i = 0; i < count; ++i)
        f.object(10 + i, "<</Type /Page /Parent 2 0 R /Contents 3 0 R" + page_extra + ">>");
    f.stream(3, "", "0 0 m 5 5 l S");
    f.classic(" /Size " + std::to_string(10 + count) + " /Root 1 0 R");
    return f.bytes;
}

TEST(LayCopies, CopiesAndBlankPagesInOneDocument) {
    struct Case {
        int pages;
        std::uint32_t copies;
        Sides sides;
        std::size_t count;
    };
    // Two-sided copies must each start on a fresh sheet, so an odd page count gets a blank page
    // behind every copy but the last: 3 pages in 3 copies make 4 + 4 + 3 = 11. Four pages fill
    // their sheets, so 2 copies make 8.
    const Case cases[] = {
        {2, 3, Sides::OneSided, 6}, {3, 3, Sides::TwoSided, 11}, {4, 2, Sides::TwoSided, 8}};
    for (const Case& c : cases) {
        const auto pdf = read_kept(pages_pdf(c.pages));
        ASSERT_TRUE(pdf);
        const std::string out = bytes_of(rewrite_print_pdf(*pdf, {}, c.copies, c.sides));
        const auto again = read_print_pdf(out);
        ASSERT_TRUE(again) << again.error();
        EXPECT_EQ(again->pages.size(), c.count);
        // One shared Resources object serves every page and copy.
        EXPECT_EQ(again->pages[0].dictionary.entries.size(),
                  again->pages[1].dictionary.entries.size());
        const PdfObject* res0 = dict_get(again->pages[0].dictionary, "Resources");
        const PdfObject* res1 = dict_get(again->pages.back().dictionary, "Resources");
        ASSERT_TRUE(res0 && res1);
        EXPECT_EQ(*res0, *res1);
        // Page labels and the opening action are tied to the original run of pages and are
        // dropped. The language still holds and stays.
        EXPECT_FALSE(dict_get(again->catalog, "PageLabels"));
        EXPECT_FALSE(dict_get(again->catalog, "OpenAction"));
        EXPECT_TRUE(dict_get(again->catalog, "Lang"));
        // The old Pages entry came second in the catalog. Its place at the end shows that it was
        // taken out and set anew for the tree with the copies.
        EXPECT_EQ(again->catalog.entries.back().key, "Pages");
    }
}

TEST(LayCopies, DocumentsThatCannotShareTheCopies) {
    const auto annotated = read_kept(pages_pdf(2, " /Annots [<</Subtype /Text /F 4>>]"));
    // An annotation belongs to a single page, so pages that carry printing ones are not repeated
    // inside one document.
    EXPECT_EQ(bytes_of(rewrite_print_pdf(*annotated, {}, 2, Sides::OneSided)), "separate");
    const auto big = read_kept(pages_pdf(3));
    PrintPdf many = *big;
    // Two copies of 50'001 pages make 100'002, which is too many for one document. The 50'000
    // below make exactly 100'000 and are still laid in.
    many.pages.resize(50'001, many.pages[0]);
    EXPECT_EQ(bytes_of(rewrite_print_pdf(many, {}, 2, Sides::OneSided)), "separate");
    many.pages.resize(50'000);
    EXPECT_NE(bytes_of(rewrite_print_pdf(many, {}, 2, Sides::OneSided)), "separate");
    // Separate passes keep the single-copy document.
    EXPECT_EQ(bytes_of(rewrite_print_pdf(*big, {}, 2, Sides::SeparatePasses)), pages_pdf(3));
}

// Runs a tool on the bytes in a temporary file: its exit status.
int run_on(const std::string& command, const std::string& bytes) {
    // mkstemp writes the real name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char path[] = "/tmp/print-pdf-test-XXXXXX";
    const int fd = mkstemp(path);
    // Callers compare with 0, so -1 makes a missing temporary file fail the test.
    if (fd < 0) return -1;
    std::FILE* f = fdopen(fd, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing flushes the buffered bytes and closes the descriptor as well. It has to happen
    // before the tool opens the file by its name.
    std::fclose(f);
    // The result is 0 only if the tool ran and reported success. A tool that is not installed
    // makes the shell return a nonzero status, so the tests that call this need both programs on
    // the path.
    const int status = std::system((command + " " + path + " > /dev/null 2>&1").c_str());
    std::remove(path);
    return status;
}

std::string writer_pdf(bool with_link) {
    calvix::pdf::PdfDocument doc;
    for (int i = 0; i < 3; ++i) {
        // The third page is landscape, 842 by 595, and the others are upright, 612 by 792, so
        // fitting has to cope with mixed sizes and directions.
        calvix::pdf::PdfPage& page = doc.add_page(i == 2 ? 842 : 612, i == 2 ? 595 : 792);
        page.fill_rect(10, 10, 100, 50, 0x3366CC);
        if (with_link) page.add_uri_link(10, 10, 100, 50, "https://example.com");
    }
    return calvix::pdf::write_pdf(std::move(doc));
}

TEST(RewritePrintPdf, TheProgramsOwnPdfWithLinksPrintsFittedAndInCopies) {
    const std::string bytes = writer_pdf(true);
    const auto pdf = read_print_pdf(bytes);
    ASSERT_TRUE(pdf) << pdf.error();
    ASSERT_EQ(pdf->pages.size(), 3u);
    EXPECT_TRUE(pdf->pages[0].annotations_print_as_shown);
    const auto placements = check_paper_sizes(pdf->pages, 595.27559, 841.88976, true, 0);
    ASSERT_TRUE(placements) << placements.error();
    // The links must neither trigger the refusal to fit annotated pages nor force separate copies,
    // which the two checks below would show.
    const std::string out = bytes_of(rewrite_print_pdf(*pdf, *placements, 2, Sides::TwoSided));
    ASSERT_FALSE(out.starts_with("error")) << out;
    ASSERT_NE(out, "separate");
    const auto again = read_print_pdf(out);
    ASSERT_TRUE(again) << again.error();
    // Three pages, one blank to fill the second sheet, and three pages again make 7.
    EXPECT_EQ(again->pages.size(), 7u);
    // Other programs read the result too, since a mistake shared by this writer and this reader
    // would not show in the checks above.
    EXPECT_EQ(run_on("qpdf --check", out), 0);
    EXPECT_EQ(run_on("pdfinfo", out), 0);
}

}  // namespace
}  // namespace ostrel::print
