// ui/dialogs/macros/trust_bar.h — rows of the macro dialogs: the bar that
// offers to trust a workbook's scripts that came from a file, the
// one-letter field of a macro's Ctrl+Shift shortcut, and the OK and Cancel
// row.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "core/json_box.h"

namespace calvix::ui {
struct DialogsContext;
}

namespace calvix::ui::dialogs {

// Whether the kept "view.macros" list reports a script whose "trusted" is
// the boolean false (the bar is shown once for any number of them).
bool scripts_untrusted(const JsonBox& list);

// The bar, when `scripts_untrusted`: the note and "Trust Scripts", which
// trusts the scripts and fetches the list again into `list` (nothing when
// that fails).
void script_trust_bar(const DialogsContext& host, JsonBox& list);

// What "Trust Scripts" does: trusts the workbook's scripts (an error is
// dropped) and puts the fetched "view.macros" list into `list`, nothing
// when that fails.
void trust_workbook_scripts(const DialogsContext& host, JsonBox& list);

// The modifier prefix of the shortcut field.
inline constexpr std::string_view kShortcutPrefix = "Ctrl+Shift+";

// "Ctrl+Shift+" and a one-character field 24 points wide on `text`, with
// the toolkit id `id`; afterwards the text is in ASCII upper case.
void shortcut_letter_field(std::string& text, std::string_view id);

// "Cancel" at the right end of the row and "OK" left of it, OK disabled
// unless `ok_enabled`; gives (OK clicked, Cancel clicked).
std::pair<bool, bool> ok_cancel_row(bool ok_enabled);

// ASCII letters a to z in upper case, every other byte kept.
std::string ascii_upper(std::string text);

}  // namespace calvix::ui::dialogs
