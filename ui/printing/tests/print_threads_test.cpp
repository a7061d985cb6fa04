// Print jobs and printer discovery on their own threads, and the exit step.
#include "ui/printing/print_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace calvix::ui::printing {
namespace {

using namespace std::chrono_literals;
using ostrel::print::JobSettings;
using ostrel::print::PrintProgress;

// The answer once it is there, polled for up to 30 s: the jobs take 50 ms,
// but a sanitizer build on a busy machine can keep a thread waiting for long.
template <class T>
Polled<T> wait_for(OneShotReceiver<T>& receiver) {
    // 3000 polls with 10 ms between them make the 30 s. A closed channel ends the wait at once, as
    // SenderGone is not Pending. On a timeout the caller gets Pending and its assertion fails,
    // rather than the test hanging.
    for (int i = 0; i < 3000; ++i) {
        Polled<T> polled = receiver.poll();
        if (!std::holds_alternative<Pending>(polled)) return polled;
        std::this_thread::sleep_for(10ms);
    }
    return Pending{};
}

TEST(PrintThreads, OptionsClampCopiesAndNameTheDocument) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0, 1},     {1, 1},      {2, 2},
                                                             {999, 999}, {1000, 999}, {5000, 999}};
    // The request asks for both values that differ from its defaults, long edge and grayscale, so
    // options that ignored the request would be noticed.
    for (const auto& [asked, printed] : cases) {
        PrintJobRequest request{"Office", asked, ostrel::print::Duplex::LongEdge, true};
        const JobSettings options = print_job_options(request);
        EXPECT_EQ(options.copies, printed) << asked;
        EXPECT_EQ(options.document_name, "Tessary document");
        EXPECT_EQ(options.printer, "Office");
        EXPECT_EQ(options.duplex, ostrel::print::Duplex::LongEdge);
        EXPECT_TRUE(options.grayscale);
        EXPECT_TRUE(options.fit_to_paper && options.collate);
    }
    // No printer chosen: the system's default printer.
    EXPECT_FALSE(print_job_options(PrintJobRequest{}).printer);
}

TEST(PrintThreads, AJobSendsTheLibrarysAnswerAndExitWaitsForEveryJob) {
    std::atomic<int> finished{0};
    std::vector<std::uint32_t> copies_seen(2);
    // The returned job refers to `finished` and `copies_seen` by reference, so join_print_workers
    // must run before they go out of scope. Each job writes its own slot, and the vector is read
    // after the join, so it needs no lock.
    const auto slow = [&](int slot) {
        return [&, slot](std::span<const std::uint8_t> pdf, const JobSettings& options,
                         const PrintProgress&) -> JobOutcome {
            std::this_thread::sleep_for(50ms);
            copies_seen[static_cast<std::size_t>(slot)] = options.copies;
            ++finished;
            if (pdf.size() != 3) return std::unexpected("wrong bytes");
            return "Job " + std::to_string(slot);
        };
    };
    auto first = spawn_print_job({"P", 0}, {1, 2, 3}, slow(0));
    // 5000 arrives at the submission as 999 and the 0 above as 1: the thread passes on the clamped
    // options, not the request's own number.
    auto second = spawn_print_job({"P", 5000}, {1, 2, 3}, slow(1));
    join_print_workers();
    // Each job counts itself after its 50 ms sleep, so 2 is certain here only if the join waited
    // for both. For the same reason one poll per receiver is enough below, without wait_for.
    EXPECT_EQ(finished.load(), 2);  // both jobs were waited for
    EXPECT_EQ(copies_seen, (std::vector<std::uint32_t>{1, 999}));
    Polled<JobOutcome> a = first.poll();
    ASSERT_TRUE(std::holds_alternative<JobOutcome>(a));
    EXPECT_EQ(std::get<JobOutcome>(a), JobOutcome("Job 0"));
    // One message only: afterwards the channel is done.
    EXPECT_TRUE(std::holds_alternative<SenderGone>(first.poll()));
    EXPECT_TRUE(std::holds_alternative<JobOutcome>(second.poll()));
}

TEST(PrintThreads, AJobThatThrowsShowsAsAStoppedWorker) {
    // The exception must be caught on the job's thread, since one that leaves a thread function
    // ends the whole process. The receiver learns of it through the channel closing without a
    // message; the text "boom" is not passed on.
    auto receiver = spawn_print_job({"P", 1}, {}, [](auto, const auto&, const auto&) -> JobOutcome {
        throw std::runtime_error("boom");
    });
    join_print_workers();
    EXPECT_TRUE(std::holds_alternative<SenderGone>(receiver.poll()));
}

TEST(PrintThreads, ExitDoesNotWaitForADiscovery) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The shared future is captured by value: the detached thread may still be running when the
    // test's locals are gone, so it must own its share of the state.
    auto receiver = spawn_printer_discovery([released] {
        released.wait();
        return PrinterList{{"Office", "", true}};
    });
    const auto start = std::chrono::steady_clock::now();
    // The discovery is blocked until set_value further down, so a join that waited for it would
    // never return. The Pending poll afterwards confirms that it was still running.
    join_print_workers();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_TRUE(std::holds_alternative<Pending>(receiver.poll()));
    release.set_value();
    Polled<PrinterList> polled = wait_for(receiver);
    ASSERT_TRUE(std::holds_alternative<PrinterList>(polled));
    EXPECT_EQ(std::get<PrinterList>(polled).front().name, "Office");
}

TEST(PrintThreads, TheLibraryRefusesBytesThatAreNoPdf) {
    auto discovery = spawn_printer_discovery();
    Polled<PrinterList> list = wait_for(discovery);
    // The list depends on the machine and may be empty, so the test checks only that one arrives.
    ASSERT_TRUE(std::holds_alternative<PrinterList>(list));
    // The default submission is used, so this goes through the print library itself. The four
    // bytes are a bare "%PDF" with nothing after it, and the refusal comes back as an ordinary
    // error outcome, not as a stopped worker.
    auto job = spawn_print_job({"P", 1}, {'%', 'P', 'D', 'F'});
    join_print_workers();
    Polled<JobOutcome> outcome = job.poll();
    ASSERT_TRUE(std::holds_alternative<JobOutcome>(outcome));
    EXPECT_EQ(std::get<JobOutcome>(outcome),
              JobOutcome(std::unexpected(
                  "the print-ready PDF could not be read for printing: no cross-reference table")));
}

}  // namespace
}  // namespace calvix::ui::printing
