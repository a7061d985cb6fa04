// ui/dialogs/spelling/spelling_dialog.h — the Spelling dialog: the check's
// result taken when it opens, one unknown word at a time with its
// suggestions, and Ignore Once, Add to Dictionary, Change and Change All.
#pragma once

#include <string>

#include "ui/dialogs/window.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {
struct DialogsContext;
}

namespace calvix::ui::dialogs {

// The dialog with the result of "review.spelling" (or {"error": message}).
Dialog spelling_record(engine::Engine& engine);

enum class SpellingAction : std::uint8_t { IgnoreOnce, AddToDictionary, Change, ChangeAll };
// What a button does: its command, then the move to the next word, whose
// pick starts at its own first suggestion (so Change never writes one
// word's choice over the next).
void spelling_act(Dialog& dialog, const DialogsContext& host, SpellingAction action,
                  const std::string& word, const std::string& pick, const std::string& cell);

// The button row: each button acts, then moves on to the next word. Change
// and Change All are there whenever a suggestion is chosen.
void spelling_buttons(Dialog& dialog, const DialogsContext& host, const std::string& word,
                      const std::string& pick, const std::string& cell);
void spelling_dialog_body(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
