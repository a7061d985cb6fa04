// The dialog rows: names unique, the catalogue their listed names, and the
// interface rows with the keytips checked against that catalogue as the
// program checks them at start-up.
#include "ui/dialogs/dialog_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ui/keytips/interface_row_uses.h"

namespace calvix::ui::dialogs {
namespace {

TEST(DialogRows, NamesAreUniqueAndTheListedOnesAreTheCatalogue) {
    std::set<std::string_view> seen;
    std::vector<std::string_view> listed;
    for (const DialogRow& row : dialog_rows()) {
        EXPECT_TRUE(seen.insert(row.name).second) << row.name;
        EXPECT_EQ(find_dialog_row(row.name), &row) << row.name;
        EXPECT_EQ(dialog_body(row.name), row.body) << row.name;
        EXPECT_EQ(dialog_width(row.name), row.width) << row.name;
        if (row.listed) listed.push_back(row.name);
    }
    const auto names = catalogue_names();
    EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()), listed);
    EXPECT_EQ(find_dialog_row("noSuchDialog"), nullptr);
    EXPECT_EQ(dialog_width("noSuchDialog"), kDialogWidth);
}

TEST(DialogRows, TheInterfaceRowsPassTheStartUpCheck) {
    const auto checked = keytips::check_interface_rows_in_use(catalogue_names());
    EXPECT_TRUE(checked.has_value()) << checked.error();
}

}  // namespace
}  // namespace calvix::ui::dialogs
