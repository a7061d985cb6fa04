// ui/dialogs/dialog_rows.h — DialogRow: one dialog of the catalogue as
// constant data (its id, how it opens, the body that draws it instead of the
// generic form, its width), and the lookups over the table by id.
//
// The row is the dialog's one home outside its own file: opening a dialog,
// the dialog window's body and width and the catalogue's list all read it,
// each by one lookup of the id. A name arriving as data meets its id once,
// where it arrives (App::open_dialog_by_name).
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string_view>

#include "ui/command_rows/dialog_id.h"
#include "ui/dialogs/catalogue.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/window.h"

namespace calvix::ui::dialogs {

// Builds the dialog from the shared values and the parameters (which it may
// take); none: a refused opening, or a name that changes the App instead.
using DialogOpener = std::optional<Dialog> (*)(const DialogsContext&, const SharedValues&,
                                               Json& params);

struct DialogRow {
    // One row per id at most (checked as the table compiles); its wire name
    // is the name the catalogue lists.
    DialogId id;
    // A generic form of the catalogue (catalogue.h); its rows edit a form
    // state.
    FormMaker form = nullptr;
    // A dialog with an opener of its own. Neither this nor `form`: a dialog
    // this version does not draw yet (opening it says so), or one another
    // layer opens (the command search, the macro editor).
    DialogOpener open = nullptr;
    DialogBody body = nullptr;  // null: the generic form
    float width = kDialogWidth;
    // For a body whose rows are as wide as their texts: the width they need
    // in a language, taken where it is more than `width`.
    float (*fit_width)(std::uint8_t language) = nullptr;
    // Named in the catalogue; an unlisted row is opened only by its own
    // flow (a body of another dialog).
    bool listed = true;
};

// Every row, the listed ones in the catalogue's order.
std::span<const DialogRow> dialog_rows() noexcept;

// The row of `id`, or none.
const DialogRow* find_dialog_row(DialogId id) noexcept;

}  // namespace calvix::ui::dialogs
