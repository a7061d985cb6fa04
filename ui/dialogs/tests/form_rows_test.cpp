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
#include "ui/widgets/tests/widget_frame.h"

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

// Text and password boxes, the four-line "text" box too, are 320 points
// wide where the form has the room, and take the column a narrow form
// leaves them.
TEST(FormRowWidths, TextAndPasswordBoxesAre320WideOrTheirColumn) {
    test::WidgetFrame frame;
    Dialog dialog = Dialog::form_dialog(DialogId::DefineName, "Form", "",
                                        {{Kind::Text, "name", "Name"},
                                         {Kind::Password, "password", "Password"},
                                         {Kind::Text, "text", "Text"}},
                                        Json::object());
    float form_width = 0;
    float right_edge = 0;
    frame.draw = [&] {
        ImGui::BeginChild("form", ImVec2(form_width, 400));
        right_edge = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
        form_rows(dialog, 0);
        ImGui::EndChild();
    };
    const auto box = [&](std::string_view name) {
        for (const auto& w : frame.context.widgets().last_frame())
            if (w.name == name) return w;
        return toolkit::WidgetPlace{};
    };
    const char* const fields[] = {"field:name", "field:password", "field:text"};
    form_width = 800;
    frame.frame();
    frame.frame();
    for (const char* field : fields) EXPECT_NEAR(box(field).width, 320.0f, 0.5f) << field;
    // In a form 300 wide the boxes end at the column's (the form's) edge.
    form_width = 300;
    frame.frame();
    frame.frame();
    for (const char* field : fields) {
        const toolkit::WidgetPlace b = box(field);
        EXPECT_GT(b.width, 60.0f) << field;
        EXPECT_LT(b.width, 320.0f) << field;
        EXPECT_NEAR(b.x + b.width, right_edge, 5.0f) << field;
    }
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
