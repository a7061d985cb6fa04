// ui/widgets/buttons.h — the interface's buttons with icons: the ribbon's
// large, split and toggle buttons, the small row buttons, icon buttons of
// the bars and panes, and the hover texts they share (the translated
// tooltip on one line, with the shortcut of its command when it names one).
// Immediate-mode functions run every frame; none keeps state of its own.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/theme/palette.h"
#include "ui/widgets/icon_painter.h"
#include "ui/widgets/tooltip.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

// The hover text of a button: the translated tooltip, line breaks as blanks,
// with its shortcut in parentheses when it has one.
std::string tooltip_text(const toolkit::Context& context, Tooltip tooltip);

// Shows `text` (translated, line breaks as blanks) as the hovered widget's
// tooltip.
void show_tooltip(toolkit::Context& context, std::string_view text);

// The laid-out label of a large ribbon button and the button's width. The
// lines are views into the label laid out, which must outlive them; they are
// held in place, as a button is laid out every frame. A label of more lines
// than there is room for keeps the rest, line feeds and all, in the last.
struct LabelLines {
    static constexpr std::size_t kMaxLines = 4;
    std::array<std::string_view, kMaxLines> lines{};
    std::array<float, kMaxLines> widths{};
    std::size_t count = 0;  // the lines in use
    float width = 44;
};
LabelLines large_button_label(const toolkit::Context& context, std::string_view translated_label,
                              bool with_chevron);

// A 72-point-high ribbon button: a 30-point icon above a one- or two-line
// label, with `has_menu` a chevron after the label.
Response large_button(toolkit::Context& context, Icon icon, std::string_view label, Tooltip tooltip,
                      bool has_menu);
// The same look split in two: the top 38 points run the command, the rest
// (label and chevron) opens the menu.
std::pair<Response, Response> large_split_button(toolkit::Context& context, Icon icon,
                                                 std::string_view label, Tooltip tooltip);

// A 23-point row button: a 16-point icon, the label (empty: icon only) and
// with `has_menu` a chevron at its right.
Response small_button(toolkit::Context& context, Icon icon, std::string_view label, Tooltip tooltip,
                      bool has_menu);
// The width small_button takes for this label and chevron.
float small_button_width(const toolkit::Context& context, std::string_view label, bool has_menu);
// A labelled row button whose right 14 points open a menu: (command, arrow).
std::pair<Response, Response> small_split_button(toolkit::Context& context, Icon icon,
                                                 std::string_view label, Tooltip tooltip);
// A labelled row button that shows an on state.
Response small_toggle_button(toolkit::Context& context, Icon icon, std::string_view label,
                             Tooltip tooltip, bool selected);

// An icon alone, centred in a width × height box, in `color`.
Response icon_button(toolkit::Context& context, Icon icon, theme::Color color, Tooltip tooltip,
                     float width, float height);
// A one-character button; a check or cross the interface font lacks is
// drawn as its icon.
Response glyph_button(toolkit::Context& context, std::string_view character, Tooltip tooltip);
// A 38 × 24 icon button with a menu arrow, and the current colour as a bar
// under the icon when given: (command clicked, arrow part).
std::pair<bool, Response> split_icon_button(toolkit::Context& context, Icon icon,
                                            std::optional<theme::Color> bar, Tooltip tooltip);
// A 26 × 24 icon button that shows a checked state.
Response icon_toggle_button(toolkit::Context& context, Icon icon, bool checked, Tooltip tooltip);

}  // namespace calvix::ui
