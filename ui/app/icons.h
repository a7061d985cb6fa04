// ui/app/icons.h — the program's icons and the two small buttons that show
// them. The icon artwork is not drawn yet: every code paints a plain mark
// (a few codes a simple shape that says what they do), so the buttons work
// and can be found before their pictures exist.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/app/widget_response.h"
#include "ui/theme/palette.h"

struct ImDrawList;

namespace calvix::ui {

namespace toolkit {
class Context;
}

// Icon codes the bars use.
namespace icon {
inline constexpr std::uint8_t kDropDown = 47;
inline constexpr std::uint8_t kCollapse = 48;
inline constexpr std::uint8_t kClose = 49;
inline constexpr std::uint8_t kEnter = 50;
inline constexpr std::uint8_t kInsertFunction = 51;
inline constexpr std::uint8_t kPlus = 52;
inline constexpr std::uint8_t kChevronLeft = 53;
inline constexpr std::uint8_t kChevronRight = 54;
inline constexpr std::uint8_t kNormalView = 55;
inline constexpr std::uint8_t kPageLayoutView = 56;
inline constexpr std::uint8_t kPageBreakView = 57;
inline constexpr std::uint8_t kMinus = 58;
inline constexpr std::uint8_t kComments = 69;
inline constexpr std::uint8_t kInformation = 70;
inline constexpr std::uint8_t kWarning = 88;
inline constexpr std::uint8_t kShare = 101;
inline constexpr std::uint8_t kSearch = 102;
inline constexpr std::uint8_t kDarkMode = 104;
inline constexpr std::uint8_t kAllSheets = 106;
}  // namespace icon

// Paints icon `code` into the rectangle in `color`.
void paint_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::uint8_t code, theme::Color color,
                const theme::Palette& palette);

// A width × height button that senses clicks, fills its hover or pressed
// background from the palette, paints the icon centred in a 16 × 16 square
// and shows the tooltip (translated, line breaks as blanks) on hover.
Response icon_button(toolkit::Context& context, std::uint8_t code, theme::Color color,
                     std::string_view tooltip, float width, float height);

// A 23-px-high button: a 16-px icon centred 12 px from the left, the label
// (translated, 12.5 px) from 24 px, and with `arrow` a small drop-down
// arrow at the right; the tooltip translated.
Response small_button(toolkit::Context& context, std::uint8_t code, std::string_view label,
                      std::string_view tooltip, bool arrow);

// The width small_button takes for this label and arrow.
float small_button_width(toolkit::Context& context, std::string_view label, bool arrow);

// Shows `text` (translated) as the hovered widget's tooltip.
void show_tooltip(toolkit::Context& context, std::string_view text);

}  // namespace calvix::ui
