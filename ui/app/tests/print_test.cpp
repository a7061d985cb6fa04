// Printing from the interface: the submission's refusals, and reporting a
// job's outcome once.
#include <gtest/gtest.h>

#include <filesystem>

#include "ui/app/tests/app_fixture.h"

namespace calvix::ui::test {
namespace {

using printing::JobOutcome;
using printing::OneShotReceiver;
using printing::PrinterList;
using printing::PrintStatus;

// The value is sent before the receiver is handed out, so whoever polls it finds the answer at the
// first look. Tests built on this need no thread and no waiting, only a frame that reads the
// receiver.
template <class T>
OneShotReceiver<T> answered(T value) {
    auto [sender, receiver] = printing::one_shot_channel<T>();
    sender.send(std::move(value));
    return receiver;
}

// Both print hooks answer at once from memory: discovery lists the one printer Office, and the job
// hook counts its calls and keeps the PDF it was given. A jobs_started of 0 therefore proves that
// a refusal came before the hook was reached.
struct PrintApp : AppFixture {
    int jobs_started = 0;
    std::vector<std::uint8_t> sent;

    PrintApp() {
        app.panes.print_hooks.spawn_printer_discovery = [] {
            return answered(PrinterList{{"Office", "", true}});
        };
        // The hook captures this, so the fixture must stay where it was built for as long as the
        // app can submit.
        app.panes.print_hooks.spawn_print_job = [this](printing::PrintJobRequest,
                                                       std::vector<std::uint8_t> pdf) {
            ++jobs_started;
            sent = std::move(pdf);
            return answered(JobOutcome("Job 1"));
        };
    }

    // A submission the shell's thread has answered with `outcome`.
    void submitted(JobOutcome outcome) {
        // These three go together: the receiver that already holds the answer, the Submitting
        // status, and an empty last status, so that each call begins a new job even when its
        // receipt equals the one before.
        app.panes.print_dialog.submission = answered(std::move(outcome));
        app.panes.print_dialog.status = PrintStatus{PrintStatus::Kind::Submitting, {}};
        app.panes.last_print_status.reset();
    }
};

TEST(AppPrint, SubmittingNeedsADiscoveredPrinterChosenExactly) {
    PrintApp f;
    const std::string select = "Select an available printer in File > Print before submitting.";
    // Still discovering, though a printer name is set.
    f.app.panes.print_dialog.selected_printer = "Office";
    // The refresh starts discovery, but its answer is taken up by a frame and none has run yet.
    // The submit is therefore refused although the name already matches the printer to come.
    ASSERT_TRUE(f.app.execute_command("ui.printSettings", Json{{"refresh", true}}));
    auto r = f.app.execute_command("ui.printSubmit", Json::object());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), select);
    f.frame();  // the list arrives
    // Only the case differs from the listed Office, and that is enough for a refusal. This submit
    // calls the app directly where the first went through the command; both give the same text.
    f.app.panes.print_dialog.selected_printer = "OFFICE";
    r = f.app.submit_print_job(Json::object());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), select);
    EXPECT_EQ(f.jobs_started, 0);
}

TEST(AppPrint, TheEnginesPdfGoesToThePrinter) {
    PrintApp f;
    ASSERT_TRUE(f.app.execute_command("ui.printSettings", Json{{"refresh", true}}));
    f.frame();
    // The frame took up the list and chose Office by itself, as the test names no printer.
    ASSERT_TRUE(f.app.panes.print_dialog.can_submit());
    EXPECT_EQ(f.app.panes.print_dialog.selected_printer, "Office");
    const auto r = f.app.submit_print_job(Json::object());
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ((*r)["printing"], true);
    EXPECT_EQ(f.jobs_started, 1);
    // The size in the result must be that of the very bytes the hook received.
    EXPECT_EQ((*r)["bytes"], f.sent.size());
    EXPECT_EQ(std::string(f.sent.begin(), f.sent.begin() + 8), "%PDF-1.7");
    // No frame has run since the submit, so the receiver is still held although its answer is
    // already in it.
    EXPECT_TRUE(f.app.panes.print_dialog.submission);
}

TEST(AppPrint, AnEngineRefusalOfThePdfIsReturnedAndNothingIsSent) {
    PrintApp f;
    ASSERT_TRUE(f.app.execute_command("ui.printSettings", Json{{"refresh", true}}));
    f.frame();
    // With the printer side ready, the refusal below can only come from the check of `sheets`, not
    // from the one for a missing printer.
    ASSERT_TRUE(f.app.panes.print_dialog.can_submit());
    const auto r = f.app.submit_print_job(Json{{"sheets", "every"}});
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().text().find("`sheets` must be active or all"), std::string::npos)
        << r.error().text();
    EXPECT_EQ(f.jobs_started, 0);
    EXPECT_FALSE(f.app.panes.print_dialog.submission);
    EXPECT_FALSE(f.app.toast);
}

// A job the page limit cuts still prints or exports; a toast says what was
// left out, and an ordinary job shows none.
TEST(AppPrint, AJobThePageLimitCutsIsToldInAToast) {
    // The export and the save write to this same path in both rounds, so each write replaces the
    // last and one remove at the end is enough.
    const std::string pdf = ::testing::TempDir() + "tessary_cut_toast_test.pdf";
    const std::pair<std::string, Json> commands[] = {
        {"file.exportPdf", Json{{"path", pdf}}},
        {"file.save", Json{{"path", pdf}}},
        {"file.print", Json::object()},
    };
    PrintApp f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    for (const auto& [id, params] : commands) {
        // Cleared before each command, so a toast left by the one before cannot satisfy or spoil
        // the checks.
        f.app.toast.reset();
        ASSERT_TRUE(f.app.execute_command(id, params)) << id;
        // Only the export says where its file went.
        if (id == "file.exportPdf") {
            ASSERT_TRUE(f.app.toast);
            EXPECT_EQ(f.app.toast->text, "Exported as PDF to " + pdf);
        } else {
            EXPECT_FALSE(f.app.toast) << id;
        }
    }
    // One row a page at 400% between margins that leave an inch.
    f.run("pageLayout.pageSetup",
          Json{{"printArea", "A1:A2100"}, {"scale", 400}, {"top", 20}, {"bottom", 20}});
    // The area A1:A2100 at one row a page makes 2100 pages, 100 over the limit. The export shows
    // the limit's text too, in place of the one naming its file.
    for (const auto& [id, params] : commands) {
        f.app.toast.reset();
        ASSERT_TRUE(f.app.execute_command(id, params)) << id;
        ASSERT_TRUE(f.app.toast) << id;
        EXPECT_EQ(f.app.toast->text, "Only the first 2,000 pages are printed.") << id;
    }
    std::filesystem::remove(pdf);
}

TEST(AppPrint, ASubmittedJobIsToastedOnceAndEachNewJobAgain) {
    PrintApp f;
    f.submitted(JobOutcome("Job 12"));
    f.frame();
    ASSERT_TRUE(f.app.toast);
    EXPECT_EQ(f.app.toast->text, "Print job submitted: Job 12");
    // Only the toast is cleared and the print state is left alone, so silence in the next frame
    // shows that the outcome itself was used up.
    f.app.toast.reset();
    f.frame();
    EXPECT_FALSE(f.app.toast);  // reported once
    // A second job with the same receipt is a new report.
    f.submitted(JobOutcome("Job 12"));
    f.frame();
    ASSERT_TRUE(f.app.toast);
    EXPECT_EQ(f.app.toast->text, "Print job submitted: Job 12");
    // A receipt of blanks counts as none, and the message then ends without a colon or a name. The
    // toast for Job 12 is still up here and is replaced.
    f.submitted(JobOutcome("   "));
    f.frame();
    EXPECT_EQ(f.app.toast->text, "Print job submitted.");
}

TEST(AppPrint, AFailedJobShowsItsErrorInAMessageBox) {
    struct Case {
        JobOutcome outcome;
        std::string message;
    };
    // An error that starts with a command prefix loses it, so "command `file.print`: out of paper"
    // is shown as "Print failed: out of paper". One without a prefix is shown whole.
    const Case cases[] = {
        {std::unexpected("printing is not available in this version yet"),
         "Print failed: printing is not available in this version yet"},
        {std::unexpected("command `file.print`: out of paper"), "Print failed: out of paper"},
    };
    for (const Case& c : cases) {
        PrintApp f;
        f.submitted(c.outcome);
        f.frame();
        ASSERT_TRUE(f.app.message_box);
        EXPECT_EQ(f.app.message_box->title, "Tessary");
        EXPECT_EQ(f.app.message_box->text, c.message);
        EXPECT_FALSE(f.app.toast);
    }
    PrintApp stopped;
    // Only the receiver is kept; the sender dies with the temporary pair at the end of this
    // statement. A receiver whose sender is gone without a value must read as a stopped worker,
    // not as one still busy, or the dialog would wait for good.
    stopped.app.panes.print_dialog.submission = printing::one_shot_channel<JobOutcome>().second;
    stopped.frame();
    ASSERT_TRUE(stopped.app.message_box);
    EXPECT_EQ(stopped.app.message_box->text, "Print failed: the printing worker stopped.");
}

TEST(AppPrint, StatusMessagesFollowTheirTable) {
    using K = PrintStatus::Kind;
    // Blanks matter only in deciding whether there is a receipt: " \t" counts as none, while " Job
    // 12 " is printed untrimmed, which gives two spaces after the colon.
    const std::pair<PrintStatus, std::string> cases[] = {
        {{K::FindingPrinters, {}}, "Finding printers\u2026"},
        {{K::NoPrinters, {}}, "No printers found. Configure a system printer or export a PDF."},
        {{K::DiscoveryFailed, {}}, "Printer discovery failed."},
        {{K::Submitting, {}}, "Submitting print job\u2026"},
        {{K::Submitted, " Job 12 "}, "Print job submitted:  Job 12 "},
        {{K::Submitted, " \t"}, "Print job submitted."},
        {{K::Failed, "command `file.print`: no PDF"}, "Print failed: no PDF"},
        {{K::WorkerStopped, {}}, "Print failed: the printing worker stopped."},
    };
    for (const auto& [status, message] : cases) EXPECT_EQ(print_status_message(status, 0), message);
}

}  // namespace
}  // namespace calvix::ui::test
