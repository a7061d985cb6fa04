// ostrel-libs/print/tests/cups_print_test.cpp — printing through a real,
// private CUPS scheduler: discovery, tickets as options the queue receives,
// library-made copies, fitting, refusals that send nothing, and a failing
// backend. A scheduler that cannot start fails the tests: they never skip.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "ostrel-libs/print/print.h"
#include "ostrel-libs/print/print_job.h"
#include "ostrel-libs/print/tests/cups_fixture.h"
#include "ostrel-libs/print/tests/test_pdfs.h"
#include "pdf/pdf_document.h"

namespace ostrel::print {
namespace {

using testing::as_bytes;
using testing::writer_pdf;

// Null until the environment's SetUp has run and dangling after its TearDown, so it is for use
// inside tests only.
testing::PrivateCups* cups = nullptr;

// Set up once before the first test and torn down after the last, so all tests share one scheduler
// and its three queues.
class CupsEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        cups = new testing::PrivateCups;
        // The result is only recorded here; the fixture below turns a failure into a failed test,
        // with the reason, for each test that uses it.
        started = cups->start();
    }
    void TearDown() override {
        // Runs after a failed start too, which removes whatever start() had already created.
        cups->stop();
        delete cups;
    }
    bool started = false;
};

// Registered while globals are initialised, before the tests run, so no main of its own is needed.
// GoogleTest owns the object and deletes it; this pointer only borrows it.
CupsEnvironment* environment =
    static_cast<CupsEnvironment*>(::testing::AddGlobalTestEnvironment(new CupsEnvironment));

class CupsPrint : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running. Emptying the capture folder makes
    // index 0 the first job of the current test, whatever ran before.
    void SetUp() override {
        ASSERT_TRUE(environment->started)
            << "the private CUPS scheduler did not start: " << cups->error;
        cups->clear_capture();
    }
};

JobSettings job(const char* printer, std::uint32_t copies = 1) {
    JobSettings s;
    s.document_name = "Tessary document";
    s.printer = printer;
    s.copies = copies;
    return s;
}

std::string run(const std::string& command) {
    return testing::command_output(command);
}

TEST_F(CupsPrint, DiscoveryListsTheQueuesWithTheDefaultAndTwoSidedSupport) {
    const auto printers = discover_printers();
    // Fatal, because the lines below index the list. The order expected is by name, not the order
    // in which the fixture added the queues: Duplex, Simplex, Broken.
    ASSERT_EQ(printers.size(), 3u);
    EXPECT_EQ(printers[0].name, "Broken");
    EXPECT_EQ(printers[1].name, "Duplex");
    EXPECT_EQ(printers[2].name, "Simplex");
    EXPECT_TRUE(printers[1].is_default);
    EXPECT_FALSE(printers[2].is_default);
    EXPECT_EQ(printers[1].duplex_support, DuplexSupport::Offered);
    EXPECT_EQ(printers[2].duplex_support, DuplexSupport::None);
}

TEST_F(CupsPrint, CollatedCopiesReachACollatingQueueAsOptions) {
    const std::string pdf = writer_pdf(3, 595.28f, 841.89f);
    JobSettings s = job("Duplex", 2);
    s.grayscale = true;
    // The count is of one copy's pages: two copies of three pages still report 3, as the queue
    // does the copying.
    EXPECT_EQ(submit_print_job(as_bytes(pdf), s, {}), "spooled 3 sheet(s)");
    const auto options = cups->captured_options();
    ASSERT_EQ(options.size(), 1u);
    // The trailing space keeps "copies=2 " from matching a number such as 20. The backend writes
    // this field from its own copies argument, ahead of the job's options.
    EXPECT_NE(options[0].find("copies=2 "), std::string::npos) << options[0];
    EXPECT_NE(options[0].find("multiple-document-handling=separate-documents-collated-copies"),
              std::string::npos);
    EXPECT_NE(options[0].find("print-color-mode=monochrome"), std::string::npos);
    EXPECT_NE(options[0].find("print-scaling=none"), std::string::npos);
    EXPECT_NE(options[0].find("media=iso_a4_210x297mm"), std::string::npos);
    // Finding the text shows that the page content arrived as text and was not turned into an
    // image on the way.
    EXPECT_NE(run("pdftotext " + cups->captured_pdf(0).string() + " -").find("cell text"),
              std::string::npos);
}

// A job through the real scheduler reports its pages one by one, from none
// to all, before the submission returns.
TEST_F(CupsPrint, ProgressCountsEveryPageOfTheJob) {
    const std::string pdf = writer_pdf(3, 595.28f, 841.89f);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
    EXPECT_EQ(submit_print_job(as_bytes(pdf), job("Duplex", 1),
                               [&](std::uint64_t d, std::uint64_t t) { seen.emplace_back(d, t); }),
              "spooled 3 sheet(s)");
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected = {
        {0, 3}, {1, 3}, {2, 3}, {3, 3}};
    // Comparing the whole sequence also rules out a count that is repeated, skipped or goes
    // backwards.
    EXPECT_EQ(seen, expected);
}

// The real queue with its capabilities told that it cannot collate.
struct NoCollateSpooler : Spooler {
    std::unique_ptr<Spooler> real = system_spooler();
    calvix::Expected<std::vector<PrinterRecord>, std::string> enumerate() override {
        return real->enumerate();
    }
    std::optional<PrinterCapabilities> capabilities(const std::string& p) override {
        auto caps = real->capabilities(p);
        // Only this flag changes. An empty answer is passed on as it is, and print_file still
        // forwards to the real queue, so the laid-out copies can be examined in the capture
        // folder.
        if (caps) caps->collates = false;
        return caps;
    }
    calvix::Expected<void, PrintFailure> print_file(
        const std::string& p, const std::filesystem::path& f, const SpoolTicket& t,
        const std::function<void(std::uint64_t)>& s) override {
        return real->print_file(p, f, t, s);
    }
};

// The library repeats the pages itself, so the queue must be told copies=1 or the copies would
// multiply. One-sided, 2 × 3 pages make 6. Two-sided, the first two copies take 4 pages each with
// their blank back and the last takes 3, making 11.
TEST_F(CupsPrint, WithoutCollationTheCopiesAreLaidIntoOneDocument) {
    NoCollateSpooler spooler;
    const std::string pdf = writer_pdf(3, 595.28f, 841.89f);
    EXPECT_EQ(submit_print_job_with(spooler, as_bytes(pdf), job("Duplex", 2), {}),
              "spooled 3 sheet(s) 2 times, collated");
    JobSettings two_sided = job("Duplex", 3);
    two_sided.duplex = Duplex::LongEdge;
    EXPECT_EQ(submit_print_job_with(spooler, as_bytes(pdf), two_sided, {}),
              "spooled 3 sheet(s) 3 times, collated");
    const auto options = cups->captured_options();
    // Fatal, as both entries are read below; they are in job order, so entry 1 is the two-sided
    // job.
    ASSERT_EQ(options.size(), 2u);
    EXPECT_NE(options[0].find("copies=1 "), std::string::npos);
    EXPECT_NE(options[1].find("sides=two-sided-long-edge"), std::string::npos);
    EXPECT_NE(run("pdfinfo " + cups->captured_pdf(0).string()).find("Pages:           6"),
              std::string::npos);
    // Odd pages two-sided: a blank back between copies, 3 × 4 − 1 pages.
    EXPECT_NE(run("pdfinfo " + cups->captured_pdf(1).string()).find("Pages:           11"),
              std::string::npos);
}

TEST_F(CupsPrint, FittingPutsLetterPagesOnA4) {
    // At 700 × 900 points the pages exceed A4's 595 × 842 in both directions, so pdfinfo can only
    // name the paper A4 if they were fitted to it.
    const std::string pdf = writer_pdf(2, 700, 900);
    EXPECT_EQ(submit_print_job(as_bytes(pdf), job("Simplex"), {}), "spooled 2 sheet(s)");
    const std::string info = run("pdfinfo " + cups->captured_pdf(0).string());
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
}

TEST_F(CupsPrint, TwoSidedOnAOneSidedQueueIsRefusedAndNothingArrives) {
    const std::string pdf = writer_pdf(1, 595.28f, 841.89f);
    JobSettings s = job("Simplex");
    s.duplex = Duplex::LongEdge;
    // The wording is compared in full, including its promise that nothing was sent, which the
    // empty capture folder then confirms.
    EXPECT_EQ(submit_print_job(as_bytes(pdf), s, {}).error(),
              "the printer's driver did not retain the requested simplex/duplex setting; nothing "
              "was sent");
    EXPECT_TRUE(cups->captured_options().empty());
}

TEST_F(CupsPrint, AFailingBackendIsAFailureNeverASuccess) {
    const std::string pdf = writer_pdf(1, 595.28f, 841.89f);
    const auto r = submit_print_job(as_bytes(pdf), job("Broken"), {});
    // Fatal, because error() below is only meaningful on a failure. An unexpected success prints
    // its message.
    ASSERT_FALSE(r) << *r;
    // Only the start is compared, since what follows the colon is detail about the particular
    // failure.
    EXPECT_TRUE(r.error().starts_with("Print job failed, was canceled, or timed out: "))
        << r.error();
}

}  // namespace
}  // namespace ostrel::print
