// ui/dialogs/zoom.cpp — the Zoom dialog's opening values, body and custom
// row; the preset, the percentage and the OK command stay in step through
// the dialog's field setter, and the body reads them from its ZoomState.
#include "ui/dialogs/zoom.h"

#include <imgui.h>

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/dialogs/typed_state.h"
#include "ui/dialogs/window.h"
#include "ui/dialogs/zoom_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/input.h"
#include "ui/widgets/fitted_text.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui::dialogs {

namespace {

constexpr float kPercentWidth = 80;

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kPresets = {
    {{"200", "200%"}, {"100", "100%"}, {"75", "75%"}, {"50", "50%"}, {"25", "25%"}}};

// A record made elsewhere takes its values once.
const ZoomState& zoom_state(Dialog& dialog) {
    return typed_state_of<ZoomState>(dialog, *dialog.values);
}

}  // namespace

Dialog open_zoom_dialog(const DialogsContext& host) {
    std::uint16_t zoom = 100;
    if (auto doc = host.engine.active_document()) {
        const model::Workbook& wb = (*doc)->workbook();
        if ((*doc)->active_sheet() < wb.sheets.size()) zoom = wb.sheet((*doc)->active_sheet()).zoom;
    }
    const double w = host.services.grid_rect() ? host.services.grid_rect()->width : 1200.0;
    const double h = host.services.grid_rect() ? host.services.grid_rect()->height : 700.0;
    Dialog d = Dialog::make(DialogId::Zoom, "Zoom",
                            Json{{"percent", zoom},
                                 {"preset", zoom_preset_for_percent(zoom)},
                                 {"viewWidth", w},
                                 {"viewHeight", h}});
    d.ok_command = engine::command_ids::kViewZoom;
    d.typed_state = std::make_shared<ZoomState>(*d.values);
    return d;
}

std::int64_t zoom_shown_percent(const Json* percent) {
    if (!percent || !percent->is_number()) return 100;
    if (percent->is_number_integer()) {
        if (percent->is_number_unsigned()) {
            const std::uint64_t u = percent->get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                       ? std::numeric_limits<std::int64_t>::max()
                       : static_cast<std::int64_t>(u);
        }
        return percent->get<std::int64_t>();
    }
    const double v = percent->get<double>();
    if (std::isnan(v)) return 0;
    constexpr double kMax = 9223372036854775807.0;
    if (v >= kMax) return std::numeric_limits<std::int64_t>::max();
    if (v <= -kMax) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::llround(v));
}

void zoom_custom_row(std::string_view preset, std::uint8_t language, Dialog& dialog) {
    const std::string caption = std::string(tr("Custom", language)) + ":";
    // The caption gives way to the field and its "%" on the same line.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float after = kPercentWidth + ImGui::CalcTextSize("%").x + 2 * style.ItemSpacing.x;
    const std::string fitted =
        fitted_text(caption, ImGui::GetContentRegionAvail().x - after - ImGui::GetFrameHeight() -
                                 style.ItemInnerSpacing.x);
    if (ImGui::RadioButton((fitted + "###zoom_custom").c_str(), preset == "custom"))
        dialog.set_field("preset", "custom");
    whole_text_on_hover(fitted, caption);
    ImGui::SameLine();
    const std::int64_t shown = zoom_state(dialog).shown_percent();
    int value = static_cast<int>(std::clamp<std::int64_t>(shown, -2147483647, 2147483647));
    ImGui::SetNextItemWidth(kPercentWidth);
    // The field's limits hold whatever the user drags or types.
    if (ImGui::DragInt("##zoom_percent", &value, 1.0f, 10, 400, "%d",
                       ImGuiSliderFlags_AlwaysClamp) &&
        value != shown)
        dialog.set_field("percent", std::clamp(value, 10, 400));
    ImGui::SameLine();
    ImGui::TextUnformatted("%");
}

void zoom_dialog_body(Dialog& dialog, std::uint8_t language) {
    strong_label(tr("Magnification", language));
    // A click sets its value as an agent would: the setter keeps preset,
    // percentage and OK command in step for both.
    const ZoomState& state = zoom_state(dialog);
    for (const auto& [value, caption] : kPresets)
        if (ImGui::RadioButton(std::string(caption).c_str(), state.preset() == value))
            dialog.set_field("preset", std::string(value));
    if (ImGui::RadioButton(std::string(tr("Fit selection", language)).c_str(),
                           state.preset() == "fit"))
        dialog.set_field("preset", "fit");
    zoom_custom_row(state.preset(), language, dialog);
}

void zoom_dialog(BodyFrame& frame) {
    const std::uint8_t lang = frame.host.settings.language;
    zoom_dialog_body(frame.dialog, lang);
    dialog_button_row(frame.context, lang, frame.outcome, frame.take_keys);
}

}  // namespace calvix::ui::dialogs
