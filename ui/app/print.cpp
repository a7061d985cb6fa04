// ui/app/print.cpp — printing from the interface: the engine composes the
// workbook as a PDF, the shell's print hook submits it on a thread of its
// own, and each frame the outcome is taken and reported once (a toast for a
// submitted job, a message box for a failed one). Nothing is reported as
// printed that the print library did not confirm.
#include "core/base64.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "ui/app/app.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

using printing::PrintStatus;

CommandOutcome App::submit_print_job(Json params) {
    if (!panes.print_dialog.can_submit())
        return std::unexpected(engine::CommandError::message(
            "Select an available printer in File > Print before submitting."));
    CommandOutcome result = execute_command(engine::command_ids::kFilePrint, std::move(params));
    if (!result) return result;
    const auto base64 = result->is_object() ? result->find("base64") : result->end();
    if (!result->is_object() || base64 == result->end() || !base64->is_string())
        return std::unexpected(
            engine::CommandError::message("The print command did not produce a PDF."));
    std::optional<std::vector<std::uint8_t>> pdf =
        base64_decode_bytes(base64->get_ref<const std::string&>());
    if (!pdf)
        return std::unexpected(engine::CommandError::message("Couldn't decode the generated PDF."));
    const std::size_t bytes = pdf->size();
    // Without the shell's print thread nothing can be sent: say so rather
    // than pretend the job went out.
    if (!panes.print_hooks.spawn_print_job)
        return std::unexpected(
            engine::CommandError::message("Printing is not available in this version yet."));
    printing::OneShotReceiver<printing::JobOutcome> answer =
        panes.print_hooks.spawn_print_job(panes.print_dialog.job_request(), std::move(*pdf));
    if (panes.print_dialog.submission)
        return std::unexpected(
            engine::CommandError::message("A print job is already being submitted."));
    panes.print_dialog.submission = std::move(answer);
    panes.print_dialog.status = PrintStatus{PrintStatus::Kind::Submitting, {}};
    panes.last_print_status.reset();
    return Json{{"printing", true}, {"bytes", bytes}, {"pending", true}};
}

void App::poll_print_status(toolkit::Context& context) {
    // While a thread works the dialog asks for a frame 100 ms on.
    panes.print_dialog.poll_printers(&context.repaint());
    const std::optional<PrintStatus>& status = panes.print_dialog.status;
    if (status == panes.last_print_status) return;
    panes.last_print_status = status;
    if (!status) return;
    switch (status->kind) {
        case PrintStatus::Kind::Submitted:
            toast = Toast{print_status_message(*status, ui_state.language), now_ms()};
            context.repaint().request();
            break;
        case PrintStatus::Kind::Failed:
        case PrintStatus::Kind::WorkerStopped:
            show_error(
                engine::CommandError::message(print_status_message(*status, ui_state.language)));
            context.repaint().request();
            break;
        default:
            break;
    }
}

}  // namespace calvix::ui
