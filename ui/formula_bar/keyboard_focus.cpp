// ui/formula_bar/keyboard_focus.cpp — the keyboard focus record.
#include "ui/formula_bar/keyboard_focus.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

constexpr toolkit::Id kRecord = toolkit::id_of("calvix.keyboard_focus");

// A toolkit text field is being typed in.
bool toolkit_field_active() {
    const ImGuiContext* g = ImGui::GetCurrentContext();
    return g && g->ActiveId != 0 && g->InputTextState.ID == g->ActiveId;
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
