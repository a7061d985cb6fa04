// ui/keytips/paint_keytip.h — the keytip badge: the rest of a key sequence
// in a small box over the control it reaches, drawn above the ribbon, its
// menus and popups while keytip mode is on.
#pragma once

#include <imgui.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace calvix::ui {
struct KeytipState;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::keytips {

// Draws the badge of `keys` centred on `centre` when keytip mode is on and
// the typed keys are a proper prefix of `keys`; nothing otherwise. Each
// badge drawn is named "keytip:KEYS@X,Y" in the frame's widget map: the
// whole sequence and the badge's top-left corner.
void paint_keytip(const KeytipState& keytips, toolkit::Context& context, std::string_view keys,
                  ImVec2 centre);
void paint_keytip(const KeytipState& keytips, toolkit::Context& context,
                  std::optional<std::string_view> keys, ImVec2 centre);

// The badges of one control of a tab's body, centred as a row on `centre`
// (as a rule the middle of its bottom edge). They show one level at a
// time: with nothing typed only the tabs show theirs, and a tab's controls
// show theirs once a key has been typed. Several badges of one control sit
// side by side, so that none hides another.
void paint_control_keytips(const KeytipState& keytips, toolkit::Context& context,
                           std::span<const std::string_view> keys, ImVec2 centre);
void paint_control_keytip(const KeytipState& keytips, toolkit::Context& context,
                          std::optional<std::string_view> keys, ImVec2 centre);

}  // namespace calvix::ui::keytips
