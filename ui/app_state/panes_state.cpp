// ui/app_state/panes_state.cpp — the print status as the interface words it.
#include "ui/app_state/panes_state.h"

#include <string_view>

#include "core/unicode.h"
#include "ui/i18n/tr.h"

namespace calvix::ui {

namespace {

using printing::PrintStatus;

std::string replaced(std::string_view text, std::string_view slot, std::string_view by) {
    std::string out(text);
    if (const std::size_t at = out.find(slot); at != std::string::npos)
        out.replace(at, slot.size(), by);
    return out;
}

}  // namespace

std::string print_status_message(const PrintStatus& status, std::uint8_t language) {
    switch (status.kind) {
        case PrintStatus::Kind::FindingPrinters:
            return std::string(tr("Finding printers\u2026", language));
        case PrintStatus::Kind::NoPrinters:
            return std::string(
                tr("No printers found. Configure a system printer or export a PDF.", language));
        case PrintStatus::Kind::DiscoveryFailed:
            return std::string(tr("Printer discovery failed.", language));
        case PrintStatus::Kind::Submitting:
            return std::string(tr("Submitting print job\u2026", language));
        case PrintStatus::Kind::Submitted:
            if (trim_white_space(status.text).empty())
                return std::string(tr("Print job submitted.", language));
            return replaced(tr("Print job submitted: {receipt}", language), "{receipt}",
                            status.text);
        case PrintStatus::Kind::Failed:
            return replaced(tr("Print failed: {error}", language), "{error}",
                            tr_message(language_from_index(language), status.text));
        case PrintStatus::Kind::WorkerStopped:
            return std::string(tr("Print failed: the printing worker stopped.", language));
    }
    return {};
}

}  // namespace calvix::ui
