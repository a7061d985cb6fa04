// ui/dialogs/find/go_to_dialog.h — the Go To dialog: its list of names and
// recent places, and its body, which runs "edit.goTo" on OK, Enter or a
// double click and leads on to Go To Special.
#pragma once

#include <string>
#include <vector>

#include "ui/dialogs/window.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui::dialogs {

// The names of the active sheet that refer to ranges (sorted, without case),
// then the active document's recent Go To references, newest first. Empty
// without an active document.
std::vector<std::string> go_to_names(const engine::Engine& engine);

// The dialog "goTo" with an empty reference and the list as its payload.
Dialog go_to_dialog_record(const engine::Engine& engine);

// One frame of the dialog.
void go_to_dialog(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
