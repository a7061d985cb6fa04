// ui/dialogs/macros/trust_bar.cpp — the script trust bar and the shortcut
// letter field.
#include "ui/dialogs/macros/trust_bar.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/macro_run/macro_run.h"
#include "ui/toolkit/popup_look.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/bar_layout.h"

namespace calvix::ui::dialogs {

// Only an explicit false counts: an entry whose "trusted" is missing or not a boolean does not
// raise the bar. One such entry is enough, so true followed by false gives true, and an empty
// array gives false.
bool scripts_untrusted(const JsonBox& list) {
    if (!list || !list->is_array()) return false;
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) continue;
        const auto trusted = entry.find("trusted");
        if (trusted != entry.end() && trusted->is_boolean() && !trusted->get<bool>()) return true;
    }
    return false;
}

void script_trust_bar(const DialogsContext& host, JsonBox& list) {
    if (!scripts_untrusted(list)) return;
    ImGui::AlignTextToFramePadding();
    ImGui::TextDisabled("Scripts in this workbook came from a file and are disabled.");
    ImGui::SameLine();
    // The click is kept until the tooltip is done, because IsItemHovered asks about the item drawn
    // last, which must still be the button.
    const bool clicked = ImGui::Button("Trust Scripts");
    if (ImGui::IsItemHovered())
        toolkit::tooltip("Let this workbook's scripts run for the rest of this session");
    if (clicked) trust_workbook_scripts(host, list);
}

// Replaces the caller's list in place. If fetching fails the list is emptied, so the bar
// disappears rather than showing an outdated state.
void trust_workbook_scripts(const DialogsContext& host, JsonBox& list) {
    // Whatever trusting answers, the list is asked again and shows the truth.
    (void)host.services.run_macro_command(engine::command_ids::kAutomateTrustScripts,
                                          nlohmann::json{{"trusted", true}}, false);
    auto fresh = engine::run_command_text(host.engine, engine::command_ids::kViewMacros,
                                          nlohmann::json::object());
    if (fresh)
        list = std::move(*fresh);
    else
        list.reset();
}

// Placed from the right edge: Cancel is drawn first and OK lands to its left. Only OK can be
// disabled.
std::pair<bool, bool> ok_cancel_row(bool ok_enabled) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The label plus the padding on both sides: 40 wide with a padding of 4 gives 48.
    const auto width = [&](const char* label) {
        return ImGui::CalcTextSize(label).x + style.FramePadding.x * 2;
    };
    RightToLeft row = RightToLeft::in_window();
    // Keeps the row's left edge but starts it at the cursor's height, below what has been drawn so
    // far.
    row = RightToLeft(row.left(), ImGui::GetCursorScreenPos().y, ImGui::GetFrameHeight());
    row.place(width("Cancel"), ImGui::GetFrameHeight());
    const bool cancel = ImGui::Button("Cancel");
    toolkit::note_item("button:Cancel");
    row.space(style.ItemSpacing.x);
    row.place(width("OK"), ImGui::GetFrameHeight());
    ImGui::BeginDisabled(!ok_enabled);
    const bool ok = ImGui::Button("OK") && ok_enabled;
    toolkit::note_item("button:OK");
    ImGui::EndDisabled();
    return {ok, cancel};
}

// Touches only a to z ('k' is 107 - 97 + 65 = 75, 'K'); the bytes of multi-byte UTF-8 characters
// pass through unchanged.
std::string ascii_upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void shortcut_letter_field(std::string& text, std::string_view id) {
    ImGui::AlignTextToFramePadding();
#ifdef __APPLE__
    // Only the shown prefix differs on macOS; `text` holds the typed letter on both platforms.
    ImGui::TextUnformatted("\u2318 \u21E7 +");
#else
    ImGui::TextUnformatted(kShortcutPrefix.data(), kShortcutPrefix.data() + kShortcutPrefix.size());
#endif
    ImGui::SameLine();
    ImGui::SetNextItemWidth(24);
    // Two bytes of room: the toolkit keeps one for the terminator.
    char buffer[2] = {text.empty() ? '\0' : text[0], '\0'};
    const std::string label = "##" + std::string(id);
    // `text` is replaced only on an edit. Upper-casing runs on every frame, so a lower-case letter
    // set from elsewhere is changed too.
    if (ImGui::InputText(label.c_str(), buffer, sizeof buffer)) text = buffer;
    text = ascii_upper(std::move(text));
}

}  // namespace calvix::ui::dialogs
