// ui/dialogs/tests/what_if_dialogs_test.cpp — the Data Table and Add
// Scenario forms opened on a selection, and what their OK commands do; the
// forms their own openers build (Data Table, both scenario forms, Allow
// Edit Ranges, the password prompt) editing a typed form state in headless
// frames while sending, byte for byte, the parameters their values would
// have; and a cell picked on the grid reaching the picking field.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/form_state.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/tests/dialogs_host.h"
#include "ui/dialogs/window.h"
#include "ui/grid/tests/grid_fixture.h"

namespace calvix::ui::dialogs {
namespace {

struct WhatIf : ::testing::Test {
    test::AppFixture f;
    void SetUp() override { install_dialogs(f.app); }
    Dialog& open(DialogId id) {
        f.app.open_dialog(id, Json::object());
        EXPECT_TRUE(f.app.dialog) << dialog_wire_name(id);
        return *f.app.dialog;
    }
    void click(std::string_view widget) {
        f.frame();
        const auto at = f.widget_centre(widget);
        ASSERT_TRUE(at) << widget;
        f.click(*at);
    }
    // Types into the box of `key` key by key, as a person does.
    void type_into(std::string_view key, const std::string& text) {
        click("field:" + std::string(key));
        for (char c : text) {
            f.frame(test::typed(std::string(1, c)));
            f.frames(2);
        }
    }
};

// One step of a person or an agent in an open form.
using Step = std::function<void(WhatIf&)>;

Step typed(const char* key, const char* text) {
    return [=](WhatIf& w) { w.type_into(key, text); };
}
Step clicked(const char* widget) {
    return [=](WhatIf& w) { w.click(widget); };
}
Step agent_sets(const char* key, Json value) {
    return [=](WhatIf& w) {
        w.f.app.dialog->set_field(key, value);
        w.f.frames(2);
    };
}

// What OK sends (the command's parameters as JSON text) and what agents
// see, as the form opens and after each step: the same keys and JSON types
// as the values always gave. A value of another type set by an agent goes
// as it came until a person edits its row, which then sends the row's type.
TEST_F(WhatIf, OwnOpenersFormsSendTheirValuesByteForByte) {
    struct Case {
        DialogId dialog;
        Json params;
        const char* command;
        const char* sent;                                 // as opened
        std::vector<std::pair<Step, const char*>> steps;  // each with what OK sends after it
        const char* shown;                                // what agents see after the last step
    };
    const Case cases[] = {
        {DialogId::DataTable,
         Json::object(),
         "data.dataTable",
         R"({"columnInput":"","range":"D1:E4","rowInput":""})",
         {{typed("columnInput", "B1"), R"({"columnInput":"B1","range":"D1:E4","rowInput":""})"},
          {agent_sets("rowInput", 7), R"({"columnInput":"B1","range":"D1:E4","rowInput":7})"},
          {typed("rowInput", "x"), R"({"columnInput":"B1","range":"D1:E4","rowInput":"7x"})"}},
         R"({"columnInput":"B1","range":"D1:E4","rowInput":"7x"})"},
        {DialogId::ScenarioAdd,
         Json{{"comment", "kept"}},
         "data.scenarioAdd",
         R"({"changing":"D1:E4","comment":"kept","name":""})",
         {{typed("name", "Best"), R"({"changing":"D1:E4","comment":"kept","name":"Best"})"},
          {agent_sets("comment", nullptr), R"({"changing":"D1:E4","comment":null,"name":"Best"})"},
          {agent_sets("changing", Json::array({"B2"})),
           R"({"changing":["B2"],"comment":null,"name":"Best"})"}},
         R"({"changing":["B2"],"comment":null,"name":"Best"})"},
        {DialogId::ScenarioSummary,
         Json::object(),
         "data.scenarioSummary",
         R"({"resultCells":""})",
         {{typed("resultCells", "C1"), R"({"resultCells":"C1"})"},
          {agent_sets("resultCells", 3.5), R"({"resultCells":3.5})"}},
         R"({"resultCells":3.5})"},
        {DialogId::AllowEditRanges,
         Json::object(),
         "review.allowEditRanges",
         R"({"action":"add","range":"D1:E4"})",
         {{clicked("option:action=modify"), R"({"action":"modify","range":"D1:E4"})"},
          {typed("password", "pw"), R"({"action":"modify","password":"pw","range":"D1:E4"})"},
          {agent_sets("removePassword", "yes"),
           R"({"action":"modify","password":"pw","range":"D1:E4"})"},
          {clicked("check:removePassword"),
           R"({"action":"modify","password":"","range":"D1:E4"})"}},
         R"({"action":"modify","password":"********","range":"D1:E4","removePassword":true})"},
        {DialogId::OpenPassword,
         Json{{"path", "/no/such/book.xlsx"}},
         "file.open",
         R"({"password":"","path":"/no/such/book.xlsx"})",
         {{typed("password", "s3"), R"({"password":"s3","path":"/no/such/book.xlsx"})"}},
         R"({"password":"********","path":"/no/such/book.xlsx"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(dialog_wire_name(c.dialog)));
        f.run("selection.set", Json{{"range", "D1:E4"}});
        f.app.open_dialog(c.dialog, c.params);
        f.frames(5);
        ASSERT_TRUE(f.app.dialog);
        ASSERT_NE(form_state_of(*f.app.dialog), nullptr) << "the rows edit a typed state";
        EXPECT_EQ(f.app.dialog->ok_command, c.command);
        EXPECT_EQ(dialog_params(*f.app.dialog).dump(), c.sent);
        for (const auto& [step, sent] : c.steps) {
            step(*this);
            ASSERT_TRUE(f.app.dialog);
            EXPECT_EQ(dialog_params(*f.app.dialog).dump(), sent);
        }
        EXPECT_EQ(f.app.dialog->shown_values().dump(), c.shown);
        f.app.dialog.reset();
        f.frames(2);
    }
}

// The rows write the typed state, never the values, which keep what the
// form opened with and what agents set.
TEST_F(WhatIf, DataTableRowsEditTheStateNotTheValues) {
    f.run("selection.set", Json{{"range", "D1:E4"}});
    open(DialogId::DataTable);
    f.frames(5);
    type_into("rowInput", "C3");
    const Dialog& d = *f.app.dialog;
    EXPECT_EQ(*d.values, (Json{{"range", "D1:E4"}, {"rowInput", ""}, {"columnInput", ""}}));
    EXPECT_EQ(d.current_values()["rowInput"], "C3");
}

// A one-variable table down D2:D4 with the formula =B1*10 in E1 and B1 as
// the column input: each row gets the formula's value for its input.
TEST_F(WhatIf, DataTableFillsTheSelectedTable) {
    f.run("cell.set", Json{{"cell", "B1"}, {"input", "1"}});
    f.run("cell.set", Json{{"cell", "E1"}, {"input", "=B1*10"}});
    for (auto [cell, input] : {std::pair{"D2", "2"}, {"D3", "3"}, {"D4", "4"}})
        f.run("cell.set", Json{{"cell", cell}, {"input", input}});
    f.run("selection.set", Json{{"range", "D1:E4"}});
    Dialog& d = open(DialogId::DataTable);
    EXPECT_EQ((*d.values)["range"], "D1:E4");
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
    open(DialogId::DataTable);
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
    Dialog& d = open(DialogId::ScenarioAdd);
    EXPECT_EQ((*d.values)["changing"], "B2:B3");
    d.set_field("name", "Best");
    confirm_in_window(test::DialogsHost(f.app));
    EXPECT_FALSE(f.app.message_box) << f.app.message_box->text;
    const Json listed = f.run("data.scenarioManager");
    ASSERT_EQ(listed["scenarios"].size(), 1u) << listed.dump();
    EXPECT_EQ(listed["scenarios"][0]["name"], "Best");
    EXPECT_EQ(listed["scenarios"][0]["values"], Json::array({10, 20}));
}

TEST_F(WhatIf, ScenarioManagerOpensWithItsOwnBody) {
    Dialog& d = open(DialogId::ScenarioManager);
    EXPECT_EQ(d.title, "Scenario Manager");
    EXPECT_FALSE(d.ok_command);
    EXPECT_NE(dialog_body(DialogId::ScenarioManager), nullptr);
}

// A cell pressed, or a range dragged, on the grid while a field picks
// references reaches the field of the form's typed state, and OK sends it.
struct WhatIfOnGrid : ::testing::Test, grid::test::GridFixture {
    WhatIfOnGrid() {
        install_dialogs(app);
        frames(2);
    }
    ImVec2 centre(const char* a1) {
        const CellRef c = *parse_cell_ref(a1);
        const grid::ScreenRect r = cell_screen_rect(geometry(), sheet(), c.row, c.col);
        return ImVec2((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
    }
};

TEST_F(WhatIfOnGrid, ACellPickedOnTheGridReachesTheFormsField) {
    struct Case {
        DialogId dialog;
        const char* field;
        const char* from;
        const char* to;
        const char* sent;
    };
    const Case cases[] = {
        {DialogId::DataTable, "columnInput", "B2", "B2",
         R"({"columnInput":"=$B$2","range":"F1:G4","rowInput":""})"},
        {DialogId::DataTable, "rowInput", "A1", "B3",
         R"({"columnInput":"","range":"F1:G4","rowInput":"=$A$1:$B$3"})"},
        {DialogId::ScenarioSummary, "resultCells", "C2", "C2", R"({"resultCells":"=$C$2"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(dialog_wire_name(c.dialog)) + " " + c.field);
        run("selection.set", Json{{"range", "F1:G4"}});
        app.open_dialog(c.dialog, Json::object());
        frames(5);
        ASSERT_TRUE(app.dialog);
        ASSERT_NE(form_state_of(*app.dialog), nullptr);
        app.reference_pick = ReferencePick{c.field, 0, std::nullopt, {}, false, "Sheet1"};
        drag(centre(c.from), centre(c.to));
        ASSERT_TRUE(app.dialog);
        EXPECT_EQ(dialog_params(*app.dialog).dump(), c.sent);
        EXPECT_EQ(*form_state_of(*app.dialog)->text(c.field),
                  dialog_params(*app.dialog)[c.field].get<std::string>());
        app.reference_pick.reset();
        app.dialog.reset();
        frames(2);
    }
}

}  // namespace
}  // namespace calvix::ui::dialogs
