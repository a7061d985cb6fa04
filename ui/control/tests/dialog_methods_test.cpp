// ui/control/tests/dialog_methods_test.cpp — agents driving the dialog
// framework: opening by name, setting fields (tab and search apart),
// confirming with a refusal that puts the dialog back, and masked passwords.
#include <gtest/gtest.h>

#include "ui/control/tests/headless_app.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::control {
namespace {

using Json = nlohmann::json;

class DialogMethods : public ::testing::Test, public testing::HeadlessApp {
  protected:
    DialogMethods() { dialogs::install_dialogs(app); }
    Json shown() { return call("ui.inspect")["result"]["dialog"]; }
};

TEST_F(DialogMethods, RowHeightOpensWithItsTitleAndCancelRemovesIt) {
    EXPECT_EQ(result("ui.dialog", {{"name", "rowHeight"}}), (Json{{"dialog", "rowHeight"}}));
    const Json d = shown();
    EXPECT_EQ(d["title"], "Row Height");
    EXPECT_EQ(d["values"]["points"], 15.0);
    EXPECT_EQ(d["tab"], "");
    EXPECT_EQ(result("ui.dialog.cancel"), nullptr);
    EXPECT_TRUE(shown().is_null());
}

TEST_F(DialogMethods, TabAndSearchAreNoValues) {
    result("ui.dialog", {{"name", "rowHeight"}});
    result("ui.dialog.set", {{"field", "tab"}, {"value", "All Charts"}});
    EXPECT_EQ(shown()["tab"], "All Charts");
    const Json values = result("ui.dialog.set", {{"field", "search"}, {"value", "x"}});
    EXPECT_FALSE(values.contains("search"));
    EXPECT_EQ(app.dialog->search, "x");
    result("ui.dialog.set", {{"field", "tab"}});
    EXPECT_EQ(app.dialog->tab, "");
}

TEST_F(DialogMethods, ARefusedConfirmPutsTheDialogBackWithItsValues) {
    result("ui.dialog", {{"name", "defineName"}});
    result("ui.dialog.set", {{"field", "name"}, {"value", "1 bad name"}});
    const std::string text = error("ui.dialog.confirm");
    EXPECT_FALSE(text.empty());
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->name, "defineName");
    EXPECT_EQ((*app.dialog->values)["name"], "1 bad name");
    // The refusal shows in a message box titled like the dialog, as the
    // window's own OK shows it.
    ASSERT_TRUE(app.message_box);
    EXPECT_EQ(app.message_box->title, app.dialog->title);
}

TEST_F(DialogMethods, PasswordsReadMasked) {
    result("ui.dialog", {{"name", "protectSheet"}});
    const Json values = result("ui.dialog.set", {{"field", "password"}, {"value", "s3cret"}});
    EXPECT_EQ(values["password"], "********");
    EXPECT_EQ(shown()["values"]["password"], "********");
    EXPECT_EQ((*app.dialog->values)["password"], "s3cret");
}

}  // namespace
}  // namespace calvix::ui::control
