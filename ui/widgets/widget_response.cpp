// ui/widgets/widget_response.cpp — sensing a rectangle with the toolkit's button
// behaviour, plus the drag start and stop it does not report by itself.
#include "ui/widgets/widget_response.h"

#include <imgui_internal.h>

namespace calvix::ui {

namespace {

Response sense_rect(ImGuiID id, const ImRect& bb, Sense sense) {
    Response r;
    r.min = bb.Min;
    r.max = bb.Max;
    r.id = id;
    if (sense == Sense::Hover) {
        r.hovered = ImGui::ItemHoverable(bb, id);
        return r;
    }
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    bool hovered = false, held = false;
    const bool pressed =
        ImGui::ButtonBehavior(bb, id, &hovered, &held,
                              ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    r.hovered = hovered;
    const bool primary_held = held && ImGui::IsMouseDown(ImGuiMouseButton_Left);
    r.held = primary_held;

    // Whether this widget was being dragged in the previous frame.
    const ImGuiID drag_key = id ^ 0x5f3759dfu;
    const bool was_dragging = window->StateStorage.GetBool(drag_key, false);
    if (sense == Sense::ClickAndDrag)
        r.dragging = primary_held && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
    r.drag_started = r.dragging && !was_dragging;
    r.drag_stopped = was_dragging && !r.dragging;
    if (r.dragging != was_dragging) window->StateStorage.SetBool(drag_key, r.dragging);

    const bool right_release = ImGui::IsMouseReleased(ImGuiMouseButton_Right) &&
                               !ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    if (pressed) {
        if (right_release)
            r.secondary_clicked = true;
        else if (!was_dragging)
            r.clicked = true;
    }
    // A double click is reported with the click that ends it (the release of
    // its second press), so a widget sees the click first and then the
    // double click in the same frame.
    const ImGuiID double_key = id ^ 0x2545f491u;
    if (hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
        window->StateStorage.SetBool(double_key, true);
    if (ImGui::IsMouseReleased(ImGuiMouseButton_Left) &&
        window->StateStorage.GetBool(double_key, false)) {
        r.double_clicked = r.clicked;
        window->StateStorage.SetBool(double_key, false);
    }
    return r;
}

ImGuiID make_id(std::string_view text) {
    return ImGui::GetCurrentWindow()->GetID(text.data(), text.data() + text.size());
}

}  // namespace

void toggle_popup(const Response& button, std::string_view popup) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID popup_id = make_id(popup);
    const ImGuiID key = button.id ^ 0x7f4a7c15u;
    // The popup's state before the press: a press outside an open popup
    // closes it, and the click's release must not open it again.
    if (!button.held && !button.clicked)
        window->StateStorage.SetBool(key, ImGui::IsPopupOpen(popup_id, ImGuiPopupFlags_None));
    if (button.clicked) {
        if (!window->StateStorage.GetBool(key, false)) ImGui::OpenPopup(popup_id);
        window->StateStorage.SetBool(key, false);
    }
}

Response interact(std::string_view id_text, ImVec2 size, Sense sense) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID id = make_id(id_text);
    const ImRect bb(window->DC.CursorPos,
                    ImVec2(window->DC.CursorPos.x + size.x, window->DC.CursorPos.y + size.y));
    ImGui::ItemSize(size);
    if (!ImGui::ItemAdd(bb, id)) {
        Response r;
        r.min = bb.Min;
        r.max = bb.Max;
        r.id = id;
        return r;
    }
    return sense_rect(id, bb, sense);
}

Response interact_rect(std::string_view id_text, ImVec2 min, ImVec2 max, Sense sense) {
    const ImGuiID id = make_id(id_text);
    const ImRect bb(min, max);
    if (!ImGui::ItemAdd(bb, id, nullptr, ImGuiItemFlags_None)) {
        Response r;
        r.min = min;
        r.max = max;
        r.id = id;
        return r;
    }
    return sense_rect(id, bb, sense);
}

}  // namespace calvix::ui
