// ui/formula_bar/keyboard_focus.cpp — the keyboard focus record.
#include "ui/formula_bar/keyboard_focus.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

constexpr toolkit::Id kRecord = toolkit::id_of("calvix.keyboard_focus");

// A toolkit text field is being typed in, or held the keyboard as this
// frame began: the keys of this frame are its own even when one of them
// (Enter, Escape, Tab) ended its edit before the grid reads them, which a
// field drawn earlier in the frame (a task pane's, the ribbon's) does.
bool toolkit_field_active() {
    const ImGuiContext* g = ImGui::GetCurrentContext();
    if (!g || g->InputTextState.ID == 0) return false;
    return g->InputTextState.ID == g->ActiveId || g->InputTextState.ID == g->ActiveIdPreviousFrame;
}

}  // namespace

KeyboardFocus keyboard_focus(const toolkit::Context& context) {
    context.make_current();
    if (toolkit_field_active()) return {FocusOwner::Other, 0};
    if (auto id = context.memory().get<toolkit::Id>(kRecord)) return {FocusOwner::Ours, *id};
    return {};
}

void request_keyboard_focus(toolkit::Context& context, toolkit::Id widget) {
    context.make_current();
    if (toolkit_field_active()) ImGui::ClearActiveID();
    context.memory().insert<toolkit::Id>(kRecord, widget);
}

void surrender_keyboard_focus(toolkit::Context& context, toolkit::Id widget) {
    if (auto id = context.memory().get<toolkit::Id>(kRecord); id && *id == widget)
        context.memory().remove<toolkit::Id>(kRecord);
}

}  // namespace calvix::ui
