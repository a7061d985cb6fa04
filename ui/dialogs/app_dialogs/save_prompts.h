// ui/dialogs/app_dialogs/save_prompts.h — the save prompt shown before a
// changed document closes (alone or while the program quits) and the Save a
// Copy dialog: their bodies, and the choice of the copy's target.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "ui/dialogs/window.h"

namespace calvix::ui {
struct DialogsContext;
}  // namespace calvix::ui

namespace calvix::ui::dialogs {

// The copy's target for the typed `text` and `format` (a lower-case
// extension): with the host's save picker, an absolute path ("/…", a drive
// and root, or a network path) is taken as typed and any other text becomes
// the picker's suggested name (the text with ".format" added unless it
// already ends so; "Copy.format" for an empty text); without a picker the
// text when not empty. None when there is no target (picker cancelled).
std::optional<std::string> save_copy_target(const DialogsContext& host, const std::string& text,
                                            const std::string& format);

// Runs the copy's save: "file.exportCsv" for "csv", "file.exportHtml" for
// "html", else "file.saveAs", each with "path" the target. False when
// there was no target.
bool save_copy(const DialogsContext& host, const std::string& text, const std::string& format);

// The save prompt for `params`: "title" names the document ("this workbook"
// when it is no text) and "quit" is true while the program quits; both
// show among the values as given (null when missing).
Dialog save_changes_record(const nlohmann::json& params);

// The save prompt's buttons.
enum class SaveAnswer : std::uint8_t { Save = 0, Discard = 1, Cancel = 2 };

// Answers the open save prompt: Save commits a cell edit (the prompt stays
// when it cannot) and saves, closing the document only when it is saved;
// Don't Save closes it unsaved; while quitting either goes on to the next
// changed document. Cancel closes the prompt and stops quitting.
void answer_save_prompt(const DialogsContext& host, toolkit::Context& context, SaveAnswer answer);

// The bodies: "Don't Save", "Cancel" and "Save" of the save prompt; the
// path box and OK and Cancel of Save a Copy.
void save_changes_body(BodyFrame& frame);
void save_copy_body(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
