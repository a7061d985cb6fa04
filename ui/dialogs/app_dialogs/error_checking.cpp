// ui/dialogs/app_dialogs/error_checking.cpp — Error Checking: one error
// cell at a time out of the report made when the dialog opened.
#include "ui/dialogs/app_dialogs/error_checking.h"

#include <imgui.h>

#include <algorithm>

#include "core/sheet_name.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/dialogs/json_reads.h"
#include "ui/dialogs/named_labels.h"
#include "ui/dialogs/window.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"

namespace calvix::ui::dialogs {

namespace {

// Turns the payload the dialog opened with into a list of entries and shows one per frame, with
// buttons that move through the list or shorten it. The list is made on the first draw and kept in
// the dialog's body state, so later frames work on that copy and never read the payload's cells
// again. While the list has entries, the position stays below its size, and each button keeps that
// true before the next frame indexes with it.
struct ErrorCheckState final : DialogBodyState {
    bool made = false;
    std::vector<ErrorCheckEntry> entries;
    std::size_t at = 0;
    bool ignored = false;
};

}  // namespace

std::vector<ErrorCheckEntry> error_check_entries(const nlohmann::json* payload) {
    std::vector<ErrorCheckEntry> out;
    if (!payload || !payload->is_object()) return out;
    // A missing "errors" or "circular" key, or one that is no array, adds nothing; the other list
    // is still read.
    if (const auto errors = payload->find("errors"); errors != payload->end() && errors->is_array())
        for (const nlohmann::json& e : *errors)
            out.push_back({quote_sheet_name(json_text(e, "sheet")) + "!" + json_text(e, "cell"),
                           json_text(e, "error"), json_text(e, "formula")});
    if (const auto circular = payload->find("circular");
        circular != payload->end() && circular->is_array())
        for (const nlohmann::json& c : *circular)
            if (c.is_string()) out.push_back({c.get<std::string>(), "Circular reference", {}});
    return out;
}

// With three entries and the last ignored, at is 2 and remaining is 2, so the result is min(2, 1)
// = 1. Ignoring the first gives 0, where the former second entry now sits. Zero is answered first
// because remaining - 1 would wrap around for an unsigned 0.
std::size_t after_ignore(std::size_t at, std::size_t remaining) noexcept {
    return remaining == 0 ? 0 : std::min(at, remaining - 1);
}

void error_checking_body(BodyFrame& frame) {
    const std::uint8_t language = frame.host.settings.language;
    ErrorCheckState& state = body_state<ErrorCheckState>(frame.dialog);
    // Reading again on a later frame would bring back the entries Ignore Error erased.
    if (!state.made) {
        state.entries =
            error_check_entries(frame.dialog.payload ? &*frame.dialog.payload : nullptr);
        state.made = true;
    }
    if (state.entries.empty()) {
        shown_wrapped_label(!frame.dialog.payload ? "The workbook could not be checked."
                            : state.ignored       ? "No more errors to check."
                                                  : "No errors were found in the workbook.");
        ImGui::Dummy(ImVec2(0, 8));
        if (translated_button("Close", language, 1)) frame.outcome.keep_open = false;
        return;
    }
    // A reference into the vector: the erase below invalidates it, so nothing after that button
    // may use it.
    const ErrorCheckEntry& entry = state.entries[state.at];
    shown_wrapped_label("Error in cell " + entry.place);
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::TextUnformatted("Value:");
    ImGui::SameLine();
    shown_label(entry.error);
    if (!entry.formula.empty()) {
        ImGui::TextUnformatted(std::string(tr("Formula:", language)).c_str());
        ImGui::SameLine();
        shown_wrapped_label(entry.formula);
    }
    ImGui::Dummy(ImVec2(0, 4));
    shown_label(std::to_string(state.at + 1) + " of " + std::to_string(state.entries.size()));
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::BeginDisabled(state.at == 0);
    if (translated_button("Previous", language) && state.at > 0) --state.at;
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(state.at + 1 >= state.entries.size());
    if (translated_button("Next", language) && state.at + 1 < state.entries.size()) ++state.at;
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (named_button("Ignore Error")) {
        state.entries.erase(state.entries.begin() + static_cast<std::ptrdiff_t>(state.at));
        state.at = after_ignore(state.at, state.entries.size());
        // Tells a list emptied by ignoring from one that was empty at the start.
        state.ignored = true;
    }
    ImGui::SameLine();
    if (translated_button("Close", language, 1)) frame.outcome.keep_open = false;
}

}  // namespace calvix::ui::dialogs
