// ui/app/filtered_list_popup.cpp — the popup list with its filter field.
#include "ui/app/filtered_list_popup.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "core/unicode.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

// Lowers both texts on each call and looks for the filter anywhere in the label, not just at its
// start: "EET" finds "Sheet1".
bool list_filter_matches(std::string_view label, std::string_view filter) {
    if (filter.empty()) return true;
    return lowercase_full(label).find(lowercase_full(filter)) != std::string::npos;
}

std::optional<std::string> filtered_list_popup(toolkit::Context& context, const Response& anchor,
                                               std::string_view id, std::string_view current,
                                               const std::vector<ListEntry>& entries, bool filter) {
    const std::string popup(id);
    toggle_popup(anchor, popup);
    const toolkit::Id filter_id = toolkit::id_with(toolkit::id_of(popup), "filter");
    if (!ImGui::IsPopupOpen(popup.c_str())) {
        // The filter text is dropped while the popup is closed, so each opening starts with an
        // empty field.
        context.memory().remove<std::string>(filter_id);
        return std::nullopt;
    }
    // Above the button (the sheet tabs sit at the bottom of the window), or
    // below it when there is no room above.
    const ImGuiStyle& style = ImGui::GetStyle();
    // The popup's height reckoned before it is drawn: list, padding and filter row. With a padding
    // of 8 and no filter it is 236, so a button whose top lies 300 below the viewport's top has
    // room above.
    const float height =
        220 + style.WindowPadding.y * 2 + (filter ? ImGui::GetFrameHeightWithSpacing() : 0.0f);
    const bool above = anchor.min.y - height >= ImGui::GetMainViewport()->Pos.y;
    // A vertical pivot of 1 sets the popup's bottom edge on the button's top, 0 its top edge on
    // the button's bottom. The place is set only as the popup appears.
    ImGui::SetNextWindowPos(ImVec2(anchor.min.x, above ? anchor.min.y : anchor.max.y),
                            ImGuiCond_Appearing, ImVec2(0, above ? 1.0f : 0.0f));
    if (!ImGui::BeginPopup(popup.c_str())) return std::nullopt;
    std::optional<std::string> picked;
    std::string text = context.memory().get<std::string>(filter_id).value_or(std::string());
    if (filter) {
        if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
        ImGui::SetNextItemWidth(220);
        ImGui::InputTextWithHint("##filter", "Type to filter\u2026", &text);
        context.memory().insert(filter_id, text);
    }
    ImGui::BeginChild("list", ImVec2(220, 220));
    for (const ListEntry& entry : entries) {
        if (!list_filter_matches(entry.label, filter ? text : std::string_view())) continue;
        // The key, not the label, makes the ImGui id, so entries with equal labels stay separate.
        ImGui::PushID(entry.key.c_str());
        if (ImGui::Selectable(entry.label.c_str(), entry.key == current)) picked = entry.key;
        ImGui::PopID();
    }
    ImGui::EndChild();
    if (picked) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return picked;
}

}  // namespace calvix::ui
