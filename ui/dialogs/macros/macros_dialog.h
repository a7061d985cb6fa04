// ui/dialogs/macros/macros_dialog.h — the Macros dialog: the workbook's
// macros and scripts with the name field, the command buttons (Run, Step
// Into, Edit, Create, Delete, Options…, Cancel), the description, and the
// options view that edits a macro's shortcut and description.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/app_state/dialog.h"
#include "ui/panes/macro_panes.h"

namespace calvix::ui {
struct DialogsContext;
}

namespace calvix::ui::dialogs {

struct BodyFrame;

// The dialog's rows: the workbook's macros in stored order, then the
// scripts of the kept "view.macros" list; each row's description (empty
// for scripts); and whether the workbook has a VBA project.
struct MacrosDialogRows {
    std::vector<MacroListEntry> entries;
    std::vector<std::string> descriptions;
    bool vba = false;
};
MacrosDialogRows macros_dialog_entries(const DialogsContext& host, const Dialog& dialog);

// The first row of the kind whose name equals `name` trimmed, ASCII letters
// compared without case; none when no row matches.
std::optional<std::size_t> matched_macro_row(const MacrosDialogRows& rows, std::string_view name,
                                             bool script);

enum class MacrosButton : std::uint8_t { Run, StepInto, Edit, Create, Delete, Options, Cancel };

// Whether the button acts for the typed name and kind.
bool macros_button_enabled(const MacrosDialogRows& rows, std::string_view name, bool script,
                           MacrosButton button);

// What the button does; true when it closed the dialog (the App's dialog
// slot then holds what came after it, and `dialog` is gone).
bool press_macros_button(const DialogsContext& host, Dialog& dialog, const MacrosDialogRows& rows,
                         MacrosButton button);

// The options view's shortcut problem, or none.
std::optional<std::string> macro_options_problem(const DialogsContext& host, std::string_view name,
                                                 std::string_view shortcut);

// Stores the macro's shortcut (none removes it) and description through
// "macro.get" and "macro.save"; a failure is a "Macro Options" message box.
bool save_macro_options(const DialogsContext& host, std::string_view name,
                        std::optional<char> letter, std::string_view description);

// The dialog "macros" for its opening parameters (only "name" is read).
Dialog open_macros_dialog(const DialogsContext& host, const nlohmann::json& params);

// The body, each frame.
void macros_dialog_body(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
