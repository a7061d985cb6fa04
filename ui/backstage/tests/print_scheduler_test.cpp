// ui/backstage/tests/print_scheduler_test.cpp — the Print page against a
// real, private print scheduler: the printers found by the shell's discovery
// thread, the tile clicked headless, the job reaching the queue's capture
// backend as a PDF of the sheet, and the status line naming the job. A
// scheduler that cannot start fails the test: it never skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "backstage_fixture.h"
#include "ostrel-libs/print/tests/cups_fixture.h"
#include "ui/app_state/backstage_state.h"
#include "ui/printing/print_threads.h"

namespace calvix::ui::test {
namespace {

class PrintPageScheduler : public ::testing::Test {
  protected:
    static inline ostrel::print::testing::PrivateCups* cups = nullptr;
    static inline bool started = false;
    static void SetUpTestSuite() {
        cups = new ostrel::print::testing::PrivateCups;
        started = cups->start();
    }
    static void TearDownTestSuite() {
        printing::join_print_workers();
        cups->stop();
        delete cups;
        cups = nullptr;
        unsetenv("CUPS_SERVER");
    }

    // Frames, 20 ms apart, until `done` holds or 15 s pass.
    template <class Done>
    static bool frames_until(BackstageFixture& f, Done done) {
        for (int i = 0; i < 750; ++i) {
            if (done()) return true;
            f.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return done();
    }
};

TEST_F(PrintPageScheduler, TheTileSendsTheSheetToTheQueueAndTheStatusNamesTheJob) {
    ASSERT_TRUE(started) << "the private print scheduler did not start: " << cups->error;
    BackstageFixture f;
    f.app.panes.print_hooks = printing::shell_print_hooks();
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "Quarterly revenue"}});
    f.open(BackstagePage::Print);
    ASSERT_TRUE(frames_until(f, [&] { return f.app.panes.print_dialog.can_submit(); }))
        << "no printer was listed";
    EXPECT_EQ(f.app.panes.print_dialog.selected_printer, "Duplex") << "the scheduler's default";

    f.click_on("Print", 1);
    ASSERT_TRUE(frames_until(f, [&] {
        const auto& s = f.app.panes.print_dialog.status;
        return s && s->kind != printing::PrintStatus::Kind::Submitting;
    }));
    const printing::PrintStatus status = *f.app.panes.print_dialog.status;
    EXPECT_EQ(status.kind, printing::PrintStatus::Kind::Submitted) << status.text;
    EXPECT_TRUE(print_status_message(status, 0).starts_with("Print job submitted: "))
        << print_status_message(status, 0);
    EXPECT_FALSE(f.app.message_box);
    EXPECT_TRUE(f.app.backstage) << "the page stays while the job goes out";

    // The backend copies the document once the scheduler has run the job.
    ASSERT_TRUE(frames_until(f, [&] { return !cups->captured_options().empty(); }))
        << "the job never reached the queue";
    const std::filesystem::path pdf = cups->captured_pdf(0);
    ASSERT_FALSE(pdf.empty());
    EXPECT_NE(ostrel::print::testing::command_output("pdftotext " + pdf.string() + " -")
                  .find("Quarterly revenue"),
              std::string::npos);
}

}  // namespace
}  // namespace calvix::ui::test
