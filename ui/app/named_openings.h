// ui/app/named_openings.h — NamedOpening: a dialog id that opening a dialog
// answers in the App before any dialog opens, as constant data with its
// step: the path pickers ("open", "saveAs"), the File view ("options",
// "backstage") and the sheet protection's choice ("protectSheet",
// "unprotectSheet").
//
// App::open_dialog_by_name asks the row of the name's id first; a name
// without an id or a row, or whose step leaves it to a dialog, goes on to
// the dialog layer's opener. The open dialog stays as it is when the step
// answered.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>

#include "ui/app_state/app_fwd.h"
#include "ui/command_rows/dialog_id.h"

namespace calvix::ui {

struct NamedOpening {
    DialogId id;
    // True when it answered the id itself (a picker, the File view, a
    // command); false leaves it to a dialog, of the id written into `id`
    // when it chose another.
    bool (*answer)(App&, DialogId& id, const nlohmann::json& params) = nullptr;
};

// Every row; ids are unique and each row has its step.
std::span<const NamedOpening> named_openings() noexcept;

// What the row of `id` answers (see NamedOpening::answer); false for an id
// without a row.
bool answer_named_opening(App& app, DialogId& id, const nlohmann::json& params);

}  // namespace calvix::ui
