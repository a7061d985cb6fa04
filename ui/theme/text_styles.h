// ui/theme/text_styles.h — the program's text styles and spacing, written
// into the toolkit's style objects so that the toolkit's own widgets use the
// program's font families and sizes.
#pragma once

#include "ui/toolkit/visuals.h"

namespace calvix::ui::toolkit {
class Context;
}

namespace calvix::ui::theme {

// Writes the five text styles (small 11 "ui", body 13 "ui", button 13 "ui",
// heading 18 "ui-bold", monospace 12 "mono"), the item spacing (6, 4), the
// button padding (6, 3) and the control height (22) into `visuals`.
void apply_interface_style(toolkit::Visuals& visuals);
// The same for the light and the dark style of `context`.
void apply_interface_style_all(toolkit::Context& context);

}  // namespace calvix::ui::theme
