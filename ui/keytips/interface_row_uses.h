// ui/keytips/interface_row_uses.h — the places the keytip table names
// command ids, and the start-up check of the interface rows against them and
// against the commands the program holds.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "ui/command_rows/interface_row.h"

namespace calvix::ui::keytips {

// One use per keytip but those of tabs and groups, in table order: of a
// command id, or of a dialog name.
std::vector<RowUse> keytip_row_uses();

// One use per dialog a key opens by name: of the key map, then of the
// Ctrl+key table (the keys of commands are their rows' own).
std::vector<RowUse> shortcut_row_uses();

// `check_interface_rows` over every row, with the registry's and the App's
// own commands, the catalogue's `dialogs` and the keytips' and keys' uses.
[[nodiscard]] calvix::Expected<void, std::string> check_interface_rows_in_use(
    std::span<const std::string_view> dialogs);

}  // namespace calvix::ui::keytips
