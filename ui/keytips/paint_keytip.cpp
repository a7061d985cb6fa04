// ui/keytips/paint_keytip.cpp — the keytip badge painter.
#include "ui/keytips/paint_keytip.h"

#include <array>
#include <string>

#include "ui/app_state/keytip_state.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::keytips {

namespace {

// Room between two badges of one control.
constexpr float kBadgeGap = 2;
// A control has at most a few badges (one per group its menu holds).
constexpr std::size_t kMostBadges = 16;

TextFont badge_font() {
    return family_font("ui-bold", 10.5f);
}

// Whether `keys` gets a badge now: keytip mode is on and the typed keys
// are a proper prefix of them.
bool shows(const KeytipState& keytips, std::string_view keys) {
    if (!keytips.on()) return false;
    const std::string_view typed = keytips.prefix();
    return keys.size() > typed.size() && keys.starts_with(typed);
}

// What the badge of `keys` says: the rest after the typed keys.
std::string_view rest_of(const KeytipState& keytips, std::string_view keys) {
    return keys.substr(keytips.prefix().size());
}

ImVec2 badge_size(std::string_view rest) {
    const ImVec2 text = text_size(badge_font(), rest);
    return ImVec2(text.x + 7, text.y + 3);
}

void paint_badge(toolkit::Context& context, std::string_view keys, std::string_view rest,
                 ImVec2 min) {
    const theme::Palette palette = theme::palette(context);
    const ImVec2 size = badge_size(rest);
    const ImVec2 max(min.x + size.x, min.y + size.y);
    // Above every window of the frame: the ribbon, its menus and popups.
    ImDrawList& painter = *ImGui::GetForegroundDrawList();
    painter.AddRectFilled(min, max, palette.surface.packed(), 2);
    painter.AddRect(min, max, palette.text_secondary.packed(), 2, 0, 1);
    paint_text(painter, badge_font(), ImVec2(min.x + 3.5f, min.y + 1.5f), palette.text, rest);
    // One sequence may show on two controls (a group both menus hold), so
    // the name carries the badge's place as well.
    const std::string name = "keytip:" + std::string(keys) + "@" +
                             std::to_string(static_cast<int>(min.x)) + "," +
                             std::to_string(static_cast<int>(min.y));
    context.widgets().note(name, min.x, min.y, size.x, size.y);
}

}  // namespace

void paint_keytip(const KeytipState& keytips, toolkit::Context& context, std::string_view keys,
                  ImVec2 centre) {
    if (!shows(keytips, keys)) return;
    const std::string_view rest = rest_of(keytips, keys);
    const ImVec2 size = badge_size(rest);
    paint_badge(context, keys, rest, ImVec2(centre.x - size.x / 2, centre.y - size.y / 2));
}

void paint_keytip(const KeytipState& keytips, toolkit::Context& context,
                  std::optional<std::string_view> keys, ImVec2 centre) {
    if (keys) paint_keytip(keytips, context, *keys, centre);
}

void paint_control_keytips(const KeytipState& keytips, toolkit::Context& context,
                           std::span<const std::string_view> keys, ImVec2 centre) {
    // With nothing typed the tab strip's badges are the only level shown.
    if (keytips.prefix().empty()) return;
    std::array<std::string_view, kMostBadges> drawn{};
    std::size_t count = 0;
    float width = -kBadgeGap;
    for (const std::string_view k : keys)
        if (shows(keytips, k) && count < drawn.size()) {
            drawn[count++] = k;
            width += badge_size(rest_of(keytips, k)).x + kBadgeGap;
        }
    float x = centre.x - width / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view rest = rest_of(keytips, drawn[i]);
        const ImVec2 size = badge_size(rest);
        paint_badge(context, drawn[i], rest, ImVec2(x, centre.y - size.y / 2));
        x += size.x + kBadgeGap;
    }
}

void paint_control_keytip(const KeytipState& keytips, toolkit::Context& context,
                          std::optional<std::string_view> keys, ImVec2 centre) {
    if (keys) paint_control_keytips(keytips, context, std::span(&*keys, 1), centre);
}

}  // namespace calvix::ui::keytips
