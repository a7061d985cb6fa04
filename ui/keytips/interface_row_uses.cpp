// ui/keytips/interface_row_uses.cpp — the keytips' uses of command ids and
// the check of the interface rows that the program runs at start-up.
#include "ui/keytips/interface_row_uses.h"

#include "engine/command_kit/command_registry.h"
#include "ui/app_state/ui_command_rows.h"
#include "ui/command_rows/interface_rows.h"
#include "ui/keymap/key_map.h"
#include "ui/keytips/ctrl_shortcut.h"
#include "ui/keytips/keytip_table.h"

namespace calvix::ui::keytips {

namespace {

// An id may belong to the engine's registry or to the interface's own command rows; either is
// enough. Handed to check_interface_rows as its test for known commands.
bool is_command(std::string_view id) {
    return engine::find_command(id) != nullptr || find_ui_command_row(id) != nullptr;
}

}  // namespace

std::vector<RowUse> keytip_row_uses() {
    std::vector<RowUse> uses;
    for (const KeytipEntry& e : keytip_table()) {
        const auto kind = static_cast<KeytipAction>(e.kind);
        // Tabs and groups are left out, so only entries of the remaining kinds are reported as
        // uses of a command or dialog.
        if (kind == KeytipAction::RibbonTab || kind == KeytipAction::Group) continue;
        const bool dialog =
            kind == KeytipAction::Dialog || kind == KeytipAction::DialogWithArguments;
        uses.push_back({"keytip \"" + std::string(e.keys) + "\"", e.target, dialog});
    }
    return uses;
}

// Lists dialogs only. The commands' shortcuts are chords stored in the interface rows, which the
// check receives directly.
std::vector<RowUse> shortcut_row_uses() {
    std::vector<RowUse> uses;
    for (const DialogId dialog : keymap::key_map_dialogs())
        uses.push_back({"a key of the key map", dialog_wire_name(dialog), true});
    for (const DialogId dialog : ctrl_shortcut_dialogs())
        uses.push_back({"a Ctrl key", dialog_wire_name(dialog), true});
    return uses;
}

// Gathers the keytip uses first and the shortcut uses after them, then returns the result of
// check_interface_rows unchanged, an error text on failure. `dialogs` is passed through as given.
calvix::Expected<void, std::string> check_interface_rows_in_use(
    std::span<const std::string_view> dialogs) {
    std::vector<RowUse> uses = keytip_row_uses();
    for (RowUse& use : shortcut_row_uses()) uses.push_back(std::move(use));
    return check_interface_rows(interface_rows(), is_command, dialogs, uses);
}

}  // namespace calvix::ui::keytips
