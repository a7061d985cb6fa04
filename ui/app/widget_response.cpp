// ui/app/widget_response.cpp — sensing a rectangle with the toolkit's button
// behaviour, plus the drag start and stop it does not report by itself.
#include "ui/app/widget_response.h"

#include <imgui_internal.h>

namespace calvix::ui {

namespace {

// Turns a rectangle and an id into one frame's Response. Both entry points make the id in the
// current window, register the item with ImGui and, unless ItemAdd rejects it, hand it to
// sense_rect; a rejected item reports only its rectangle and id. Drag starts and stops come from
// comparing this frame with a flag kept in the window's StateStorage.
Response sense_rect(ImGuiID id, const ImRect& bb, Sense sense) {
    Response r;
    r.min = bb.Min;
    r.max = bb.Max;
    r.id = id;
    // Returns before ButtonBehavior, so a hover-only rectangle never becomes the active item.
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
    // ButtonBehavior also holds for the right button; this keeps such a hold from counting as a
    // drag.
    const bool primary_held = held && ImGui::IsMouseDown(ImGuiMouseButton_Left);
    r.held = primary_held;

    // Whether this widget was being dragged in the previous frame.
    const ImGuiID drag_key = id ^ 0x5f3759dfu;
    const bool was_dragging = window->StateStorage.GetBool(drag_key, false);
    if (sense == Sense::ClickAndDrag)
        r.dragging = primary_held && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
    // With dragging false, true, true, false over four frames, the start is reported in the second
    // and the stop in the fourth.
    r.drag_started = r.dragging && !was_dragging;
    r.drag_stopped = was_dragging && !r.dragging;
    if (r.dragging != was_dragging) window->StateStorage.SetBool(drag_key, r.dragging);

    // When both buttons are released in one frame, the press counts as a primary click.
    const bool right_release = ImGui::IsMouseReleased(ImGuiMouseButton_Right) &&
                               !ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    // The release that ends a drag can also arrive as a press; was_dragging is still true then, so
    // no click is reported.
    if (pressed) {
        if (right_release)
            r.secondary_clicked = true;
        else if (!was_dragging)
            r.clicked = true;
    }
    r.double_clicked = hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    return r;
}

// Passing both ends of the text means it needs no terminating null.
ImGuiID make_id(std::string_view text) {
    return ImGui::GetCurrentWindow()->GetID(text.data(), text.data() + text.size());
}

}  // namespace

Response interact(std::string_view id_text, ImVec2 size, Sense sense) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID id = make_id(id_text);
    const ImRect bb(window->DC.CursorPos,
                    ImVec2(window->DC.CursorPos.x + size.x, window->DC.CursorPos.y + size.y));
    // Moves the layout cursor on, so the rectangle must be taken before this.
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
