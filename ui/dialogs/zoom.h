// ui/dialogs/zoom.h — the Zoom dialog: its opening values from the active
// sheet and the grid area, and its body of preset radio buttons, Fit
// selection and the custom row with its percentage field.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/app_state/dialog.h"

namespace calvix::ui {
struct DialogsContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::dialogs {

// The dialog as it opens: the active sheet's zoom (100 without one), its
// preset, and the grid area's size of the last frame (1200 × 700 before
// the grid was drawn); OK runs "view.zoom".
Dialog open_zoom_dialog(const DialogsContext& host);

// The percentage the custom row shows for a "percent" value: integers as
// they are, a float rounded (NaN 0, saturating), anything else 100.
std::int64_t zoom_shown_percent(const Json* percent);

// The body inside the dialog window, above the button row.
void zoom_dialog_body(Dialog& dialog, std::uint8_t language);

// The dialog window's body for "zoom": the body, then the OK and Cancel row.
struct BodyFrame;
void zoom_dialog(BodyFrame& frame);

// The custom row: its radio button, the 10–400 percentage field and "%".
void zoom_custom_row(std::string_view preset, std::uint8_t language, Dialog& dialog);

}  // namespace calvix::ui::dialogs
