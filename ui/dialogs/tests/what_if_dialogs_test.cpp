// ui/dialogs/tests/what_if_dialogs_test.cpp — the Data Table and Add
// Scenario forms opened on a selection, and what their OK commands do.
#include <gtest/gtest.h>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/tests/dialogs_host.h"
#include "ui/dialogs/window.h"

namespace calvix::ui::dialogs {
namespace {

struct WhatIf : ::testing::Test {
    test::AppFixture f;
    void SetUp() override { install_dialogs(f.app); }
    Dialog& open(const std::string& name) {
        f.app.open_dialog_by_name(name, Json::object());
        EXPECT_TRUE(f.app.dialog) << name;
        return *f.app.dialog;
    }
};

// A one-variable table down D2:D4 with the formula =B1*10 in E1 and B1 as
// the column input: each row gets the formula's value for its input.
TEST_F(WhatIf, DataTableFillsTheSelectedTable) {
    f.run("cell.set", Json{{"cell", "B1"}, {"input", "1"}});
    f.run("cell.set", Json{{"cell", "E1"}, {"input", "=B1*10"}});
    for (auto [cell, input] : {std::pair{"D2", "2"}, {"D3", "3"}, {"D4", "4"}})
        f.run("cell.set", Json{{"cell", cell}, {"input", input}});
    f.run("selection.set", Json{{"range", "D1:E4"}});
    Dialog& d = open("dataTable");
    EXPECT_EQ(d.values["range"], "D1:E4");
    EXPECT_EQ(d.ok_command, "data.dataTable");
    d.set_field("columnInput", "B1");
    confirm_in_window(test::DialogsHost(f.app));
    EXPECT_FALSE(f.app.dialog);
    EXPECT_EQ(f.value("E2"), 20);
    EXPECT_EQ(f.value("E4"), 40);
}

// Both input cells blank: the command's own refusal shows and the dialog
// stays for another try.
TEST_F(WhatIf, DataTableWithoutInputCellsSaysSo) {
    f.run("selection.set", Json{{"range", "D1:E4"}});
    open("dataTable");
    confirm_in_window(test::DialogsHost(f.app));
    ASSERT_TRUE(f.app.dialog);
    ASSERT_TRUE(f.app.message_box);
    // In the words of the dialog's fields, not of the command's parameters.
    EXPECT_EQ(f.app.message_box->title, "Data Table");
    EXPECT_EQ(f.app.message_box->text, "Enter a row input cell, a column input cell or both.");
    // One input cell is enough for the dialog to run its command.
    f.app.dialog->set_field("rowInput", "B1");
    f.app.message_box.reset();
    confirm_in_window(test::DialogsHost(f.app));
    EXPECT_FALSE(f.app.message_box &&
                 f.app.message_box->text.starts_with("Enter a row input cell"));
}

TEST_F(WhatIf, AddScenarioKeepsTheSelectedCellsValues) {
    f.run("cell.set", Json{{"cell", "B2"}, {"input", "10"}});
    f.run("cell.set", Json{{"cell", "B3"}, {"input", "=B2*2"}});
    f.run("selection.set", Json{{"range", "B2:B3"}});
    Dialog& d = open("scenarioAdd");
    EXPECT_EQ(d.values["changing"], "B2:B3");
    d.set_field("name", "Best");
    confirm_in_window(test::DialogsHost(f.app));
    EXPECT_FALSE(f.app.message_box) << f.app.message_box->text;
    const Json listed = f.run("data.scenarioManager");
    ASSERT_EQ(listed["scenarios"].size(), 1u) << listed.dump();
    EXPECT_EQ(listed["scenarios"][0]["name"], "Best");
    EXPECT_EQ(listed["scenarios"][0]["values"], Json::array({10, 20}));
}

TEST_F(WhatIf, ScenarioManagerOpensWithItsOwnBody) {
    Dialog& d = open("scenarioManager");
    EXPECT_EQ(d.title, "Scenario Manager");
    EXPECT_FALSE(d.ok_command);
    EXPECT_NE(dialog_body("scenarioManager"), nullptr);
}

}  // namespace
}  // namespace calvix::ui::dialogs
