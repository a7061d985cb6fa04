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
class App;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::keytips {

// Draws the badge of `keys` centred on `centre` when keytip mode is on and
// the typed keys are a proper prefix of `keys`; nothing otherwise.
void paint_keytip(const App& app, toolkit::Context& context, std::string_view keys, ImVec2 centre);
void paint_keytip(const App& app, toolkit::Context& context, std::optional<std::string_view> keys,
                  ImVec2 centre);

}  // namespace calvix::ui::keytips
