// ui/dialogs/tests/form_rows_test.cpp — the generic form's rows in headless
// frames: keys typed one frame apart all reach the field, each kind of field
// draws its widget, and a value of another type shows as its JSON text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/window.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::dialogs {
namespace {

using test::key;
using test::typed;
using Kind = DialogField::Kind;

struct FormRows : ::testing::Test {
    test::AppFixture f;
    FormRows() { install_dialogs(f.app); }
    // Opens a generic form of these fields, ready for typing.
    void open(DialogId id, std::vector<DialogField> form, Json values) {
        f.app.dialog = Dialog::form_dialog(id, "Form", "", std::move(form), std::move(values));
        // A new dialog is measured unseen for a frame before it shows.
        f.frames(5);
    }
    bool drawn(std::string_view widget) {
        for (const auto& w : f.context.widgets().last_frame())
            if (w.name == widget) return true;
        return false;
    }
    // One key at a time, each in frames of its own, as a person types.
    void type_slowly(const std::string& text) {
        for (char c : text) {
            f.frame(typed(std::string(1, c)));
            f.frames(2);
        }
    }
};

TEST_F(FormRows, EveryKeyTypedInItsOwnFrameReachesTheField) {
    open(DialogId::ProtectSheet,
         {{Kind::Password, "password", "Password"}, {Kind::Text, "note", "Note"}}, Json::object());
    type_slowly("pw12");
    EXPECT_EQ((*f.app.dialog->values)["password"], "pw12");
    f.frame(key(toolkit::Key::Backspace));
    f.frames(2);
    type_slowly("3");
    EXPECT_EQ((*f.app.dialog->values)["password"], "pw13");
}

TEST_F(FormRows, AValueOfAnotherTypeShowsAsJsonAndBecomesTextWhenTyped) {
    open(DialogId::DefineName, {{Kind::Text, "name", "Name"}}, Json{{"name", 42}});
    // The first box's text is selected: End keeps it and types after it.
    f.frame(key(toolkit::Key::End));
    f.frames(2);
    type_slowly("7");
    EXPECT_EQ((*f.app.dialog->values)["name"], "427");
}

TEST_F(FormRows, EachKindDrawsItsWidget) {
    const std::vector<DialogField> form = {
        {Kind::Password, "password", "Password"},
        {Kind::Check, "sort", "Sort"},
        {Kind::Choice, "how", "How", {{"a", "A"}, {"b", "B"}}},
        {Kind::Number, "size", "Size"},
    };
    open(DialogId::ProtectSheet, form, Json::object());
    EXPECT_TRUE(drawn("field:password"));
    EXPECT_TRUE(drawn("check:showPassword"));
    EXPECT_TRUE(drawn("check:sort"));
    // A choice is a row of options, except in Data Validation.
    EXPECT_TRUE(drawn("option:how=a"));
    EXPECT_TRUE(drawn("option:how=b"));
    EXPECT_FALSE(drawn("combo:how"));
    EXPECT_TRUE(drawn("field:size"));
    EXPECT_TRUE(drawn("button:OK"));
    EXPECT_TRUE(drawn("button:Cancel"));

    f.app.open_dialog(DialogId::DataValidation, {});
    f.frames(5);
    EXPECT_TRUE(drawn("combo:errorStyle"));
    EXPECT_FALSE(drawn("option:errorStyle=stop"));
}

TEST_F(FormRows, ShowPasswordUnmasksTheBox) {
    open(DialogId::ProtectSheet, {{Kind::Password, "password", "Password"}}, Json::object());
    EXPECT_FALSE(f.app.dialog->show_password);
    const auto& places = f.context.widgets().last_frame();
    const auto check = std::find_if(places.begin(), places.end(),
                                    [](const auto& w) { return w.name == "check:showPassword"; });
    ASSERT_NE(check, places.end());
    f.click(ImVec2(check->x + check->height / 2, check->y + check->height / 2));
    EXPECT_TRUE(f.app.dialog->show_password);
}

}  // namespace
}  // namespace calvix::ui::dialogs
