// Every command menu entry of every drop-down names a command an interface
// row holds, as the keytips and the keys do.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "ui/command_rows/interface_rows.h"
#include "ui/ribbon/menus/menus.h"

namespace calvix::ui::test {
namespace {

TEST(MenuRows, EveryCommandEntryOfEveryMenuHasARow) {
    std::size_t entries = 0;
    for (const std::string_view menu : menu_body_names()) {
        MenuFixture fixture{std::string(menu)};
        for (const std::string& command : fixture.entries.commands) {
            ++entries;
            // A "dialog:" entry names a dialog, not a command.
            if (command.starts_with("dialog:")) continue;
            EXPECT_NE(find_interface_row(command), nullptr) << menu << ": " << command;
        }
    }
    EXPECT_GT(entries, 0u);
}

}  // namespace
}  // namespace calvix::ui::test
