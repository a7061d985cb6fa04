// ui/app_state/visuals.cpp — the toolkit visuals made from the palette.
#include "ui/app_state/visuals.h"

#include "ui/theme/palette.h"
#include "ui/theme/text_styles.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

ImVec4 vec(theme::Color c) {
    return ImGui::ColorConvertU32ToFloat4(c.packed());
}

// Starts from the toolkit's stock visuals for `which` and overwrites only the entries below, so
// whatever is not named here keeps its stock value. One role often goes to two places: packed into
// the toolkit's own field and as floats into the ImGui style, and the two must be changed together
// to stay alike.
toolkit::Visuals themed(toolkit::Theme which, const theme::Palette& p) {
    toolkit::Visuals v = toolkit::Visuals::stock(which);
    ImGuiStyle& s = v.style;
    v.selection_fill = p.accent_soft.packed();
    s.Colors[ImGuiCol_TextSelectedBg] = vec(p.accent_soft);
    s.Colors[ImGuiCol_Header] = vec(p.accent_soft);
    v.selection_stroke = p.accent.packed();
    v.selection_stroke_width = 1;
    s.Colors[ImGuiCol_NavHighlight] = vec(p.accent);
    v.hyperlink = p.accent.packed();
    // Labels and inactive widgets write in the text colour.
    s.Colors[ImGuiCol_Text] = vec(p.text);
    s.Colors[ImGuiCol_Border] = vec(p.line_strong);
    s.FrameBorderSize = 1;
    // A button at rest has no fill; its frame is the 1-wide border set above, and the fill appears
    // with the hovered and active colours below.
    s.Colors[ImGuiCol_Button] = ImVec4(0, 0, 0, 0);
    s.FrameRounding = 2;
    s.GrabRounding = 2;
    s.Colors[ImGuiCol_ButtonHovered] = vec(p.hover);
    s.Colors[ImGuiCol_HeaderHovered] = vec(p.hover);
    s.Colors[ImGuiCol_FrameBgHovered] = vec(p.hover);
    // ImGui has a single FrameRounding for all states, so the rounding under the pointer is kept
    // in the toolkit's own field.
    v.hovered_rounding = 3;
    s.Colors[ImGuiCol_ButtonActive] = vec(p.pressed);
    s.Colors[ImGuiCol_HeaderActive] = vec(p.pressed);
    s.Colors[ImGuiCol_FrameBgActive] = vec(p.pressed);
    s.WindowRounding = 10;
    s.Colors[ImGuiCol_WindowBg] = vec(p.surface_3);
    s.Colors[ImGuiCol_PopupBg] = vec(p.surface_3);
    s.PopupRounding = 8;
    v.panel_fill = p.background.packed();
    v.extreme_background = p.surface_base.packed();
    s.Colors[ImGuiCol_FrameBg] = vec(p.surface_base);
    v.popup_shadow = toolkit::Shadow{p.black_translucent.packed(), 0, 4, 16, 0};
    return v;
}

}  // namespace

// Both themes are installed whatever `dark` says; `dark` only chooses the preference. Each theme
// is built from its own stock visuals and its own palette, so neither depends on the other or on
// the order of the two calls.
void apply_interface_visuals(toolkit::Context& context, bool dark) {
    context.set_visuals(toolkit::Theme::Light,
                        themed(toolkit::Theme::Light, theme::Palette::light()));
    context.set_visuals(toolkit::Theme::Dark,
                        themed(toolkit::Theme::Dark, theme::Palette::dark_set()));
    context.set_fallback_theme(toolkit::Theme::Light);
    context.set_theme_preference(dark ? toolkit::ThemePreference::Dark
                                      : toolkit::ThemePreference::Light);
    theme::apply_interface_style_all(context);
}

}  // namespace calvix::ui
