// ui/dialogs/tests/model_test.cpp — the dialog record: how it is made, the
// zoom dialog's coupling of preset, percentage and OK command, and the
// masking of password values.
#include <gtest/gtest.h>

#include "ui/app_state/dialog.h"

namespace calvix::ui {
namespace {

// A null, a number, an array and an empty object each give an empty object, so code that
// dereferences values and indexes it by key finds an object there whatever was passed in.
TEST(DialogModel, OnlyANonEmptyObjectBecomesTheValues) {
    for (const Json& given : {Json::object(), Json::array({1}), Json(), Json(3)})
        EXPECT_EQ(Dialog::make(DialogId::Journal, "X", given).values, Json::object())
            << given.dump();
    EXPECT_EQ(Dialog::make(DialogId::Journal, "X", Json{{"a", 1}}).values, (Json{{"a", 1}}));
    // Only form_dialog asks for the select-all; a dialog built by make starts without it.
    EXPECT_FALSE(Dialog::make(DialogId::Journal, "X", {}).select_all_pending);
    EXPECT_TRUE(Dialog::form_dialog(DialogId::Journal, "X", "c", {}, {}).select_all_pending);
}

TEST(DialogModel, ZoomCouplesPresetPercentAndCommand) {
    struct Case {
        const char* key;
        Json value;
        Json percent;
        Json preset;
        const char* command;
    };
    // Each case starts at 100 percent, preset "100". "fit" swaps the OK command and leaves percent
    // at 100, while "150" also writes the number 150.0. In the other direction 75 is a preset and
    // selects "75", 80 is not and gives "custom", and the text "80" is stored unconverted.
    const Case cases[] = {
        {"preset", "fit", 100, "fit", "view.zoomToSelection"},
        {"preset", "custom", 100, "custom", "view.zoom"},
        {"preset", "150", 150.0, "150", "view.zoom"},
        {"percent", 75, 75, "75", "view.zoom"},
        {"percent", 80, 80, "custom", "view.zoom"},
        {"percent", "80", "80", "custom", "view.zoom"},
    };
    for (const Case& c : cases) {
        // A new dialog for each case keeps the command set by "fit" from carrying over into the
        // next one.
        Dialog d = Dialog::make(DialogId::Zoom, "Zoom", Json{{"percent", 100}, {"preset", "100"}});
        d.ok_command = "view.zoom";
        d.set_field(c.key, c.value);
        EXPECT_EQ((*d.values)["percent"], c.percent) << c.key << " " << c.value.dump();
        EXPECT_EQ((*d.values)["preset"], c.preset) << c.key << " " << c.value.dump();
        EXPECT_EQ(d.ok_command, c.command) << c.key << " " << c.value.dump();
    }
}

TEST(DialogModel, PresetOnAnotherDialogIsOnlyStored) {
    Dialog d = Dialog::form_dialog(DialogId::RowHeight, "Row Height", "home.rowHeight", {}, {});
    d.set_field("preset", "fit");
    EXPECT_EQ((*d.values)["preset"], "fit");
    EXPECT_EQ(d.ok_command, "home.rowHeight");
}

// "pin" is masked because its row is of the Password kind; "password" has no row here and is
// masked all the same.
TEST(DialogModel, PasswordsShowMaskedTogether) {
    Dialog d = Dialog::form_dialog(
        DialogId::AllowEditRanges, "New Range", "review.allowEditRanges",
        {{DialogField::Kind::Password, "pin", "PIN:"},
         {DialogField::Kind::Text, "title", "Title:"}},
        Json{{"pin", "1234"}, {"password", "secret"}, {"title", "Budget"}, {"empty", ""}});
    (*d.values)["emptyPin"] = "";
    // This is a separate masked copy, so a later set_field needs a new shown_values() call to be
    // seen.
    const Json shown = d.shown_values();
    EXPECT_EQ(shown["pin"], kMaskedPassword);
    EXPECT_EQ(shown["password"], kMaskedPassword);
    EXPECT_EQ(shown["title"], "Budget");
    EXPECT_EQ((*d.values)["pin"], "1234");  // the record keeps the real text
    d.set_field("password", "");
    EXPECT_EQ(d.shown_values()["password"], "");  // nothing typed shows as nothing
}

TEST(DialogModel, WipingOverwritesThePasswordTexts) {
    Dialog d = Dialog::make(DialogId::ProtectSheet, "Protect Sheet",
                            Json{{"password", "abc"}, {"x", "y"}});
    d.wipe_passwords();
    const std::string wiped = (*d.values)["password"].get<std::string>();
    // The text is overwritten in place of being removed: three characters remain, but no longer
    // "abc".
    EXPECT_EQ(wiped.size(), 3u);
    EXPECT_NE(wiped, "abc");
    EXPECT_EQ((*d.values)["x"], "y");
}

}  // namespace
}  // namespace calvix::ui
