// ui/printing/print_threads.h — printing and printer discovery on threads of
// their own, so that the UI never waits for the print system. Each start
// returns the receiving end of a one-message channel. Job threads are kept
// until exit, which waits for them (a job is never cut off); discovery
// threads are detached and never waited for.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/expected.h"
#include "ostrel-libs/print/print.h"
#include "ui/printing/one_shot.h"

namespace calvix::ui::printing {

struct PrintJobRequest {
    std::string printer;
    std::uint32_t copies = 1;
    ostrel::print::Duplex duplex = ostrel::print::Duplex::PrinterDefault;
    bool grayscale = false;
};

// A job's outcome: the print library's receipt text, or its error text.
using JobOutcome = calvix::Expected<std::string, std::string>;
using PrinterList = std::vector<ostrel::print::PrinterInfo>;

// The print library's submission (replaceable in tests).
using SubmitFn =
    std::function<JobOutcome(std::span<const std::uint8_t>, const ostrel::print::JobSettings&,
                             const ostrel::print::PrintProgress&)>;
using DiscoverFn = std::function<PrinterList()>;

// The options handed to the print library: copies 0 made 1, above 999 made 999.
ostrel::print::JobSettings print_job_options(const PrintJobRequest& request);

// Starts a "print-submit" thread that submits `pdf`; its handle is kept for
// join_print_workers.
OneShotReceiver<JobOutcome> spawn_print_job(PrintJobRequest request, std::vector<std::uint8_t> pdf,
                                            SubmitFn submit = ostrel::print::submit_print_job);
// Starts a detached "print-discovery" thread that lists the printers.
OneShotReceiver<PrinterList> spawn_printer_discovery(
    DiscoverFn discover = ostrel::print::discover_printers);
// Waits for every job thread started so far, in start order (exit step).
void join_print_workers();

// The shell's print hooks as the App calls them.
struct PrintHooks {
    std::function<OneShotReceiver<JobOutcome>(PrintJobRequest, std::vector<std::uint8_t>)>
        spawn_print_job;
    std::function<OneShotReceiver<PrinterList>()> spawn_printer_discovery;
};
// The hooks backed by the threads above and the print library.
PrintHooks shell_print_hooks();

}  // namespace calvix::ui::printing
