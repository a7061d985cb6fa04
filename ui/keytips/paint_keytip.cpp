// ui/keytips/paint_keytip.cpp — the keytip badge painter.
#include "ui/keytips/paint_keytip.h"

#include "ui/app/app_access.h"
#include "ui/app/bar_text.h"
#include "ui/app/keytip_state.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::keytips {

void paint_keytip(const App& app, toolkit::Context& context, std::string_view keys, ImVec2 centre) {
    if (!keytips_of(app).on()) return;
    const std::string_view typed = keytips_of(app).prefix();
    if (keys.size() <= typed.size() || !keys.starts_with(typed)) return;
    const theme::Palette palette = theme::palette(context);
    const std::string_view rest = keys.substr(typed.size());
    const TextFont font = family_font("ui-bold", 10.5f);
    const ImVec2 size = text_size(font, rest);
    const ImVec2 min(centre.x - (size.x + 7) / 2, centre.y - (size.y + 3) / 2);
    const ImVec2 max(min.x + size.x + 7, min.y + size.y + 3);
    // Above every window of the frame: the ribbon, its menus and popups.
    ImDrawList& painter = *ImGui::GetForegroundDrawList();
    painter.AddRectFilled(min, max, palette.surface.packed(), 2);
    painter.AddRect(min, max, palette.text_secondary.packed(), 2, 0, 1);
    paint_text(painter, font, ImVec2(min.x + 3.5f, min.y + 1.5f), palette.text, rest);
}

void paint_keytip(const App& app, toolkit::Context& context, std::optional<std::string_view> keys,
                  ImVec2 centre) {
    if (keys) paint_keytip(app, context, *keys, centre);
}

}  // namespace calvix::ui::keytips
