// ui/ribbon/home/home_tab.h — the Home tab's body: Clipboard, Font,
// Alignment, Number, Styles, Cells and Editing, left to right with a
// separator between groups, its lines drawn from the interface rows; its
// boxes, and the texts and parsing they need.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/value.h"
#include "model/styles/style.h"
#include "ui/ribbon/controls/ribbon_controls.h"
#include "ui/ribbon/tab_frame.h"
#include "ui/theme/palette.h"
#include "ui/widgets/font_sizes.h"

namespace calvix::ui {

struct RibbonContext;
namespace toolkit {
class Context;
}

// Draws the body; `drawn`, when given, receives every control by name.
void home_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn);

// What one control of the tab is handed: the tab frame every tab body draws
// with, and the active cell's style read once for the frame.
struct HomeFrame : TabFrame {
    model::Style style;

    HomeFrame(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn,
              model::Style style)
        : TabFrame(ribbon, context, drawn), style(std::move(style)) {}
};

// The boxes standing in the places of the font name, font size and number
// format rows.
void font_name_box(const HomeFrame& home);
void font_size_box(const HomeFrame& home);
void number_format_box(const HomeFrame& home);

// The font list and the size list of the Font group's boxes.
std::span<const std::string_view> ribbon_font_names() noexcept;
std::span<const std::string_view> ribbon_font_sizes() noexcept;

// The category name the number-format box shows for a format code.
std::string_view number_format_category_name(std::string_view code);
// The preset names of the number-format list, in order.
std::span<const std::string_view> number_format_presets() noexcept;
// One entry's label: the name padded to 12 characters, three blanks, the
// preview.
std::string number_format_label(std::string_view name, std::string_view preview);
// The preview of `value` through the preset `name` (empty for an empty
// value).
std::string number_format_preview(std::string_view name, const Value& value, bool date1904);
// The list's labels in `language`: one per preset previewing `value`, then
// "More Number Formats…".
std::vector<std::string> number_format_labels(const Value& value, bool date1904,
                                              std::uint8_t language);

}  // namespace calvix::ui
