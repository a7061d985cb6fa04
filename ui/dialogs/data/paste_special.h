// ui/dialogs/data/paste_special.h — the Paste Special dialog: its form, the
// two choice grids and the switch row, the button row with Paste Link, and
// the letter keys that choose its options without the mouse.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/app_state/dialog.h"
#include "ui/dialogs/form_row_state.h"
#include "ui/dialogs/window.h"
#include "ui/toolkit/input.h"

namespace calvix::ui::dialogs {

// The dialog "pasteSpecial": "what" all, "operation" none, OK runs
// "edit.pasteSpecial". Its body edits a form state (ui/dialogs/form_state.h)
// made from them.
Dialog paste_special_dialog();

// One choice group in two columns, the first holding the first half
// (rounded up) of the options; a click sets the field, even when it is
// already chosen.
void paste_special_choices(FormRowState& state, const DialogField& field, std::uint8_t language);
// "Skip blanks" and "Transpose (E)", the state's flags.
void paste_special_switches(FormRowState& state, std::uint8_t language);

// Whether the system's Alt may act with the letter keys: off on macOS,
// where Alt types characters, and while the right Alt (AltGr) is down.
struct LetterKeyRules {
    bool macos = false;
    bool alt_right_down = false;
};

// The letter keys applied to the state: C, F, T and V choose what is
// pasted and E turns Transpose over, pressed without Ctrl or Command; a
// repeat changes nothing. The keys are removed from `events`, with one
// typed character per handled press.
void paste_special_keys(FormRowState& state, std::vector<toolkit::InputEvent>& events,
                        LetterKeyRules rules);
// The removal step of `paste_special_keys`: every handled key event, and a
// one-byte text event whose lower-cased letter is still in `letters`
// (each letter used up once).
void consume_paste_special_keys(std::vector<toolkit::InputEvent>& events, LetterKeyRules rules,
                                std::string& letters);

// One frame of the dialog.
void paste_special_body(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
