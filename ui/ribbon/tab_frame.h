// ui/ribbon/tab_frame.h — what the tab bodies draw with: the
// frame's shared reads (palette, keytip prefix, the control record), the
// badges, the buttons by icon code, the check boxes, the outlines of an
// active button and the drop-downs whose bodies the tabs draw themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/sheet.h"
#include "ui/app_state/active_sheet.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/window_state.h"
#include "ui/command_rows/dialog_id.h"
#include "ui/ribbon/controls/ribbon_controls.h"
#include "ui/theme/palette.h"
#include "ui/widgets/icon_painter.h"
#include "ui/widgets/tooltip.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

// A tab body's view of one frame.
struct TabFrame {
    const RibbonContext& ribbon;
    toolkit::Context& context;
    theme::Palette palette;
    RibbonControls* drawn = nullptr;
    // The keys typed so far in keytip mode (empty while it is off).
    std::string_view keys;

    TabFrame(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn);

    void note(std::string_view name, const Response& r) const {
        if (drawn) drawn->note(name, r);
        note_ribbon_control(context, name, r);
    }
    // Badges at the centre of a control's bottom edge: its one command's,
    // the one standing for several commands, or one per group of its menu.
    void badge(std::string_view command, const Response& r) const;
    void group_badge(std::span<const std::string_view> commands, const Response& r) const;
    void group_prefix_badges(std::span<const std::string_view> commands, const Response& r) const;

    void send(std::string_view command, Json params = Json::object()) const;
    void open(DialogId dialog, Json params = Json::object()) const;
    // Whether the pending control request names `command`; it is cleared
    // when it does.
    bool take_pending(std::string_view command) const;
};

// The space between two groups, with the layout continuing on the line.
void tab_separator();

// A large button noted under `name`.
Response tab_large(const TabFrame& tab, std::string_view name, Icon icon, std::string_view label,
                   Tooltip tooltip, bool arrow);
// A small row button noted under `name`.
Response tab_small(const TabFrame& tab, std::string_view name, Icon icon, std::string_view label,
                   Tooltip tooltip, bool arrow);

// A caption on the line after the control before it, as high as a row
// button, in the frame's language.
void tab_caption(const TabFrame& tab, std::string_view text);

// A check box over `value` (a copy of the flag shown), noted under `name`,
// with the caption as given; disabled draws it greyed and unchangeable.
// Returns whether the user changed it in this frame.
bool tab_check(const TabFrame& tab, std::string_view name, std::string_view caption, bool& value,
               bool enabled = true);

// The outline painted over an active button.
void paint_outline(const Response& r, theme::Color colour, float thickness);

// A drop-down whose body comes from the menu layer, by its popup id.
void tab_menu(const TabFrame& tab, std::string_view popup, const Response& anchor,
              bool force_open = false);

// Runs `body` as a top-to-bottom column, the layout continuing after it.
template <typename Body>
void tab_column(Body&& body);
// Starts a column's group at the top of the row: a label first in it sits
// as high as in the columns beside it.
void begin_tab_column();

}  // namespace calvix::ui

#include "ui/ribbon/tab_frame_inl.h"
