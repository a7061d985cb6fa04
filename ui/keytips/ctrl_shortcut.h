// ui/keytips/ctrl_shortcut.h — the Ctrl+key shortcuts the grid passes on:
// the same command ids and dialogs the ribbon uses. No state of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "ui/command_rows/dialog_id.h"
#include "ui/toolkit/input.h"

namespace calvix::engine {
struct Selection;
}
namespace calvix::model {
struct Workbook;
}

namespace calvix::ui {
struct KeytipContext;
}

namespace calvix::ui::keytips {

// Runs the shortcut of Ctrl+`key` (Shift as `modifiers` says; Ctrl is
// implied). Keys without one are ignored. Today's date comes from `clock`.
void ctrl_shortcut(const KeytipContext& keys, toolkit::Key key, const toolkit::Modifiers& modifiers,
                   const Clock& clock = system_clock());

// The dialogs the Ctrl+key table opens, in table order.
std::vector<DialogId> ctrl_shortcut_dialogs();

// What Ctrl+Minus (insert false) or Ctrl+Shift+Plus (insert true) does for a
// selection (none: no active window): a dialog, or else a command id.
struct CellsTarget {
    std::optional<DialogId> dialog;
    std::string_view command;
    friend bool operator==(const CellsTarget&, const CellsTarget&) = default;
};
CellsTarget cells_shortcut_target(const engine::Selection* selection, bool insert);

// Today's local date as "m/d/yyyy", and the local time of day as
// "h:mm AM/PM", rendered in the workbook's date system (an unreadable clock
// gives a fixed moment).
std::string today_entry_text(const Clock& clock, const model::Workbook& workbook);
std::string time_entry_text(const Clock& clock, const model::Workbook& workbook);

}  // namespace calvix::ui::keytips
