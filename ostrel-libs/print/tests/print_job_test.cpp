// ostrel-libs/print/tests/print_job_test.cpp — the job side over a print
// system of the test's own: spool names, the list filters, discovery order,
// the submission's refusals, the copies strategy, progress and a crashing
// job.
#include "ostrel-libs/print/print_job.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "ostrel-libs/print/print_filters.h"
#include "ostrel-libs/print/schema/print_schema_lookup.h"
#include "ostrel-libs/print/tests/fake_spooler.h"
#include "ostrel-libs/print/tests/test_pdfs.h"
#include "pdf/pdf_document.h"

namespace ostrel::print {
namespace {

using testing::a4;
using testing::as_bytes;
using testing::FakeSpooler;
using testing::writer_pdf;

// Leaves the printer unset, so a submission with these settings goes to the default printer. The
// cases change just the fields they are about.
JobSettings settings(std::uint32_t copies = 1) {
    JobSettings s;
    s.document_name = "Tessary document";
    s.copies = copies;
    return s;
}

TEST(SpoolFileName, SafeNamesForTheQueue) {
    // The ending .PDF is replaced and not doubled, but .Pdf is not recognised and gets a second
    // ending. Device names that Windows reserves get an underscore even with an extension, while
    // COM10 is not reserved. A name of nothing but dots and spaces becomes Print, and a long one
    // is cut to 100 characters before the ending is added.
    const std::pair<std::string, std::string> cases[] = {
        {"Q3 report.PDF", "Q3 report.pdf"},
        {"a/b:c", "a_b_c.pdf"},
        {"con.txt", "_con.txt.pdf"},
        {"...", "Print.pdf"},
        {"CON", "_CON.pdf"},
        {"lpt9.txt", "_lpt9.txt.pdf"},
        {"COM10", "COM10.pdf"},
        {"", "Print.pdf"},
        {" . . ", "Print.pdf"},
        {"Bericht.Pdf", "Bericht.Pdf.pdf"},
        {"Отчёт 1", "Отчёт 1.pdf"},
        {std::string(150, 'x'), std::string(100, 'x') + ".pdf"},
    };
    for (const auto& [name, spool] : cases) EXPECT_EQ(spool_file_name(name), spool) << name;
}

TEST(PrintFilters, PaperCandidatesAndPrinterNames) {
    // Against a Letter page the first paper fits once it is turned, the second is 216,150 −
    // 215,900 = 250 too wide, and the third is 251 too wide.
    const std::vector<MediaSizeEntry> media = {
        {"letter turned", 279'400, 215'900}, {"near", 216'150, 279'400}, {"far", 216'151, 279'400}};
    const auto c = media_size_candidates(media, 0, 215'900, 279'400);
    // A side may be off by 250 micrometres at most, so the paper at 251 is left out and not merely
    // ranked last.
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].distance, 0u);
    EXPECT_EQ(c[1].distance, 250u);
    const auto far_corner = paper_distance(215'650, 279'150, 215'900, 279'400);
    // The limit holds for each side alone and the distance is the sum of both: two sides that are
    // each 250 off give 500 and still pass.
    EXPECT_EQ(far_corner, 500u);
    // One micrometre more on a single side means no distance at all, even though the other side is
    // exact.
    EXPECT_FALSE(paper_distance(215'649, 279'400, 215'900, 279'400));
    // Only exact repeats are dropped. B and b differ in case and both stay.
    std::vector<PrinterInfo> names = {{"A"}, {"A"}, {"B"}, {"b"}};
    dedup_printer_names(names);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2].name, "b");
}

TEST(PrintFilters, DropPageScalingKeepsOtherNamespacesAndOrder) {
    const std::string psk(schema::kPskNamespace);
    // Builds a feature that has only a name. The namespace is optional, since a name without one
    // must be told apart from a name in the print schema namespace.
    auto feature = [](std::string local, std::optional<std::string> ns) {
        return schema::Feature{{std::move(local), std::move(ns), std::nullopt}, {}, {}, {}};
    };
    // Two of the seven are PageScaling in exactly the print schema namespace, the first and the
    // fourth. The others differ in one point each: the local name, the namespace, no namespace, a
    // trailing slash, or the case.
    std::vector<schema::Feature> features = {
        feature("PageScaling", psk),          feature("DocumentCollate", psk),
        feature("PageScaling", "urn:vendor"), feature("PageScaling", psk),
        feature("PageScaling", std::nullopt), feature("PageScaling", psk + "/"),
        feature("pagescaling", psk)};
    drop_page_scaling(features);
    // Seven less the two exact matches. The checks that follow go by index, so they hold the order
    // of the survivors as well.
    ASSERT_EQ(features.size(), 5u);
    EXPECT_EQ(features[0].name.local, "DocumentCollate");
    EXPECT_EQ(features[1].name.namespace_uri, "urn:vendor");
    EXPECT_EQ(features[2].name.namespace_uri, std::nullopt);
    EXPECT_EQ(features[3].name.namespace_uri, psk + "/");
    EXPECT_EQ(features[4].name.local, "pagescaling");
}

TEST(PrintDiscovery, SortedOnceEachWithoutBlankNames) {
    FakeSpooler spooler;
    // Covers a repeat, a blank name, and names that differ in case, in an order that has to be
    // sorted.
    spooler.printers = {{"B"}, {"a"}, {"A", "", true}, {"B"}, {"   "}};
    const auto list = discover_printers_with(spooler);
    ASSERT_EQ(list.size(), 3u);
    // Capital letters sort before small ones, so the order is A, B, a and not the one a dictionary
    // would give.
    EXPECT_EQ(list[0].name, "A");
    EXPECT_TRUE(list[0].is_default);
    EXPECT_EQ(list[1].name, "B");
    EXPECT_EQ(list[2].name, "a");
    // Discovery asks for each printer's capabilities too. The office printer lists two-sided
    // printing, which makes duplex offered.
    EXPECT_EQ(list[0].duplex_support, DuplexSupport::Offered);
    spooler.caps.reset();
    // Without an answer about capabilities the printer stays in the list and its duplex support is
    // unknown, which is not the same as not offered.
    EXPECT_EQ(discover_printers_with(spooler)[0].duplex_support, DuplexSupport::Undetermined);
}

TEST(PrintSubmission, RefusalsInTheirOrder) {
    FakeSpooler spooler;
    // A Letter page and an A4 page in one document. The lambda runs at once, so the text can be
    // constant although the document is built step by step and then handed over to the writer.
    const std::string mixed = [] {
        calvix::pdf::PdfDocument doc;
        doc.add_page(612, 792);
        doc.add_page(595.28f, 841.89f);
        return calvix::pdf::write_pdf(std::move(doc));
    }();
    JobSettings exact = settings();
    // Without fitting, each sheet keeps its own size, and the second differs from the first. With
    // fitting on, the sheets would be brought to one paper and this refusal would not apply.
    exact.fit_to_paper = false;
    EXPECT_TRUE(submit_print_job_with(spooler, as_bytes(mixed), exact, {})
                    .error()
                    .starts_with("Windows prints one paper size per job: sheet 2"));
    // The document is refused before the print system is asked for its printers.
    EXPECT_EQ(spooler.enumerations, 0);
    const std::string pdf = writer_pdf(1);
    // The default flag is left out, so the only printer is not the default, and a single printer
    // is not chosen on its own.
    spooler.printers = {{"Office"}};
    EXPECT_EQ(submit_print_job_with(spooler, as_bytes(pdf), settings(), {}).error(),
              "there is no default printer; choose a printer");
    JobSettings other = settings();
    // A named printer has to match exactly. The list has Office with a capital letter.
    other.printer = "office";
    EXPECT_EQ(submit_print_job_with(spooler, as_bytes(pdf), other, {}).error(),
              "the printer is not available: office (reopen Print to refresh the list)");
    const std::string not_pdf = "not a pdf";
    // There is still no default printer here, but the complaint is about the document, so the PDF
    // is read before a printer is looked for.
    EXPECT_EQ(submit_print_job_with(spooler, as_bytes(not_pdf), settings(), {}).error(),
              "the print-ready PDF could not be read for printing: no cross-reference table");
    // None of the four refusals got as far as handing over a file.
    EXPECT_TRUE(spooler.printed.empty());
}

TEST(PrintSubmission, ThePrinterCollatesOrTheLibraryLaysTheCopiesOut) {
    const std::string pdf = writer_pdf(3);
    FakeSpooler collating;
    EXPECT_EQ(submit_print_job_with(collating, as_bytes(pdf), settings(2), {}),
              "spooled 3 sheet(s)");
    ASSERT_EQ(collating.printed.size(), 1u);
    // A printer that collates gets the three pages once, with the number of copies in the ticket.
    EXPECT_EQ(collating.printed[0].second.copies, 2u);
    EXPECT_TRUE(collating.printed[0].second.collated);

    FakeSpooler plain;
    plain.caps->collates = false;
    JobSettings two_sided = settings(2);
    // Two-sided printing with an odd number of pages is the case in which a copy laid out in the
    // file would start on the back of the one before.
    two_sided.duplex = Duplex::LongEdge;
    EXPECT_EQ(submit_print_job_with(plain, as_bytes(pdf), two_sided, {}),
              "spooled 3 sheet(s) 2 times, collated");
    ASSERT_EQ(plain.printed.size(), 1u);
    // The copies are already in the file, so the ticket must say one. With two here the printer
    // would make four.
    EXPECT_EQ(plain.printed[0].second.copies, 1u);
    // Two copies of three pages, a blank back between them.
    const auto laid = read_print_pdf(plain.printed[0].first);
    ASSERT_TRUE(laid) << laid.error();
    // 3 pages + 1 blank + 3 pages. The blank fills the back of the first copy's last sheet, and no
    // blank follows the last copy.
    EXPECT_EQ(laid->pages.size(), 7u);

    // Two pages a sheet: laid-out copies would share sheets, so each copy
    // is a job of its own.
    FakeSpooler two_up;
    two_up.caps->collates = false;
    // With two pages to a sheet, page 3 of the first copy would share a sheet with page 1 of the
    // second.
    two_up.caps->number_up = 2;
    EXPECT_EQ(submit_print_job_with(two_up, as_bytes(pdf), settings(2), {}),
              "spooled 3 sheet(s) as 2 jobs, one per collated copy");
    EXPECT_EQ(two_up.printed.size(), 2u);
}

TEST(PrintSubmission, FittingGivesThePapersPagesAndTheSpoolFolderGoes) {
    // A temporary folder of this test's own: other tests print at the same time.
    char pattern[] = "/tmp/print-job-test-XXXXXX";
    // mkdtemp writes the folder's name over the X characters, so the pattern has to be an array
    // that can be changed, and it holds the real path from here on.
    ASSERT_TRUE(mkdtemp(pattern));
    // Copied into a string before setenv, which may invalidate the pointer getenv returned. Unset
    // is kept as an empty string, and the end of the test turns that back into unset.
    const std::string previous = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("TMPDIR", pattern, 1);
    FakeSpooler spooler;
    const std::string letter = writer_pdf(2, 612, 792);
    // With A4 as the only paper, the Letter pages have to be refitted.
    spooler.caps->media = {a4()};
    ASSERT_TRUE(submit_print_job_with(spooler, as_bytes(letter), settings(), {}));
    const auto printed = read_print_pdf(spooler.printed.at(0).first);
    ASSERT_TRUE(printed) << printed.error();
    // 210 mm are 210 / 25.4 × 72 = 595.2756 points, and 297 mm are 841.8898. The spooled page has
    // the paper's size and no longer the 612 × 792 it came with.
    EXPECT_NEAR(printed->pages[0].media_box[2], 595.2756, 0.01);
    EXPECT_NEAR(printed->pages[0].media_box[3], 841.8898, 0.01);
    // This has to come before the folder is removed below: anything the submission left behind in
    // it would show here.
    EXPECT_TRUE(std::filesystem::is_empty(pattern));
    if (previous.empty())
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", previous.c_str(), 1);
    std::filesystem::remove_all(pattern);
}

TEST(PrintSubmission, ProgressAndACrashingJob) {
    FakeSpooler spooler;
    spooler.caps->collates = false;
    // Together with the missing collation this makes each copy a job of its own, so progress has
    // to run on across two jobs.
    spooler.caps->number_up = 2;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
    const std::string pdf = writer_pdf(3);
    ASSERT_TRUE(
        submit_print_job_with(spooler, as_bytes(pdf), settings(2),
                              [&](std::uint64_t d, std::uint64_t t) { seen.emplace_back(d, t); }));
    // Two jobs of 3 pages, page by page; the second starts where the first
    // ended.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected = {
        {0, 6}, {1, 6}, {2, 6}, {3, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}};
    EXPECT_EQ(seen, expected);
    // The fake now throws from print_file. The exception must not leave the submission but come
    // back as an error, worded so that the user looks at the queue first, since it is unknown what
    // was already sent.
    spooler.crash = true;
    EXPECT_EQ(
        submit_print_job_with(spooler, as_bytes(pdf), settings(), {}).error(),
        "the print job stopped unexpectedly; check the printer's queue before printing again");
}

TEST(PrintSubmission, ProgressFollowsThePagesThePrintSystemReports) {
    struct Case {
        std::vector<std::uint64_t> reported;  // by the print system, during the job
    };
    // Whatever the system reports (nothing, every page, some, too many, the
    // same count twice), each page is reported once, in order.
    const Case cases[] = {{{}}, {{1, 2, 3}}, {{2}}, {{1, 1, 3}}, {{5}}};
    for (const Case& c : cases) {
        FakeSpooler spooler;
        spooler.reported_pages = c.reported;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
        ASSERT_TRUE(submit_print_job_with(
            spooler, as_bytes(writer_pdf(3)), settings(),
            [&](std::uint64_t d, std::uint64_t t) { seen.emplace_back(d, t); }));
        // One list serves all the cases: a start at 0, then each page up to the total.
        const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected = {
            {0, 3}, {1, 3}, {2, 3}, {3, 3}};
        EXPECT_EQ(seen, expected) << c.reported.size();
    }
    // A job refused before its first page reports nothing.
    FakeSpooler refusing;
    // Five copies are asked of a printer that makes one at most. Not even the opening report of 0
    // pages may go out then.
    refusing.caps->copies_max = 1;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
    EXPECT_FALSE(
        submit_print_job_with(refusing, as_bytes(writer_pdf(3)), settings(5),
                              [&](std::uint64_t d, std::uint64_t t) { seen.emplace_back(d, t); }));
    EXPECT_TRUE(seen.empty());
}

TEST(PrintFailureText, CausesAndEarlierCopies) {
    const PrintFailure f{"Print job failed, was canceled, or timed out", {"aborted-by-system"}};
    // With no earlier copies the text is just the message and its cause, joined by a colon.
    EXPECT_EQ(describe_print_failure(0, 1, f),
              "Print job failed, was canceled, or timed out: aborted-by-system");
    // The first number counts the copies already sent. They are named first because a user who
    // prints everything again would get them twice.
    EXPECT_EQ(describe_print_failure(2, 4, f),
              "2 of 4 copies were sent, each as a job of its own, and the next was not: Print job "
              "failed, was "
              "canceled, or timed out: aborted-by-system");
}

}  // namespace
}  // namespace ostrel::print
