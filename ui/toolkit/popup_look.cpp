// ui/toolkit/popup_look.cpp — the theme's look for pop-ups and hover texts.
#include "ui/toolkit/popup_look.h"

#include <functional>
#include <memory>
#include <string>

#include "ostrel-libs/ui/combo/combo.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::toolkit {

void apply_popup_look(ImGuiStyle& style, const ImGuiStyle& theme) {
    style.WindowPadding = theme.WindowPadding;
    style.PopupBorderSize = theme.PopupBorderSize;
    style.PopupRounding = theme.PopupRounding;
    style.WindowBorderSize = theme.PopupBorderSize;
    style.WindowRounding = theme.PopupRounding;
    style.Colors[ImGuiCol_PopupBg] = theme.Colors[ImGuiCol_PopupBg];
    style.Colors[ImGuiCol_WindowBg] = theme.Colors[ImGuiCol_PopupBg];
    style.Colors[ImGuiCol_Border] = theme.Colors[ImGuiCol_Border];
}

PopupLook::PopupLook() {
    const Context* context = Context::current();
    if (!context) return;
    ImGuiStyle look = ImGui::GetStyle();
    apply_popup_look(look, context->current_visuals().style);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, look.WindowPadding);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, look.PopupBorderSize);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupRounding, look.PopupRounding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, look.WindowBorderSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, look.WindowRounding);
    vars_ = 5;
    for (const ImGuiCol c : {ImGuiCol_PopupBg, ImGuiCol_WindowBg, ImGuiCol_Border})
        ImGui::PushStyleColor(c, look.Colors[c]);
    colours_ = 3;
}

PopupLook::~PopupLook() {
    ImGui::PopStyleColor(colours_);
    ImGui::PopStyleVar(vars_);
}

void tooltip(std::string_view text) {
    Context* context = Context::current();
    if (context && context->hover_texts_paused()) return;
    // Marks outside the atlas's base set (the Shift arrow of a shortcut,
    // a translation's letters) are baked for the frames that follow.
    if (context) context->need_glyphs(text);
    {
        const PopupLook look;
        ImGui::BeginTooltip();
    }
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (context) {
        const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        context->widgets().note("tooltip", at.x, at.y, size.x, size.y);
        context->widgets().note("tooltip:" + std::string(text), at.x, at.y, size.x, size.y);
    }
    ImGui::EndTooltip();
}

void install_popup_look() {
    ostrel::ui::set_popup_look(
        std::make_shared<const std::function<void(ImGuiStyle&)>>([](ImGuiStyle& style) {
            if (const Context* context = Context::current())
                apply_popup_look(style, context->current_visuals().style);
        }));
}

}  // namespace calvix::ui::toolkit
