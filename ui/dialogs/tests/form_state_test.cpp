// ui/dialogs/tests/form_state_test.cpp — the generic form's typed state: a
// value of each kind taken and shown again with its JSON type, an edit
// turning it into the row's type, and a catalogue form driven in headless
// frames sending the parameters its values would have.
#include "ui/dialogs/form_state.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::dialogs {
namespace {

using Kind = DialogField::Kind;

std::vector<DialogField> one_field(Kind kind) {
    return {{Kind::Note, "", "A note"}, {kind, "k", "K", {{"a", "A"}, {"b", "B"}}}};
}

// What the state shows for its one field, as JSON text; "absent" when the
// values would not hold it.
std::string shown_of(const FormState& state) {
    Json shown = Json::object();
    state.show(shown);
    return shown.contains("k") ? shown["k"].dump() : "absent";
}

TEST(FormState, TakesEachKindAndShowsItWithItsJsonType) {
    struct Case {
        Kind kind;
        Json value;
        // What the row draws.
        std::string text;
        double number;
        bool on;
    };
    const Case cases[] = {
        {Kind::Text, "abc", "abc", 0, false},
        {Kind::Text, 42, "42", 0, false},
        {Kind::Text, nullptr, "", 0, false},
        {Kind::Password, "pw", "pw", 0, false},
        {Kind::Number, 64, "", 64, false},
        {Kind::Number, 0.7, "", 0.7, false},
        {Kind::Number, "12", "", 0, false},
        {Kind::Number, nullptr, "", 0, false},
        {Kind::Choice, "b", "b", 0, false},
        {Kind::Choice, 3, "", 0, false},
        {Kind::Check, true, "", 0, true},
        {Kind::Check, "yes", "", 0, false},
        {Kind::Check, 1, "", 0, false},
    };
    for (const Case& c : cases) {
        const std::string name = Json(static_cast<int>(c.kind)).dump() + " " + c.value.dump();
        // Opened with the value, and set to it afterwards, as an agent does.
        FormState opened(one_field(c.kind), Json{{"k", c.value}});
        FormState set(one_field(c.kind), Json::object());
        EXPECT_EQ(shown_of(set), "absent") << name;
        set.take("k", c.value);
        for (const FormState* state : {&opened, &set}) {
            EXPECT_EQ(shown_of(*state), c.value.dump()) << name;
            const FormState::Value* v = state->value("k");
            ASSERT_NE(v, nullptr) << name;
            EXPECT_EQ(v->text, c.text) << name;
            EXPECT_EQ(v->number, c.number) << name;
            EXPECT_EQ(v->on, c.on) << name;
        }
    }
}

TEST(FormState, AnEditGivesTheValueTheRowsType) {
    struct Case {
        Kind kind;
        Json opened;  // null: the values lack the key
        void (*edit)(FormState::Value&);
        std::string sent;
    };
    const Case cases[] = {
        {Kind::Number, 64, [](FormState::Value& v) { v.number = 65; }, "65.0"},
        {Kind::Number, 2.5, [](FormState::Value& v) { v.number = std::numeric_limits<double>::infinity(); }, "null"},
        {Kind::Text, 42, [](FormState::Value& v) { v.text += "7"; }, "\"427\""},
        {Kind::Choice, 3, [](FormState::Value& v) { v.text = "a"; }, "\"a\""},
        {Kind::Check, "yes", [](FormState::Value& v) { v.on = true; }, "true"},
        {Kind::Check, nullptr, [](FormState::Value& v) { v.on = false; }, "false"},
    };
    for (const Case& c : cases) {
        FormState state(one_field(c.kind),
                        c.opened.is_null() ? Json::object() : Json{{"k", c.opened}});
        c.edit(*state.value("k"));
        state.edited("k");
        EXPECT_EQ(shown_of(state), c.sent) << c.opened.dump();
        EXPECT_EQ(state.json("k").dump(), c.sent) << c.opened.dump();
    }
    // A key no field has is the values' alone.
    FormState state(one_field(Kind::Text), Json{{"other", 1}});
    state.take("other", 2);
    EXPECT_EQ(state.value("other"), nullptr);
    Json shown = Json::object();
    state.show(shown);
    EXPECT_EQ(shown, Json::object());
}

struct CatalogueForm : ::testing::Test {
    test::AppFixture f;
    CatalogueForm() { install_dialogs(f.app); }
    void open(const char* name) {
        f.app.open_dialog_by_name(name, {});
        // A new dialog is measured unseen for a frame before it shows.
        f.frames(5);
        ASSERT_TRUE(f.app.dialog);
        ASSERT_NE(form_state_of(*f.app.dialog), nullptr);
    }
    void click(std::string_view widget) {
        f.frame();
        const auto at = f.widget_centre(widget);
        ASSERT_TRUE(at) << widget;
        f.click(*at);
    }
    void type_slowly(const std::string& text) {
        for (char c : text) {
            f.frame(test::typed(std::string(1, c)));
            f.frames(2);
        }
    }
};

TEST_F(CatalogueForm, ProtectSheetSendsWhatItsRowsEdited) {
    open("protectSheet");
    type_slowly("pw");
    click("check:formatCells");
    click("check:selectLockedCells");
    const Dialog& d = *f.app.dialog;
    EXPECT_EQ(dialog_params(d).dump(),
              R"({"formatCells":true,"password":"pw","selectLockedCells":false,)"
              R"("selectUnlockedCells":true})");
    // Agents see the password masked, and the same keys and types.
    EXPECT_EQ(d.shown_values().dump(),
              R"({"formatCells":true,"password":"********","selectLockedCells":false,)"
              R"("selectUnlockedCells":true})");
}

TEST_F(CatalogueForm, AWholeNumberItOpenedWithAndAWrongTypeGoAsTheyCame) {
    open("defaultWidth");
    EXPECT_EQ(dialog_params(*f.app.dialog).dump(), R"({"width":64})");
    // A text where the number goes: the row shows no number, and OK's
    // command judges the text in its own words.
    f.app.dialog->set_field("width", "wide");
    f.frames(2);
    EXPECT_EQ(dialog_params(*f.app.dialog).dump(), R"({"width":"wide"})");
    EXPECT_EQ(form_state_of(*f.app.dialog)->value("width")->number, 0);
    click("button:OK");
    ASSERT_TRUE(f.app.dialog);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_NE(f.app.message_box->text.find("width"), std::string::npos) << f.app.message_box->text;
}

}  // namespace
}  // namespace calvix::ui::dialogs
