// ui/app/title_bar.h — the main window's title bar: the document title and,
// at its right end, the Search commands, Share, Comments and Dark Mode
// buttons with their menus.
#pragma once

#include "ui/theme/palette.h"

namespace calvix::ui {

class App;
class RightToLeft;
namespace toolkit {
class Context;
}

// Draws the four buttons from the layout's right edge leftwards, each
// centred on the row; gives the left edge of the space they took.
float title_bar_buttons(toolkit::Context& context, RightToLeft& layout, theme::Color icon_color,
                        float button_height, App& app);

// The title bar panel ("title_bar", 38 px): the buttons at the right and the
// document title centred, kept at least 12 px clear of them.
void title_bar(App& app, toolkit::Context& context, const theme::Palette& palette);

}  // namespace calvix::ui
