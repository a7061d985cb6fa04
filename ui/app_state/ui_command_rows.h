// ui/app_state/ui_command_rows.h — UiCommandRow: one command the App handles
// itself (the interface's own state: the ribbon, the File view, dialogs,
// themes, print settings, the interface language), as constant data with its
// handler, and the table of them in catalogue order.
//
// The row is the command's one home, as the engine's rows are: the App's
// dispatch finds the row by id and runs its handler, and "engine.commands"
// lists the listed rows after the engine's. Ids are ui/ui_command_ids.h; the
// table's ids are unique and each row has a handler, checked as it compiles.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"

namespace calvix::ui {

class AppAccess;

using UiCommandHandler =
    calvix::Expected<nlohmann::json, engine::CommandError> (*)(AppAccess&, const nlohmann::json&);

struct UiCommandRow {
    std::string_view id;
    std::string_view label;
    std::string_view params;
    UiCommandHandler run = nullptr;
    // Builds the parameter text at each call, for a text that depends on
    // what the build holds (the languages); null: `params` as written.
    std::string (*params_text)() = nullptr;
    // Named in the catalogue; an unlisted row answers its id all the same
    // (notices and messages the control channel reads and dismisses, and an
    // older spelling of a listed id).
    bool listed = true;
};

// Every row, the listed ones in catalogue order.
std::span<const UiCommandRow> ui_command_rows();

// The row of `id`; null when the App does not handle it itself.
const UiCommandRow* find_ui_command_row(std::string_view id);

}  // namespace calvix::ui
