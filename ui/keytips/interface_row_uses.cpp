// ui/keytips/interface_row_uses.cpp — the keytips' uses of command ids and
// the check of the interface rows that the program runs at start-up.
#include "ui/keytips/interface_row_uses.h"

#include "engine/commands/command_registry.h"
#include "ui/app/ui_command_rows.h"
#include "ui/command_rows/interface_rows.h"
#include "ui/keytips/keytip_table.h"

namespace calvix::ui::keytips {

namespace {

bool is_command(std::string_view id) {
    return engine::find_command(id) != nullptr || find_ui_command_row(id) != nullptr;
}

}  // namespace

std::vector<RowUse> keytip_row_uses() {
    std::vector<RowUse> uses;
    for (const KeytipEntry& e : KEYTIP_TABLE) switch (static_cast<KeytipAction>(e.kind)) {
            case KeytipAction::Command:
            case KeytipAction::CommandWithArguments:
            case KeytipAction::CommandIfPresent:
            case KeytipAction::OpenControl:
                uses.push_back({"keytip \"" + std::string(e.keys) + "\"", e.target});
                break;
            case KeytipAction::Dialog:
            case KeytipAction::DialogWithArguments:
                uses.push_back({"keytip \"" + std::string(e.keys) + "\"", e.target, true});
                break;
            default:
                break;
        }
    return uses;
}

std::expected<void, std::string> check_interface_rows_in_use(
    std::span<const std::string_view> dialogs) {
    const std::vector<RowUse> uses = keytip_row_uses();
    return check_interface_rows(interface_rows(), is_command, dialogs, uses);
}

}  // namespace calvix::ui::keytips
