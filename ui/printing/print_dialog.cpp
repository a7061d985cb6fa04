// ui/printing/print_dialog.cpp — the print dialog state and its polling.
#include "ui/printing/print_dialog.h"

#include <algorithm>

namespace calvix::ui::printing {

std::string_view print_status_name(const std::optional<PrintStatus>& status) noexcept {
    if (!status) return "idle";
    switch (status->kind) {
        case PrintStatus::Kind::FindingPrinters:
            return "findingPrinters";
        case PrintStatus::Kind::NoPrinters:
            return "noPrinters";
        case PrintStatus::Kind::DiscoveryFailed:
            return "discoveryFailed";
        case PrintStatus::Kind::Submitting:
            return "submitting";
        case PrintStatus::Kind::Submitted:
            return "submitted";
        case PrintStatus::Kind::Failed:
            return "failed";
        case PrintStatus::Kind::WorkerStopped:
            return "workerStopped";
    }
    return "idle";
}

void PrintDialog::poll_printers() {
    if (discovery) {
        Polled<PrinterList> polled = discovery->poll();
        if (auto* list = std::get_if<PrinterList>(&polled)) {
            printers = std::move(*list);
            discovery.reset();
            const auto named = [&](const std::string& name) {
                return std::ranges::any_of(printers, [&](const auto& p) { return p.name == name; });
            };
            if (!named(printer)) {
                const auto def =
                    std::ranges::find_if(printers, [](const auto& p) { return p.is_default; });
                printer = def != printers.end() ? def->name
                          : printers.empty()    ? std::string()
                                                : printers.front().name;
            }
            if (status && status->kind == PrintStatus::Kind::FindingPrinters)
                status = printers.empty()
                             ? std::optional(PrintStatus{PrintStatus::Kind::NoPrinters, {}})
                             : std::nullopt;
        } else if (std::holds_alternative<SenderGone>(polled)) {
            discovery.reset();
            if (status && status->kind == PrintStatus::Kind::FindingPrinters)
                status = PrintStatus{PrintStatus::Kind::DiscoveryFailed, {}};
        }
    }
    if (submission) {
        Polled<JobOutcome> polled = submission->poll();
        if (auto* outcome = std::get_if<JobOutcome>(&polled)) {
            status = *outcome ? PrintStatus{PrintStatus::Kind::Submitted, std::move(**outcome)}
                              : PrintStatus{PrintStatus::Kind::Failed, std::move(outcome->error())};
            submission.reset();
        } else if (std::holds_alternative<SenderGone>(polled)) {
            status = PrintStatus{PrintStatus::Kind::WorkerStopped, {}};
            submission.reset();
        }
    }
}

bool PrintDialog::ready() const noexcept {
    return !discovery && !submission &&
           std::ranges::any_of(printers, [&](const auto& p) { return p.name == printer; });
}

bool PrintDialog::refresh_printers(const std::function<OneShotReceiver<PrinterList>()>& discover) {
    if (discovery || submission) return false;
    // Without a way to discover, the discovery fails at the next poll.
    discovery = discover ? discover() : one_shot_channel<PrinterList>().second;
    status = PrintStatus{PrintStatus::Kind::FindingPrinters, {}};
    return true;
}

PrintJobRequest PrintDialog::job_request() const {
    PrintJobRequest request;
    request.printer = printer;
    request.copies = copies;
    request.duplex = static_cast<ostrel::print::Duplex>(duplex);
    request.grayscale = grayscale;
    return request;
}

}  // namespace calvix::ui::printing
