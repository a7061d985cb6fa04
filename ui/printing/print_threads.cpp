// ui/printing/print_threads.cpp — the print job and printer discovery
// threads, and the exit step that waits for the job threads.
#include "ui/printing/print_threads.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "ui/host/log.h"
#include "ui/limits.h"

namespace calvix::ui::printing {

namespace {

// A job thread and whether it ended by an exception.
struct Worker {
    // Must be joined before it is destroyed, since destroying a joinable std::thread terminates
    // the program.
    std::thread thread;
    // Shared with the thread's closure, so the flag outlives whichever of the two ends first.
    std::shared_ptr<std::atomic<bool>> failed;
};

struct Workers {
    std::mutex mutex;
    std::vector<Worker> list;
};

// Built on first use. The mutex guards the list, which spawn_print_job fills and
// join_print_workers empties.
Workers& print_workers() {
    static Workers workers;
    return workers;
}

}  // namespace

ostrel::print::JobSettings print_job_options(const PrintJobRequest& request) {
    ostrel::print::JobSettings options;
    options.document_name = "Tessary document";
    // An empty name leaves the printer option as JobSettings built it.
    if (!request.printer.empty()) options.printer = request.printer;
    // Brings a request into range instead of refusing it, so 0 copies becomes 1.
    options.copies = std::clamp<std::uint32_t>(request.copies, 1, kMaxPrintCopies);
    options.duplex = request.duplex;
    options.grayscale = request.grayscale;
    options.collate = true;
    options.fit_to_paper = true;
    return options;
}

OneShotReceiver<JobOutcome> spawn_print_job(PrintJobRequest request, std::vector<std::uint8_t> pdf,
                                            SubmitFn submit) {
    auto [sender, receiver] = one_shot_channel<JobOutcome>();
    auto failed = std::make_shared<std::atomic<bool>>(false);
    try {
        // The closure owns the sender, so the channel closes when the closure is destroyed,
        // whether the job ended, threw or never started. The flag is copied, because the Worker
        // below needs it too.
        std::thread thread([request = std::move(request), pdf = std::move(pdf),
                            submit = std::move(submit), sender = std::move(sender),
                            failed]() mutable {
            set_log_thread_name("print-submit");
            try {
                const ostrel::print::JobSettings options = print_job_options(request);
                // The callback drops both numbers: the channel has room for one message, and that
                // is the outcome.
                JobOutcome outcome = submit(pdf, options, [](std::uint64_t, std::uint64_t) {});
                sender.send(std::move(outcome));
            } catch (...) {
                // The sender goes with the thread: the App sees a stopped worker.
                failed->store(true);
            }
        });
        Workers& workers = print_workers();
        std::lock_guard lock(workers.mutex);
        workers.list.push_back(Worker{std::move(thread), std::move(failed)});
    } catch (const std::system_error&) {
        // The thread did not start: the sender is gone and the receiver says so.
    }
    // A structured binding is not moved implicitly on return, so without std::move the receiver
    // would be copied.
    return std::move(receiver);
}

OneShotReceiver<PrinterList> spawn_printer_discovery(DiscoverFn discover) {
    auto [sender, receiver] = one_shot_channel<PrinterList>();
    try {
        // Detached and not listed in print_workers, so join_print_workers does not wait for a slow
        // discovery at exit.
        std::thread([discover = std::move(discover), sender = std::move(sender)]() mutable {
            set_log_thread_name("print-discovery");
            try {
                sender.send(discover());
            } catch (...) {
                // No list: the receiver finds the sender gone.
            }
        }).detach();
    } catch (const std::system_error&) {
    }
    return std::move(receiver);
}

void join_print_workers() {
    std::vector<Worker> taken;
    {
        Workers& workers = print_workers();
        std::lock_guard lock(workers.mutex);
        // Swapping the list out keeps the lock short; the joins below can take long and would
        // otherwise block spawn_print_job.
        taken.swap(workers.list);
    }
    for (Worker& worker : taken) {
        if (worker.thread.joinable()) worker.thread.join();
        // Read after the join, when the thread can no longer change it.
        if (worker.failed->load())
            log_error("Tessary::print", "the print worker stopped unexpectedly during shutdown");
    }
}

PrintHooks shell_print_hooks() {
    PrintHooks hooks;
    hooks.spawn_print_job = [](PrintJobRequest request, std::vector<std::uint8_t> pdf) {
        return spawn_print_job(std::move(request), std::move(pdf));
    };
    hooks.spawn_printer_discovery = [] { return spawn_printer_discovery(); };
    return hooks;
}

}  // namespace calvix::ui::printing
