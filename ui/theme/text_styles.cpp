// ui/theme/text_styles.cpp — the program's text styles and spacing.
#include "ui/theme/text_styles.h"

#include <algorithm>
#include <array>

#include "ui/toolkit/context.h"

namespace calvix::ui::theme {

namespace {

void set_style(toolkit::Visuals& visuals, toolkit::TextStyle style, float size,
               const char* family) {
    std::erase_if(visuals.text_styles, [style](const auto& entry) { return entry.first == style; });
    visuals.text_styles.emplace_back(style,
                                     toolkit::FontId{size, toolkit::FontFamily::named(family)});
}

}  // namespace

void apply_interface_style(toolkit::Visuals& visuals) {
    set_style(visuals, toolkit::TextStyle::Body, 13, "ui");
    set_style(visuals, toolkit::TextStyle::Button, 13, "ui");
    set_style(visuals, toolkit::TextStyle::Small, 11, "ui");
    set_style(visuals, toolkit::TextStyle::Heading, 18, "ui-bold");
    set_style(visuals, toolkit::TextStyle::Monospace, 12, "mono");
    visuals.style.ItemSpacing = ImVec2(6, 4);
    visuals.style.FramePadding = ImVec2(6, 3);
    visuals.interact_height = 22;
}

void apply_interface_style_all(toolkit::Context& context) {
    for (const toolkit::Theme theme : {toolkit::Theme::Dark, toolkit::Theme::Light}) {
        toolkit::Visuals visuals = context.visuals(theme);
        apply_interface_style(visuals);
        context.set_visuals(theme, std::move(visuals));
    }
}

}  // namespace calvix::ui::theme
