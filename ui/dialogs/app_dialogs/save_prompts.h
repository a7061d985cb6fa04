// ui/dialogs/app_dialogs/save_prompts.h — the save prompt shown before a
// changed document closes (alone or while the program quits) and the Save a
// Copy dialog: their bodies, and the choice of the copy's target.
#pragma once

#include <optional>
#include <string>

#include "ui/dialogs/window.h"

namespace calvix::ui::dialogs {

// The copy's target for the typed `text` and `format` (a lower-case
// extension): with the host's save picker, an absolute path ("/…", a drive
// and root, or a network path) is taken as typed and any other text becomes
// the picker's suggested name (the text with ".format" added unless it
// already ends so; "Copy.format" for an empty text); without a picker the
// text when not empty. None when there is no target (picker cancelled).
std::optional<std::string> save_copy_target(App& app, const std::string& text,
                                            const std::string& format);

// Runs the copy's save: "file.exportCsv" for "csv", "file.exportHtml" for
// "html", else "file.saveAs", each with "path" the target. False when
// there was no target.
bool save_copy(App& app, const std::string& text, const std::string& format);

// The bodies: "Don't Save", "Cancel" and "Save" of the save prompt; the
// path box and OK and Cancel of Save a Copy.
void save_changes_body(BodyFrame& frame);
void save_copy_body(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
