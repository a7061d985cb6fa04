// ui/printing/print_dialog.cpp — the print dialog state, its polling and
// its settings block.
#include "ui/printing/print_dialog.h"

#include <imgui.h>

#include <algorithm>
#include <array>

#include "ostrel-libs/ui/combo/combo.h"
#include "ui/printing/printer_labels.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::printing {
namespace {

// While a thread works, the dialog looks at its channel this often.
constexpr double kPollMs = 100;

}  // namespace

// dialog_state_json puts these names into its "status" key, so changing one changes what callers
// of the print settings read.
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
    // Reached only by a kind whose value is none of the enumerators.
    return "idle";
}

// Each channel is closed here as soon as it has answered or lost its sender. That matters because
// can_submit and refresh read an open channel as work in flight, so one left open would block
// both.
void PrintDialog::poll_printers(toolkit::Repaint* repaint) {
    if (discovery) {
        Polled<PrinterList> polled = discovery->poll();
        if (auto* list = std::get_if<PrinterList>(&polled)) {
            printers = std::move(*list);
            // The list has already been moved into printers, and polled owns its own storage, so
            // the channel can be dropped before the list is examined.
            discovery.reset();
            const auto named = [&](const std::string& name) {
                return std::ranges::any_of(printers, [&](const auto& p) { return p.name == name; });
            };
            if (!named(selected_printer)) {
                const auto def =
                    std::ranges::find_if(printers, [](const auto& p) { return p.is_default; });
                // Example: "B" was chosen and the new list is A, C with C the default, so C is
                // selected. Without a default it would be A, and with an empty list the name
                // becomes empty.
                selected_printer = def != printers.end() ? def->name
                                   : printers.empty()    ? std::string()
                                                         : printers.front().name;
            }
            // A new list replaces whatever status was showing.
            status = printers.empty()
                         ? std::optional(PrintStatus{PrintStatus::Kind::NoPrinters, {}})
                         : std::nullopt;
        } else if (std::holds_alternative<SenderGone>(polled)) {
            // The printers of an earlier discovery and the selection stay, so after a failed
            // refresh can_submit can still be true.
            discovery.reset();
            status = PrintStatus{PrintStatus::Kind::DiscoveryFailed, {}};
        }
    }
    if (submission) {
        Polled<JobOutcome> polled = submission->poll();
        if (auto* outcome = std::get_if<JobOutcome>(&polled)) {
            // The first star reaches the expected value behind the pointer, the second its
            // receipt. Either text is moved out, which is fine because polled is discarded after
            // this.
            status = *outcome ? PrintStatus{PrintStatus::Kind::Submitted, std::move(**outcome)}
                              : PrintStatus{PrintStatus::Kind::Failed, std::move(outcome->error())};
            submission.reset();
        } else if (std::holds_alternative<SenderGone>(polled)) {
            status = PrintStatus{PrintStatus::Kind::WorkerStopped, {}};
            submission.reset();
        }
    }
    // The threads answer without an event: look again soon while they work.
    if (repaint && (discovery || submission)) repaint->request_after(kPollMs);
}

// An empty printer list makes any_of false, so nothing can be submitted before a discovery has
// delivered.
bool PrintDialog::can_submit() const noexcept {
    return !discovery && !submission &&
           std::ranges::any_of(printers, [&](const auto& p) { return p.name == selected_printer; });
}

// Returns false without touching the status when something is in flight, so the caller can tell
// that no new discovery began.
bool PrintDialog::refresh(const DiscoveryStarter& discover) {
    if (discovery || submission) return false;
    // Without a way to discover, the discovery fails at the next poll.
    discovery = discover ? discover() : one_shot_channel<PrinterList>().second;
    discovery_started = true;
    status = PrintStatus{PrintStatus::Kind::FindingPrinters, {}};
    return true;
}

PrintDialogLabels english_print_dialog_labels() {
    return {"Printer",   "Select a printer",     "Refresh printers",
            "Copies",    "Printer default",      "Two-sided printing",
            "One-sided", "Two-sided: long edge", "Two-sided: short edge",
            "Grayscale"};
}

void PrintDialog::show(toolkit::Context& context, std::string_view id,
                       const DiscoveryStarter& discover, const PrintDialogLabels& labels) {
    namespace ou = ostrel::ui;
    // discovery_started stays set after a failed discovery, so the dialog does not retry on each
    // frame; a later attempt has to come through refresh.
    if (!discovery_started && !discovery && !submission) refresh(discover);
    // Polling comes before drawing, so this frame already shows a list that has just arrived.
    poll_printers(&context.repaint());

    // A string_view need not end in a null character, hence the begin and end pointers.
    ImGui::PushID(id.data(), id.data() + id.size());
    ImGui::BeginDisabled(submission.has_value());
    // Keeps the boxes between 32 and 230 wide: 500 available gives 230, 180 gives 180, and 10
    // gives 32.
    const float width = std::min(230.0f, std::max(32.0f, ImGui::GetContentRegionAvail().x));

    ImGui::TextUnformatted(labels.printer_text.c_str());
    // shown[i] is read beside printers[i] below, so the labels must come one per printer and in
    // the same order.
    const std::vector<std::string> shown = printer_labels(printers);
    ou::Combo printer_box;
    printer_box.id_source = ou::id_of("printer");
    printer_box.width = width;
    if (selected_printer.empty()) {
        printer_box.selected_text = labels.placeholder_text;
    } else {
        // The bare name stands in while the chosen printer is not in the list; the loop replaces
        // it with the label when it finds a match.
        printer_box.selected_text = selected_printer;
        for (std::size_t i = 0; i < printers.size(); ++i)
            if (printers[i].name == selected_printer) {
                printer_box.selected_text = shown[i];
                break;
            }
    }
    ou::combo_popup_ui(context.memory(), std::move(printer_box), [&] {
        for (std::size_t i = 0; i < printers.size(); ++i) {
            // The index keeps the entries' ImGui IDs apart even if two labels are equal.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(shown[i].c_str(), printers[i].name == selected_printer) &&
                printers[i].name != selected_printer)
                selected_printer = printers[i].name;
            ImGui::PopID();
        }
    });

    ImGui::BeginDisabled(discovery.has_value());
    if (ImGui::Button(labels.refresh_text.c_str()) && !discovery && !submission) refresh(discover);
    ImGui::EndDisabled();

    // The label stands on the line of the field's text beside it.
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(labels.copies_text.c_str());
    ImGui::SameLine();
    constexpr std::uint32_t kMin = 1, kMax = 999;
    ImGui::SetNextItemWidth(80);
    ImGui::DragScalar("##copies", ImGuiDataType_U32, &copies, 1.0f, &kMin, &kMax, "%u",
                      ImGuiSliderFlags_AlwaysClamp);
    toolkit::note_item("field:copies");
    // The widget clamps what the user enters; this line also corrects a value set elsewhere, so 0
    // becomes 1 and 1200 becomes 999.
    copies = std::clamp(copies, kMin, kMax);

    ImGui::TextUnformatted(labels.two_sided_text.c_str());
    // The pairs point into labels and copy no text, so they are good only as long as the caller's
    // labels live, which covers this call.
    const std::array<std::pair<std::uint8_t, const std::string*>, 4> choices{{
        {kPrinterDefaultDuplex, &labels.printer_default_text},
        {static_cast<std::uint8_t>(ostrel::print::Duplex::Off), &labels.one_sided_text},
        {static_cast<std::uint8_t>(ostrel::print::Duplex::LongEdge), &labels.long_edge_text},
        {static_cast<std::uint8_t>(ostrel::print::Duplex::ShortEdge), &labels.short_edge_text},
    }};
    ou::Combo duplex_box;
    duplex_box.id_source = ou::id_of("duplex");
    duplex_box.width = width;
    // Stays as the shown text when duplex matches none of the four choices; the stored value is
    // not changed by that.
    duplex_box.selected_text = labels.printer_default_text;
    for (const auto& [value, text] : choices)
        if (value == duplex) duplex_box.selected_text = *text;
    ou::combo_popup_ui(context.memory(), std::move(duplex_box), [&] {
        for (const auto& [value, text] : choices)
            if (ImGui::Selectable(text->c_str(), value == duplex) && value != duplex)
                duplex = value;
    });

    ImGui::Checkbox(labels.grayscale_text.c_str(), &grayscale);
    ImGui::EndDisabled();
    ImGui::PopID();
}

PrintJobRequest PrintDialog::job_request() const {
    PrintJobRequest request;
    request.printer = selected_printer;
    request.copies = copies;
    // The byte is cast as it is, so the printer default travels on as a Duplex of value 255.
    request.duplex = static_cast<ostrel::print::Duplex>(duplex);
    request.grayscale = grayscale;
    return request;
}

}  // namespace calvix::ui::printing
