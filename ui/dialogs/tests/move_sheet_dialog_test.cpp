// ui/dialogs/tests/move_sheet_dialog_test.cpp — Move or Copy confirmed as
// the form leaves it: the number box's floating position reaches the
// command as the whole number it shows, and a position the command cannot
// read is refused in the words of the box.
#include <gtest/gtest.h>

#include <string>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/tests/dialogs_host.h"
#include "ui/dialogs/window.h"

namespace calvix::ui::dialogs {
namespace {

struct MoveSheetDialog : ::testing::Test {
    test::AppFixture f;
    MoveSheetDialog() {
        install_dialogs(f.app);
        f.run("home.insertSheet", Json{{"name", "B"}, {"before", 1}});
        f.run("home.insertSheet", Json{{"name", "C"}, {"before", 2}});
        f.run("sheet.activate", Json{{"sheet", 0}});
    }
    std::string order() {
        const Json state = f.run("document.inspect");
        std::string names;
        for (const Json& s : state["sheets"]) names += s["name"].get<std::string>() + " ";
        return names;
    }
    // The dialog opened, the box set as its row sets it, OK.
    void confirm(double to, bool copy) {
        f.app.open_dialog(DialogId::MoveSheet, Json::object());
        ASSERT_TRUE(f.app.dialog);
        f.app.dialog->set_field("to", to);
        f.app.dialog->set_field("copy", copy);
        confirm_in_window(test::DialogsHost(f.app));
    }
};

TEST_F(MoveSheetDialog, AWholePositionInTheBoxMovesOrCopiesThere) {
    confirm(2.0, false);
    EXPECT_FALSE(f.app.message_box) << f.app.message_box->text;
    EXPECT_FALSE(f.app.dialog);
    EXPECT_EQ(order(), "B C Sheet1 ");
    confirm(1.0, true);
    EXPECT_FALSE(f.app.message_box) << f.app.message_box->text;
    EXPECT_EQ(order(), "B Sheet1 (2) C Sheet1 ");
}

TEST_F(MoveSheetDialog, APositionTheCommandCannotReadIsRefusedInTheBoxsWords) {
    for (const double to : {1.5, -1.0}) {
        SCOPED_TRACE(to);
        f.app.message_box.reset();
        f.app.dialog.reset();
        confirm(to, false);
        ASSERT_TRUE(f.app.message_box);
        EXPECT_EQ(f.app.message_box->title, "Move or Copy");
        EXPECT_EQ(f.app.message_box->text,
                  "The entry in \u201CBefore sheet (position, 0 = first)\u201D isn't valid.");
        ASSERT_TRUE(f.app.dialog) << "the dialog closed on a refusal";
        EXPECT_EQ(f.app.dialog->name, "moveSheet");
        EXPECT_EQ(order(), "Sheet1 B C ");
    }
}

}  // namespace
}  // namespace calvix::ui::dialogs
