// ui/dialogs/command_result_view.cpp — the result dialogs and their JSON text.
#include "ui/dialogs/command_result_view.h"

#include <imgui.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/json_text.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui {

namespace {

using nlohmann::json;

// The cap covers the text and its vertical padding together; longer results scroll inside the
// child area.
constexpr float kMaxHeight = 360;
// The cap is on the text alone: the window's padding and the scrollbar's width are added to it.
constexpr float kMaxWidth = 560;

}  // namespace

// Both opening and drawing ask this table, so an id added here is run by open_result_dialog and
// drawn by show_result_dialog with no other change. The views point at constants and outlive the
// returned struct.
std::optional<ResultDialog> result_dialog(DialogId id) noexcept {
    switch (id) {
        case DialogId::Statistics:
            return ResultDialog{"Workbook Statistics",
                                engine::command_ids::kReviewWorkbookStatistics};
        case DialogId::Accessibility:
            return ResultDialog{"Accessibility", engine::command_ids::kReviewCheckAccessibility};
        case DialogId::ErrorChecking:
            return ResultDialog{"Error Checking", engine::command_ids::kFormulasErrorChecking};
        case DialogId::EvaluateFormula:
            return ResultDialog{"Evaluate Formula", engine::command_ids::kFormulasEvaluateFormula};
        default:
            return std::nullopt;
    }
}

std::optional<Dialog> open_result_dialog(engine::Engine& engine, DialogId id) {
    const std::optional<ResultDialog> kind = result_dialog(id);
    if (!kind) return std::nullopt;
    Dialog d = Dialog::make(id, std::string(kind->title), json::object());
    if (auto result = engine::run_command_text(engine, kind->command, json::object()))
        d.payload = std::move(*result);
    return d;
}

std::string pretty_result_text(const json& value) {
    return pretty_json_text(value);
}

void command_result_view(const JsonBox& result, toolkit::Context& context) {
    context.make_current();
    // A missing result becomes a JSON null, so the view reads "null" rather than staying empty.
    const std::string text = pretty_result_text(result ? *result : json());
    const TextFont font = family_font("mono", 13);
    // Push and pop hang on the same test, since ImGui's font stack must be balanced when the font
    // is not found.
    if (font.font) ImGui::PushFont(font.font);
    // The text goes through "%s" because a result may hold percent signs, which ImGui would
    // otherwise read as format codes.
    ImGui::TextWrapped("%s", text.c_str());
    if (font.font) ImGui::PopFont();
}

// Returns before drawing anything when the open dialog is of another kind, and leaves that dialog
// in place.
void show_result_dialog(AppAccess& app, toolkit::Context& context) {
    WindowUiState& window = window_of(app);
    if (!window.dialog) return;
    const std::optional<DialogId> id = dialog_id_of(window.dialog->name);
    const auto kind = id ? result_dialog(*id) : std::nullopt;
    if (!kind) return;
    const std::uint8_t lang = ui_state_of(app).language;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    bool open = true;
    // ImGui takes the window's identity from the part after "###" alone, so a change of language
    // alters the title but keeps the same window.
    const std::string label = std::string(tr(kind->title, lang)) + "###calvix.result_dialog";
    if (ImGui::Begin(label.c_str(), &open,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoSavedSettings)) {
        // The area shrinks to the text and stops growing at 360 points.
        const std::string text =
            pretty_result_text(window.dialog->payload ? *window.dialog->payload : json());
        // Measured in the font command_result_view draws with; another font here would give the
        // area a wrong size.
        const TextFont font = family_font("mono", 13);
        if (font.font) ImGui::PushFont(font.font);
        const ImVec2 size = ImGui::CalcTextSize(text.c_str(), nullptr, false, kMaxWidth);
        if (font.font) ImGui::PopFont();
        const ImGuiStyle& style = ImGui::GetStyle();
        // Room for the scrollbar is added even when none shows, so a bar that appears does not
        // narrow the lines below the measured width.
        const float width =
            std::min(size.x, kMaxWidth) + 2 * style.WindowPadding.x + style.ScrollbarSize;
        // With a vertical padding of 8, text 100 high gives 116, while text 500 high gives 360 and
        // scrolls.
        const float height = std::min(size.y + 2 * style.WindowPadding.y, kMaxHeight);
        ImGui::BeginChild("##result", ImVec2(width, height), false);
        command_result_view(window.dialog->payload, context);
        ImGui::EndChild();
    }
    // ImGui wants End after every Begin, also when Begin returned false for a collapsed or clipped
    // window.
    ImGui::End();
    // Dropped only after drawing, since the payload shown above belongs to the dialog. Escape is
    // not consumed when the close button already closed it.
    if (!open || context.consume_key(toolkit::Key::Escape)) window.dialog.reset();
}

}  // namespace calvix::ui
