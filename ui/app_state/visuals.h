// ui/app_state/visuals.h — the program's look installed into the toolkit: both
// themes' visuals from the palette, and the theme preference.
#pragma once

namespace calvix::ui {

namespace toolkit {
class Context;
}

// Installs the light and dark visuals, falls back to light when the system
// reports no theme, and prefers dark when `dark` is set, else light.
void apply_interface_visuals(toolkit::Context& context, bool dark);

}  // namespace calvix::ui
