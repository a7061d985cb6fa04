// ui/backstage/print_page.cpp — the Print page.
#include "ui/backstage/print_page.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "ui/app_state/backstage_context.h"
#include "ui/app_state/backstage_state.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/panes_state.h"
#include "ui/backstage/print_preview.h"
#include "ui/backstage/tiles.h"
#include "ui/i18n/tr.h"
#include "ui/widgets/combo_instances.h"

namespace calvix::ui::backstage {

namespace {

constexpr std::uint8_t kIconPrint = 120;
constexpr float kSettingsWidth = 250;
constexpr float kColumnGap = 24;

// The labels are matched to the fields by position alone, so their order here must follow
// PrintDialogLabels.
printing::PrintDialogLabels translated_labels(std::uint8_t lang) {
    auto t = [lang](std::string_view s) { return std::string(tr(s, lang)); };
    return {t("Printer"),   t("Select a printer"),     t("Refresh printers"),
            t("Copies"),    t("Printer default"),      t("Two-sided printing"),
            t("One-sided"), t("Two-sided: long edge"), t("Two-sided: short edge"),
            t("Grayscale")};
}

// Draws the controls and writes the user's choices straight into `state`. `params` was built
// before this ran, so a Print click sends the settings the current preview was composed with, and
// a choice changed here takes effect on the next frame.
void print_settings_column(PageFrame& f, const Json& params, PrintPageState& state) {
    const BackstageContext& view = f.view;
    if (view.panes.print_hooks.spawn_printer_discovery) {
        view.panes.print_dialog.show(f.context, "calvix_print_settings",
                                     view.panes.print_hooks.spawn_printer_discovery,
                                     translated_labels(f.language));
        if (view.panes.print_dialog.status) {
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kSettingsWidth);
            ImGui::TextWrapped(
                "%s", print_status_message(*view.panes.print_dialog.status, f.language).c_str());
            ImGui::PopTextWrapPos();
        }
    }
    const bool enabled = printing_possible(view);
    // The order of the conditions matters: a cell edit is finished only after a real click, and if
    // that fails no job is submitted.
    if (backstage_tile(f, kIconPrint, tr("Print", f.language), enabled).clicked &&
        view.services.finish_cell_edit()) {
        CommandOutcome r = view.services.submit_print_job(params);
        if (!r) view.commands.show_error(std::move(r.error()));
        // With the shell's print service the page stays and its status line
        // follows the job; without one nothing was sent, so it stays too.
        f.request.close = false;
    }
    ImGui::Dummy(ImVec2(0, 16));
    print_scope_combo(f.context, state.entire_workbook, state.page_index, f.language);
    announce_last_item(f, tr("Print What", f.language));
    ImGui::Dummy(ImVec2(0, 8));
    // The checkbox flips a copy, so the announcement reports the value as it was before the click
    // and the state changes in one place below.
    bool fit = state.fit_to_page;
    const std::string fit_label(tr("Fit Sheet on One Page", f.language));
    const bool fit_clicked = ImGui::Checkbox(fit_label.c_str(), &fit);
    announce_last_item(f, fit_label, state.fit_to_page);
    if (fit_clicked && fit != state.fit_to_page) {
        state.fit_to_page = fit;
        // Fitting changes how many pages there are, so the old page number no longer means the
        // same page.
        state.page_index = 0;
    }
    ImGui::Dummy(ImVec2(0, 8));
    if (ImGui::Button(std::string(tr("Page Setup\u2026", f.language)).c_str()))
        view.commands.open_dialog(DialogId::PageSetup, Json::object());
}

}  // namespace

// Serves both the preview command and the print job, which keeps the two in step. "fitToPage" is
// present only when chosen: the plain case is just {"sheets": "active"}.
Json print_parameters(const PrintPageState& state) {
    Json params{{"sheets", state.entire_workbook ? "all" : "active"}};
    if (state.fit_to_page) params["fitToPage"] = true;
    return params;
}

// Reruns the preview command only when the cached keys differ from the present ones. With no
// document it returns false and leaves the old cache as it is.
bool refresh_print_preview(const BackstageContext& view, PrintPageState& state,
                           const Json& params) {
    auto doc = view.engine.active_document();
    if (!doc) return false;
    const std::uint8_t scope = state.entire_workbook ? 1 : 0;
    // A stored scope of 2 matches neither choice (0 active, 1 all), so it forces a run whatever
    // the other keys hold.
    const bool current = state.preview_scope != 2 && state.preview_scope == scope &&
                         state.preview_doc == (*doc)->id &&
                         state.preview_edit == (*doc)->edit_count &&
                         state.preview_fit == state.fit_to_page;
    if (current) return false;
    auto result =
        engine::run_command_text(view.engine, engine::command_ids::kFilePrintPreview, params);
    // A failure is remembered as null: nothing to print until a key changes.
    state.preview_result = std::make_shared<const Json>(result ? std::move(*result) : Json());
    // The command may have been the first to touch the document: read again.
    doc = view.engine.active_document();
    // The keys are stored after a failure as well; without that a failing command would run again
    // on every frame.
    state.preview_scope = scope;
    state.preview_doc = doc ? (*doc)->id : 0;
    state.preview_edit = doc ? (*doc)->edit_count : 0;
    state.preview_fit = state.fit_to_page;
    // preview_picture compares this counter with its own, so raising it is what makes the page
    // picture redraw.
    ++state.preview_runs;
    return true;
}

// Returns copies, so the list stays valid for the frame even if the cached result is replaced. The
// null left by a failed run isn't an object and gives an empty list, which the preview column
// shows as "Nothing to print."
std::vector<Json> preview_page_list(const PrintPageState& state) {
    if (!state.preview_result || !state.preview_result->is_object()) return {};
    const Json& preview = *state.preview_result;
    const auto it = preview.find("pageList");
    if (it == preview.end() || !it->is_array()) return {};
    return it->get<std::vector<Json>>();
}

// Without a job service the tile stays live, and the click's outcome comes from `submit_print_job`
// instead.
bool printing_possible(const BackstageContext& view) {
    if (!view.panes.print_hooks.spawn_print_job) return true;
    return view.panes.print_dialog.can_submit();
}

// The order is needed: the parameters come from the state, the refresh uses them, and the page
// list is read from the refreshed result. Only then are the columns drawn, since the settings
// column may change the state.
void print_page(PageFrame& f) {
    if (!f.view.engine.active_document()) {
        ui_text_label(f, "No workbook is open.");
        return;
    }
    PrintPageState& state = f.state.print_page_state;
    const Json params = print_parameters(state);
    refresh_print_preview(f.view, state, params);
    const std::vector<Json> pages = preview_page_list(state);

    // The page's width less the settings column and the gap between them.
    const float preview_width = std::max(
        std::min(ImGui::GetContentRegionAvail().x, kPageMaxWidth) - kSettingsWidth - kColumnGap,
        1.0f);
    const float start_x = ImGui::GetCursorPosX();
    ImGui::BeginGroup();
    ImGui::PushItemWidth(kSettingsWidth);
    ImGui::Dummy(ImVec2(kSettingsWidth, 0));
    print_settings_column(f, params, state);
    ImGui::PopItemWidth();
    ImGui::EndGroup();
    ImGui::SameLine(0, 0);
    // Placed from the recorded start rather than after the group, so a wide control in the
    // settings column can't push the preview sideways.
    ImGui::SetCursorPosX(start_x + kSettingsWidth + kColumnGap);
    ImGui::BeginGroup();
    print_preview_column(f, pages, state, params, preview_width);
    ImGui::EndGroup();
}

}  // namespace calvix::ui::backstage
