// ui/printing/print_dialog.h — PrintDialog: the print state the App keeps:
// the discovery and the submission in flight, the status the user sees, and
// the print settings (printer, copies, duplex, grayscale) over the printers
// found; `show` draws them as the File view's print settings block, with the
// captions the caller passes (translated).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/printing/print_threads.h"

namespace calvix::ui::toolkit {
class Context;
class Repaint;
}  // namespace calvix::ui::toolkit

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

// The dialog's captions, from the caller (the File view passes them
// translated): the dialog draws no text of its own.
struct PrintDialogLabels {
    std::string printer_text;
    std::string placeholder_text;
    std::string refresh_text;
    std::string copies_text;
    std::string printer_default_text;
    std::string two_sided_text;
    std::string one_sided_text;
    std::string long_edge_text;
    std::string short_edge_text;
    std::string grayscale_text;
};

// The captions in English ("Printer", "Select a printer" …).
PrintDialogLabels english_print_dialog_labels();

using DiscoveryStarter = std::function<OneShotReceiver<PrinterList>()>;

struct PrintDialog {
    static constexpr std::uint8_t kPrinterDefaultDuplex = 255;

    std::optional<OneShotReceiver<PrinterList>> discovery;
    std::optional<OneShotReceiver<JobOutcome>> submission;
    std::optional<PrintStatus> status;
    std::string selected_printer;
    std::uint32_t copies = 1;
    bool grayscale = false;
    std::uint8_t duplex = kPrinterDefaultDuplex;
    PrinterList printers;
    // Set once the first discovery has started; never cleared.
    bool discovery_started = false;

    // Takes what the discovery and the job threads sent, without waiting: a
    // printer list (keeping the chosen printer while it is listed, else the
    // default, else the first) and a job's outcome. Once per frame; while a
    // channel stays open it asks `repaint` (when given) for a frame 100 ms on.
    void poll_printers(toolkit::Repaint* repaint = nullptr);
    // No discovery and no submission in flight, and the chosen printer is
    // one of those found (exact name).
    bool can_submit() const noexcept;
    // Starts a discovery through `discover` unless one or a submission is in
    // flight; the status becomes finding printers.
    bool refresh(const DiscoveryStarter& discover);
    // Draws the settings block into the current window under `id`: the
    // printer box, Refresh, copies, the two-sided box and grayscale, all
    // disabled while a submission is in flight. The first call starts a
    // discovery.
    void show(toolkit::Context& context, std::string_view id, const DiscoveryStarter& discover,
              const PrintDialogLabels& labels);
    // The job record for the current settings.
    PrintJobRequest job_request() const;
};

}  // namespace calvix::ui::printing
