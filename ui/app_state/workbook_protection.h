// ui/app_state/workbook_protection.h — Protect Workbook as the Review tab's button
// and the File view's Info tile both run it.
//
// The two places ask for the same thing, so the choice between the protect
// dialog, the unprotect dialog and lifting the protection at once lives
// here, over the engine and the command entry only.
#pragma once

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {

class CommandEntry;

// The protect dialog while the active workbook's structure is open (or no
// workbook is open, where the dialog says so); once protected, the unprotect
// dialog, or without a stored password the protection lifted at once.
void toggle_workbook_protection(const engine::Engine& engine, CommandEntry& commands);

}  // namespace calvix::ui
