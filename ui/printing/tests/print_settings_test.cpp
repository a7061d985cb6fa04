// The print dialog state and "ui.printSettings".
#include "ui/printing/print_settings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace calvix::ui::printing {
namespace {

using Json = nlohmann::json;
using Kind = PrintStatus::Kind;

// A receiver that already holds `value`.
template <class T>
OneShotReceiver<T> answered(T value) {
    auto [sender, receiver] = one_shot_channel<T>();
    sender.send(std::move(value));
    return receiver;
}

// A receiver whose sender is still working.
struct Open {
    // Holds both ends, so the channel stays pending for as long as the Open lives. Tests copy the
    // receiver out of it; the Open must outlive their polls, or the poll finds the sender gone and
    // the discovery counts as failed.
    std::pair<OneShotSender<PrinterList>, OneShotReceiver<PrinterList>> channel =
        one_shot_channel<PrinterList>();
};

// "Office" is chosen although "Lab" is the default, so a test can tell a kept selection from one
// that was chosen anew.
PrintDialog dialog_with_printers() {
    PrintDialog d;
    d.printers = {{"Office", "", false}, {"Lab", "", true}};
    d.selected_printer = "Office";
    return d;
}

TEST(PrintDialog, PollTakesTheListAndChoosesAPrinter) {
    struct Case {
        std::string chosen;
        PrinterList found;
        std::string expected;
    };
    // The order of choice is the current name if listed, then the default entry, then the first.
    // "lab" against a list of just "Lab" is no match and there is no default, so the first entry
    // wins. An empty list clears the selection.
    const Case cases[] = {
        {"Lab", {{"Office", "", true}, {"Lab", "", false}}, "Lab"},       // still listed: kept
        {"Gone", {{"Office", "", false}, {"Lab", "", true}}, "Lab"},      // the default
        {"Gone", {{"Office", "", false}, {"Lab", "", false}}, "Office"},  // the first
        {"lab", {{"Lab", "", false}}, "Lab"},                             // names match exactly
        {"Lab", {}, ""},
    };
    for (const Case& c : cases) {
        PrintDialog d;
        d.selected_printer = c.chosen;
        // refresh stores only the receiver and the findingPrinters status, even though the list is
        // already waiting in the channel; the selection changes in poll_printers.
        ASSERT_TRUE(d.refresh([&] { return answered(c.found); }));
        EXPECT_EQ(d.status, (PrintStatus{Kind::FindingPrinters, {}}));
        d.poll_printers();
        EXPECT_EQ(d.selected_printer, c.expected) << c.chosen;
        EXPECT_FALSE(d.discovery);
        // An empty list is an answer, not a failure: it gives noPrinters, while a channel closed
        // without a list gives discoveryFailed.
        EXPECT_EQ(print_status_name(d.status), c.found.empty() ? "noPrinters" : "idle");
    }
}

TEST(PrintDialog, ADiscoveryThatEndsWithoutAListFailed) {
    PrintDialog d;
    // An empty starter is accepted and refresh still returns true; the failure appears at the next
    // poll, the same way as for a worker that ended without a list.
    ASSERT_TRUE(d.refresh({}));  // no way to discover
    d.poll_printers();
    EXPECT_EQ(print_status_name(d.status), "discoveryFailed");
}

TEST(PrintDialog, JobOutcomesBecomeStatuses) {
    PrintDialog d = dialog_with_printers();
    // poll_printers takes job outcomes as well as printer lists. The receipt or error text becomes
    // the status detail unchanged, and the submission is cleared, which lets the dialog submit
    // again.
    d.submission = answered(JobOutcome("Job 12"));
    d.poll_printers();
    EXPECT_EQ(d.status, (PrintStatus{Kind::Submitted, "Job 12"}));
    EXPECT_FALSE(d.submission);
    d.submission = answered(JobOutcome(std::unexpected("paper jam")));
    d.poll_printers();
    EXPECT_EQ(d.status, (PrintStatus{Kind::Failed, "paper jam"}));
    // The pair is a temporary, so its sender is destroyed at the end of this statement without
    // having sent.
    d.submission = one_shot_channel<JobOutcome>().second;  // sender gone, no answer
    d.poll_printers();
    EXPECT_EQ(d.status, (PrintStatus{Kind::WorkerStopped, {}}));
}

TEST(PrintDialog, ReadyOnlyWithAListedPrinterAndNothingInFlight) {
    PrintDialog d = dialog_with_printers();
    EXPECT_TRUE(d.can_submit());
    d.selected_printer = "office";
    EXPECT_FALSE(d.can_submit());
    d.selected_printer = "Office";
    Open open;
    // The selected printer is listed again, so the open discovery alone makes the dialog not
    // ready. It also makes refresh return false, which keeps a second discovery from replacing the
    // first.
    d.discovery = open.channel.second;
    EXPECT_FALSE(d.can_submit());
    EXPECT_FALSE(d.refresh([] { return answered(PrinterList{}); }));
}

TEST(PrintSettings, RefusalsChangeNothing) {
    struct Case {
        Json params;
        std::string error;
    };
    const std::string copies = "copies must be an integer from 1 to 999";
    // Cases that pair a valid key with a bad one, such as copies 3 with refresh "yes", show that
    // every key is checked before one is applied: copies must still be 1 afterwards. An assignment
    // made while parsing would break this.
    const Case cases[] = {
        {Json::array(), "print settings must be an object"},
        {Json{{"copies", 2}, {"color", true}},
         "unknown print setting; use printer, copies, duplex, grayscale or refresh"},
        {Json{{"printer", "Nowhere"}, {"copies", 2}},
         "printer must be a name from the discovered list"},
        {Json{{"printer", "office"}}, "printer must be a name from the discovered list"},
        {Json{{"printer", 3}}, "printer must be a name from the discovered list"},
        {Json{{"copies", 0}}, copies},
        {Json{{"copies", 1000}}, copies},
        {Json{{"copies", 2.5}}, copies},
        {Json{{"copies", -1}}, copies},
        {Json{{"copies", "2"}}, copies},
        {Json{{"duplex", "LongEdge"}}, "duplex must be printerDefault, off, longEdge or shortEdge"},
        {Json{{"grayscale", 1}}, "grayscale must be a boolean"},
        {Json{{"copies", 3}, {"refresh", "yes"}}, "refresh must be a boolean"},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so a change let through by one case cannot hide in the next.
        PrintDialog d = dialog_with_printers();
        const auto r = apply_print_settings(d, c.params, {});
        ASSERT_FALSE(r) << c.params.dump();
        EXPECT_EQ(r.error(), c.error) << c.params.dump();
        EXPECT_EQ(d.copies, 1u);
        EXPECT_EQ(d.selected_printer, "Office");
        EXPECT_FALSE(d.discovery);
    }
}

TEST(PrintSettings, ValidKeysApplyTogetherAndTheStateIsAnswered) {
    PrintDialog d = dialog_with_printers();
    const auto r = apply_print_settings(
        d, Json{{"printer", "Lab"}, {"copies", 999}, {"duplex", "shortEdge"}, {"grayscale", true}},
        {});
    ASSERT_TRUE(r) << r.error();
    // The whole object is compared, so a key added to or removed from the answer fails here. The
    // values are those after the change: "Lab" is listed and nothing is in flight, so ready is
    // true.
    EXPECT_EQ(*r, (Json{{"printer", "Lab"},
                        {"copies", 999},
                        {"duplex", "shortEdge"},
                        {"grayscale", true},
                        {"printers", Json::array({Json{{"name", "Office"}, {"default", false}},
                                                  Json{{"name", "Lab"}, {"default", true}}})},
                        {"busy", false},
                        {"discovering", false},
                        {"ready", true},
                        {"status", "idle"},
                        {"detail", ""}}));
    // A null duplex is accepted and not treated as a missing key: it replaces the shortEdge set
    // above.
    ASSERT_TRUE(apply_print_settings(d, Json{{"duplex", nullptr}}, {}));
    EXPECT_EQ(d.duplex, 255);
    // A whole number written as a float counts as an integer, so 3.0 is taken as 3, whereas 2.5 is
    // among the refusals.
    EXPECT_EQ((*apply_print_settings(d, Json{{"copies", 3.0}}, {}))["copies"], 3);
}

TEST(PrintSettings, DuringASubmissionOnlyReadingIsAllowed) {
    PrintDialog d = dialog_with_printers();
    Open open;
    auto [sender, receiver] = one_shot_channel<JobOutcome>();
    d.submission = receiver;
    // An empty object changes nothing and so serves as a read, which is answered even during a
    // submission. ready is false although the selected printer is listed.
    const auto read = apply_print_settings(d, Json::object(), {});
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)["busy"], true);
    EXPECT_EQ((*read)["ready"], false);
    // The value itself is valid; it is refused because the submission is still open.
    const auto r = apply_print_settings(d, Json{{"copies", 2}}, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "wait for the active print submission before changing settings");
}

TEST(PrintSettings, RefreshStartsOneDiscoveryAtATime) {
    PrintDialog d = dialog_with_printers();
    d.status = PrintStatus{Kind::Failed, "old error"};
    Open open;
    int started = 0;
    // Each call hands out a copy of the same open receiver and counts itself, so the count at the
    // end shows whether a refused refresh still reached the starter.
    const auto discover = [&] {
        ++started;
        return open.channel.second;
    };
    const auto r = apply_print_settings(d, Json{{"refresh", true}, {"copies", 4}}, discover);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)["status"], "findingPrinters");
    EXPECT_EQ((*r)["detail"], "");
    EXPECT_EQ((*r)["discovering"], true);
    EXPECT_EQ(d.copies, 4u);
    // copies 6 is valid, but the refused refresh rejects the whole request, so copies stays at the
    // 4 applied earlier.
    const auto again = apply_print_settings(d, Json{{"refresh", true}, {"copies", 6}}, discover);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), "printer discovery or submission is already active");
    EXPECT_EQ(d.copies, 4u);  // nothing applied
    // refresh false asks for no discovery, so it is accepted while one is running and the count
    // stays 1.
    EXPECT_TRUE(apply_print_settings(d, Json{{"refresh", false}}, discover));
    EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace calvix::ui::printing
