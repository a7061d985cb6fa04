// ui/dialogs/dialog_rows.h — DialogRow: one dialog of the catalogue as
// constant data (its name and id, how it opens, the body that draws it
// instead of the generic form, its width), and the lookups over the table.
//
// The row is the dialog's one home outside its own file: opening by name,
// the dialog window's body and width and the catalogue's list all read it.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string_view>

#include "ui/app_state/dialog_id.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/window.h"

namespace calvix::ui::dialogs {

// Builds the dialog from the shared values and the parameters (which it may
// take); none: a refused opening, or a name that changes the App instead.
using DialogOpener = std::optional<Dialog> (*)(const DialogsContext&, const SharedValues&,
                                               Json& params);

struct DialogRow {
    std::string_view name;
    // The row's id where it is written; every row's name is an id's wire
    // name, and a written id is that name's (checked as the table compiles).
    std::optional<DialogId> id = std::nullopt;
    // Null: a generic form of the catalogue, a command's result view, or a
    // dialog this version does not draw yet (opening it says so).
    DialogOpener open = nullptr;
    DialogBody body = nullptr;  // null: the generic form
    float width = kDialogWidth;
    // Named in the catalogue; an unlisted row is opened only by its own
    // flow (a body of another dialog).
    bool listed = true;
};

// Every row, the listed ones in the catalogue's order.
std::span<const DialogRow> dialog_rows() noexcept;

// The row of `name`, or none.
const DialogRow* find_dialog_row(std::string_view name) noexcept;

}  // namespace calvix::ui::dialogs
