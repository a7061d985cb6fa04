// The printer labels and the print dialog's settings block drawn frame by
// frame over fake one-shot channels: the discovery started once, the lists
// and statuses, the disabled controls while a job is submitted, copies.
#include "ui/printing/print_dialog.h"

#include <gtest/gtest.h>

#include "ui/printing/printer_labels.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/tests/widget_frame.h"

namespace calvix::ui::printing {
namespace {

using Kind = PrintStatus::Kind;
using ostrel::print::PrinterInfo;

// The labels are checked in entry order. In the case with another printer's name, "Laser" is
// shared, so the first labels are "Laser (A1)", "Laser (B1)" and, for the entry without a display
// name, its own name "Laser (A1)". Entries one and three now collide; the third stays because the
// label is its name, and the first falls back to "A1".
TEST(PrinterLabels, CollisionsEndOnTheSystemNames) {
    struct Case {
        const char* what;
        PrinterList printers;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no printers", {}, {}},
        {"display names shared",
         {{"Office", "Laser", false}, {"Lab", "Laser", false}},
         {"Laser (Office)", "Laser (Lab)"}},
        {"blank display name",
         {{"Office", "   ", false}, {"Lab", "Color", false}},
         {"Office", "Color"}},
        {"empty display names as discovery delivers them",
         {{"Office", "", true}, {"Lab", "", false}},
         {"Office", "Lab"}},
        {"a display name equal to its own name keeps it",
         {{"Laser", "Laser", false}, {"B1", "Laser", false}},
         {"Laser", "Laser (B1)"}},
        {"a first label colliding with another printer's name",
         {{"A1", "Laser", false}, {"B1", "Laser", false}, {"Laser (A1)", "", false}},
         {"A1", "Laser (B1)", "Laser (A1)"}},
        {"equal names keep one label",
         {{"Same", "", false}, {"Same", "", false}},
         {"Same", "Same"}},
        {"case matters", {{"a", "Laser", false}, {"b", "laser", false}}, {"Laser", "laser"}},
    };
    for (const Case& c : cases) EXPECT_EQ(printer_labels(c.printers), c.expected) << c.what;
}

// Sends before returning, so the message has to survive its sender, which is destroyed on return.
// A message lost with the sender would show up as a stopped worker instead of the outcome.
template <class T>
OneShotReceiver<T> delivered(T value) {
    auto [sender, receiver] = one_shot_channel<T>();
    sender.send(std::move(value));
    return receiver;
}

// The dialog in a headless frame, with a discovery starter that counts its
// calls and hands out channels the test answers.
struct DialogFrame {
    test::WidgetFrame f{false};
    PrintDialog dialog;
    int discoveries = 0;
    // The senders are held here so that each channel stays open until the test answers it or
    // clears the vector, which the dialog sees as a worker that ended without a list.
    std::vector<OneShotSender<PrinterList>> senders;
    // Captures `this`, as the draw callback below does, so a DialogFrame must stay at the address
    // where it was built: a copy or move would leave both pointing at the old object.
    DiscoveryStarter starter = [this] {
        ++discoveries;
        auto [sender, receiver] = one_shot_channel<PrinterList>();
        senders.push_back(std::move(sender));
        // `receiver` is a structured binding, which a return statement does not move from by
        // itself, hence the explicit move.
        return std::move(receiver);
    };
    DialogFrame() {
        f.draw = [this] {
            dialog.show(f.context, "calvix_print_settings", starter, english_print_dialog_labels());
        };
    }
    // Answers the newest discovery. A frame or a refresh must have started one first, as back() on
    // an empty vector is undefined. The dialog takes the list in the next frame, not here.
    void answer(PrinterList list) { senders.back().send(std::move(list)); }
};

TEST(PrintDialogShow, TheFirstShowStartsOneDiscoveryAndItsListChoosesAPrinter) {
    DialogFrame d;
    d.f.frame();
    EXPECT_EQ(d.discoveries, 1);
    EXPECT_EQ(print_status_name(d.dialog.status), "findingPrinters");
    // A channel still open: the dialog asks for a frame 100 ms on.
    EXPECT_TRUE(d.f.context.repaint().wait_timeout_ms(toolkit::monotonic_ms()).has_value());
    // A second frame with the channel still open must not start another discovery; the count stays
    // 1.
    d.f.frame();
    EXPECT_EQ(d.discoveries, 1);
    // Nothing is selected yet, so the entry flagged as default, "Lab", is chosen although "Office"
    // comes first.
    d.answer({{"Office", "", false}, {"Lab", "", true}});
    d.f.frame();
    EXPECT_EQ(print_status_name(d.dialog.status), "idle");
    EXPECT_EQ(d.dialog.selected_printer, "Lab");
    EXPECT_TRUE(d.dialog.can_submit());
    d.f.frames_apart();
    EXPECT_EQ(d.discoveries, 1);
}

TEST(PrintDialogShow, AClosedDiscoveryKeepsTheOldListAndANewListClearsAJobStatus) {
    DialogFrame d;
    d.f.frame();
    d.answer({{"Office", "", false}});
    d.f.frame();
    ASSERT_EQ(d.dialog.selected_printer, "Office");
    ASSERT_TRUE(d.dialog.refresh(d.starter));
    d.senders.clear();  // the worker ended without sending
    d.f.frame();
    EXPECT_EQ(print_status_name(d.dialog.status), "discoveryFailed");
    EXPECT_EQ(d.dialog.printers.size(), 1u);
    EXPECT_EQ(d.dialog.selected_printer, "Office");

    d.dialog.submission = delivered(JobOutcome("Job 7"));
    d.f.frame();
    EXPECT_EQ(d.dialog.status, (PrintStatus{Kind::Submitted, "Job 7"}));
    // The list that follows replaces the Submitted status with idle, so a job's text does not
    // outlast the next successful discovery.
    ASSERT_TRUE(d.dialog.refresh(d.starter));
    d.answer({{"Office", "", false}, {"Lab", "", false}});
    d.f.frame();
    EXPECT_EQ(print_status_name(d.dialog.status), "idle");
}

TEST(PrintDialogShow, AChosenPrinterNotListedIsShownButCannotBeSubmitted) {
    DialogFrame d;
    d.f.frame();
    d.answer({{"Office", "", false}});
    d.f.frame();
    // Set after the list has been taken: a list arriving later would replace the unlisted name
    // with the default or first printer, and the case would be lost.
    d.dialog.selected_printer = "Gone";
    d.f.frame();
    EXPECT_FALSE(d.dialog.can_submit());
}

TEST(PrintDialogShow, EveryControlIsDisabledWhileAJobIsSubmitted) {
    DialogFrame d;
    d.f.frame();
    d.answer({{"Office", "", false}});
    d.f.frame();
    // `sender` stays in scope to the end of the test. Were it destroyed, the next frame would find
    // the channel closed, report a stopped worker and enable the controls again.
    auto [sender, receiver] = one_shot_channel<JobOutcome>();
    d.dialog.submission = std::move(receiver);
    d.f.frame();
    // Click over the whole block: the printer box, Refresh, copies, the
    // two-sided box and the check box.
    for (float y = 4; y < 200; y += 6) d.f.click(ImVec2(24, y));
    EXPECT_EQ(d.discoveries, 1);
    EXPECT_FALSE(d.dialog.grayscale);
    EXPECT_EQ(d.dialog.copies, 1u);
    // A click that reached one of the boxes would have left its popup open, which neither the
    // copies nor the check box would show.
    EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 0);
    // Without the job, the same clicks reach the controls.
    d.dialog.submission.reset();
    // The counter-check: the same 33 clicks, at y = 4, 10 and so on to 196, must now change
    // something. Without it, clicks that missed the controls altogether would also pass the
    // expectations above.
    for (float y = 4; y < 200; y += 6) d.f.click(ImVec2(24, y));
    EXPECT_TRUE(d.dialog.grayscale || d.discoveries > 1);
}

TEST(PrintDialogShow, CopiesStayBetween1And999) {
    DialogFrame d;
    // No discovery is answered here, so the range must hold even with an empty printer list. The 5
    // comes last so that the check after the loop can show that a value already in range is left
    // as it was.
    for (const std::uint32_t set : {0u, 1000u, 5u}) {
        d.dialog.copies = set;
        d.f.frame();
        EXPECT_GE(d.dialog.copies, 1u);
        EXPECT_LE(d.dialog.copies, 999u);
    }
    EXPECT_EQ(d.dialog.copies, 5u);
}

}  // namespace
}  // namespace calvix::ui::printing
