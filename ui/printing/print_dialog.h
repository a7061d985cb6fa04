// ui/printing/print_dialog.h — PrintDialog: the print state the App keeps:
// the discovery and the submission in flight, the status the user sees, and
// the print settings (printer, copies, duplex, grayscale) over the printers
// found.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/printing/print_threads.h"

namespace calvix::ui::printing {

struct PrintStatus {
    enum class Kind : std::uint8_t {
        FindingPrinters,
        NoPrinters,
        DiscoveryFailed,
        Submitting,
        Submitted,  // text: the receipt
        Failed,     // text: the error
        WorkerStopped,
    };
    Kind kind = Kind::FindingPrinters;
    std::string text;

    friend bool operator==(const PrintStatus&, const PrintStatus&) = default;
};

// The status's name for agents ("findingPrinters" …); "idle" for none.
std::string_view print_status_name(const std::optional<PrintStatus>& status) noexcept;

struct PrintDialog {
    static constexpr std::uint8_t kPrinterDefaultDuplex = 255;

    std::optional<OneShotReceiver<PrinterList>> discovery;
    std::optional<OneShotReceiver<JobOutcome>> submission;
    std::optional<PrintStatus> status;
    std::string printer;
    std::uint32_t copies = 1;
    bool grayscale = false;
    std::uint8_t duplex = kPrinterDefaultDuplex;
    PrinterList printers;

    // Takes what the discovery and the job threads sent: a printer list
    // (keeping the chosen printer while it is listed, else the default, else
    // the first) and a job's outcome. Once per frame.
    void poll_printers();
    // No discovery and no submission in flight, and the chosen printer is
    // one of those found (exact name).
    bool ready() const noexcept;
    // Starts a discovery through `discover` unless one or a submission is in
    // flight; the status becomes finding printers.
    bool refresh_printers(const std::function<OneShotReceiver<PrinterList>()>& discover);
    // The job record for the current settings.
    PrintJobRequest job_request() const;
};

}  // namespace calvix::ui::printing
