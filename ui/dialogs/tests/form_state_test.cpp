// ui/dialogs/tests/form_state_test.cpp — the generic form's typed state: a
// value of each kind taken and shown again with its JSON type, an edit
// turning it into the row's type, a catalogue form driven in headless
// frames sending the parameters its values would have, and the rows of Page
// Setup and Data Validation editing those dialogs' own states.
#include "ui/dialogs/form_state.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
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
        std::optional<double> number;
        bool on;
    };
    const Case cases[] = {
        {Kind::Text, "abc", "abc", {}, false}, {Kind::Text, 42, "42", {}, false},
        {Kind::Text, nullptr, "", {}, false},  {Kind::Password, "pw", "pw", {}, false},
        {Kind::Number, 64, "", 64, false},     {Kind::Number, 0.7, "", 0.7, false},
        {Kind::Number, "12", "", {}, false},   {Kind::Number, nullptr, "", {}, false},
        {Kind::Choice, "b", "b", {}, false},   {Kind::Choice, 3, "", {}, false},
        {Kind::Check, true, "", {}, true},     {Kind::Check, "yes", "", {}, false},
        {Kind::Check, 1, "", {}, false},
    };
    for (const Case& c : cases) {
        const std::string name = Json(static_cast<int>(c.kind)).dump() + " " + c.value.dump();
        // Opened with the value, and set to it afterwards, as an agent does.
        FormState opened(one_field(c.kind), Json{{"k", c.value}});
        FormState set(one_field(c.kind), Json::object());
        EXPECT_EQ(shown_of(set), "absent") << name;
        set.take("k", c.value);
        for (FormState* state : {&opened, &set}) {
            EXPECT_EQ(shown_of(*state), c.value.dump()) << name;
            const std::string* text = state->text("k");
            const bool* on = state->flag("k");
            EXPECT_EQ(text ? *text : std::string(state->choice("k")), c.text) << name;
            EXPECT_EQ(state->number("k"), c.number) << name;
            EXPECT_EQ(on && *on, c.on) << name;
        }
    }
}

TEST(FormState, AnEditGivesTheValueTheRowsType) {
    struct Case {
        Kind kind;
        Json opened;  // null: the values lack the key
        void (*edit)(FormRowState&);
        std::string sent;
    };
    const Case cases[] = {
        {Kind::Number, 64, [](FormRowState& s) { s.set_number("k", 65); }, "65.0"},
        {Kind::Number, 2.5,
         [](FormRowState& s) { s.set_number("k", std::numeric_limits<double>::infinity()); },
         "null"},
        {Kind::Text, 42,
         [](FormRowState& s) {
             *s.text("k") += "7";
             s.edited("k");
         },
         "\"427\""},
        {Kind::Choice, 3, [](FormRowState& s) { s.set_choice("k", "a"); }, "\"a\""},
        {Kind::Check, "yes",
         [](FormRowState& s) {
             *s.flag("k") = true;
             s.edited("k");
         },
         "true"},
        {Kind::Check, nullptr, [](FormRowState& s) { s.edited("k"); }, "false"},
    };
    for (const Case& c : cases) {
        FormState state(one_field(c.kind),
                        c.opened.is_null() ? Json::object() : Json{{"k", c.opened}});
        c.edit(state);
        EXPECT_EQ(shown_of(state), c.sent) << c.opened.dump();
        EXPECT_EQ(state.json("k").dump(), c.sent) << c.opened.dump();
    }
    // A key no field has is the values' alone.
    FormState state(one_field(Kind::Text), Json{{"other", 1}});
    state.take("other", 2);
    EXPECT_EQ(state.text("other"), nullptr);
    Json shown = Json::object();
    state.show(shown);
    EXPECT_EQ(shown, Json::object());
}

struct CatalogueForm : ::testing::Test {
    test::AppFixture f;
    CatalogueForm() { install_dialogs(f.app); }
    void open(DialogId id) {
        f.app.open_dialog(id, {});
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
    open(DialogId::ProtectSheet);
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
    open(DialogId::DefaultWidth);
    EXPECT_EQ(dialog_params(*f.app.dialog).dump(), R"({"width":64})");
    // A text where the number goes: the row shows no number, and OK's
    // command judges the text in its own words.
    f.app.dialog->set_field("width", "wide");
    f.frames(2);
    EXPECT_EQ(dialog_params(*f.app.dialog).dump(), R"({"width":"wide"})");
    EXPECT_EQ(form_state_of(*f.app.dialog)->number("width"), std::nullopt);
    click("button:OK");
    ASSERT_TRUE(f.app.dialog);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_NE(f.app.message_box->text.find("width"), std::string::npos) << f.app.message_box->text;
}

TEST_F(CatalogueForm, PageSetupAndValidationRowsEditTheirOwnStates) {
    struct Case {
        DialogId dialog;
        std::vector<const char*> clicks;
        const char* key;
        const char* sent;
    };
    const Case cases[] = {
        {DialogId::PageSetup, {"option:orientation=landscape"}, "orientation", "landscape"},
        {DialogId::PageSetup, {"page:Margins", "check:centerH"}, "centerH", "true"},
        {DialogId::DataValidation, {"combo:type", "item:type=whole"}, "type", "whole"},
        {DialogId::DataValidation,
         {"combo:errorStyle", "item:errorStyle=warning"},
         "errorStyle",
         "warning"},
    };
    for (const Case& c : cases) {
        f.app.open_dialog(c.dialog, {});
        f.frames(5);
        ASSERT_TRUE(f.app.dialog) << dialog_wire_name(c.dialog);
        for (const char* widget : c.clicks) click(widget);
        const Json sent = dialog_params(*f.app.dialog);
        ASSERT_TRUE(sent.contains(c.key)) << c.key;
        EXPECT_EQ(sent[c.key].is_string() ? sent[c.key].get<std::string>() : sent[c.key].dump(),
                  c.sent)
            << c.key;
        // The rows wrote the state, not the values.
        EXPECT_NE(f.app.dialog->values->value(c.key, Json()).dump(), sent[c.key].dump()) << c.key;
        f.app.dialog.reset();
    }
    // The whole number rule's form has its comparison, and the list's
    // drop-down check is gone.
    f.app.open_dialog(DialogId::DataValidation, {});
    f.frames(5);
    click("combo:type");
    click("item:type=whole");
    f.frames(2);
    EXPECT_TRUE(f.widget_centre("combo:operator"));
    EXPECT_FALSE(f.widget_centre("check:dropdown"));
}

}  // namespace
}  // namespace calvix::ui::dialogs
