// The dialog rows: one per id, found by their id, opening one way, the
// catalogue their listed names; and the interface rows with the keytips
// checked against that catalogue as the program checks them at start-up.
#include "ui/dialogs/dialog_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ui/keytips/interface_row_uses.h"

namespace calvix::ui::dialogs {
namespace {

TEST(DialogRows, IdsAreUniqueAndTheListedOnesAreTheCatalogue) {
    std::set<DialogId> seen;
    std::vector<std::string_view> listed;
    for (const DialogRow& row : dialog_rows()) {
        const std::string_view name = dialog_wire_name(row.id);
        EXPECT_TRUE(seen.insert(row.id).second) << name;
        EXPECT_EQ(find_dialog_row(row.id), &row) << name;
        EXPECT_EQ(dialog_body(row.id), row.body) << name;
        EXPECT_EQ(dialog_width(row.id), row.width) << name;
        EXPECT_FALSE(row.form && row.open) << name;
        if (row.listed) listed.push_back(name);
    }
    const auto names = catalogue_names();
    EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()), listed);
    // The ids without a row: the note form (the comment's flow opens it) and
    // the names the App answers itself.
    for (const DialogId id : {DialogId::Note, DialogId::Open, DialogId::SaveAs, DialogId::Options,
                              DialogId::Backstage}) {
        EXPECT_EQ(find_dialog_row(id), nullptr) << dialog_wire_name(id);
        EXPECT_EQ(dialog_width(id), kDialogWidth);
    }
    EXPECT_EQ(seen.size() + 5, enum_names(DialogId{}).size());
}

TEST(DialogRows, TheInterfaceRowsPassTheStartUpCheck) {
    const auto checked = keytips::check_interface_rows_in_use(catalogue_names());
    EXPECT_TRUE(checked.has_value()) << checked.error();
}

}  // namespace
}  // namespace calvix::ui::dialogs
