// ui/app/named_openings.h — NamedOpening: a name that opening a dialog by
// name answers in the App before any dialog opens, as constant data with
// its step: the path pickers ("open", "saveAs"), the File view ("options",
// "backstage") and the sheet protection's choice ("protectSheet",
// "unprotectSheet").
//
// App::open_dialog_by_name asks the row of the name first; a name without a
// row, or whose step leaves it to a dialog, goes on to the dialog layer's
// opener. The open dialog stays as it is when the step answered the name.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

#include "ui/app_state/app_fwd.h"

namespace calvix::ui {

struct NamedOpening {
    std::string_view name;
    // True when it answered the name itself (a picker, the File view, a
    // command); false leaves it to a dialog, of the name written into
    // `name` when it chose another.
    bool (*answer)(App&, std::string& name, const nlohmann::json& params) = nullptr;
};

// Every row; names are unique and each row has its step.
std::span<const NamedOpening> named_openings() noexcept;

// What the row of `name` answers (see NamedOpening::answer); false for a
// name without a row.
bool answer_named_opening(App& app, std::string& name, const nlohmann::json& params);

}  // namespace calvix::ui
