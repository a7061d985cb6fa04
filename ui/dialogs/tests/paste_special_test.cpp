// ui/dialogs/tests/paste_special_test.cpp — Paste Special: the letter keys
// and the characters they type, held keys, modifiers, all editing the form
// state, and OK and Paste Link running "edit.pasteSpecial" with the chosen
// values.
#include "ui/dialogs/data/paste_special.h"

#include <gtest/gtest.h>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/form_state.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::dialogs {
namespace {

using toolkit::InputEvent;
using toolkit::Key;
using toolkit::KeyEvent;
using toolkit::Modifiers;
using toolkit::TextEvent;

// Makes the key event alone. The character a keystroke types is a separate TextEvent, which each
// test adds itself, so it can choose whether and where that character arrives.
InputEvent press(Key k, Modifiers m = {}, bool repeat = false) {
    return KeyEvent{k, std::nullopt, true, repeat, m};
}
InputEvent release(Key k, Modifiers m = {}) {
    return KeyEvent{k, std::nullopt, false, false, m};
}

// The dialog's form state, opened with `values`.
struct Keys {
    // The state is built from the dialog's own form with the given values laid in. Reading through
    // operator[] asks the state, so a check sees what the keys changed and not the JSON passed in.
    explicit Keys(const Json& values) : state(paste_special_dialog().form, values) {}
    FormState state;
    Json operator[](const char* key) const { return state.json(key); }
};

// The choice follows the key and not the case of the character: T is pressed with a typed "T" and
// still chooses formats.
TEST(PasteSpecialKeys, LettersChooseAndAreTakenWithTheirCharacters) {
    struct Case {
        Key key;
        const char* typed;
        Json what;
    } cases[]{{Key::V, "v", "values"},
              {Key::F, "f", "formulas"},
              {Key::T, "T", "formats"},
              {Key::C, "c", "comments"}};
    for (const Case& c : cases) {
        Keys values(Json{{"what", "all"}});
        std::vector<InputEvent> events{press(c.key), TextEvent{c.typed}, release(c.key)};
        // The call edits the caller's vector. The press, its character and the release are all
        // removed, so three events go in and none is left for whoever reads the input next.
        paste_special_keys(values.state, events, {});
        EXPECT_EQ(values["what"], c.what);
        EXPECT_TRUE(events.empty());
    }
}

TEST(PasteSpecialKeys, HeldETogglesTransposeOnceAndTwoPressesLeaveItFalse) {
    Keys values(Json::object());
    // One press followed by two auto-repeats, each with its character. The repeats must be taken
    // as well, or their characters would stay in the input.
    std::vector<InputEvent> events{press(Key::E),  TextEvent{"e"},          press(Key::E, {}, true),
                                   TextEvent{"e"}, press(Key::E, {}, true), TextEvent{"e"}};
    paste_special_keys(values.state, events, {});
    EXPECT_EQ(values["transpose"], true);
    EXPECT_TRUE(events.empty());
    // The state carries over from above, so this press turns true back to false. No TextEvent
    // comes with it: the toggle does not wait for a character.
    events = {press(Key::E), release(Key::E)};
    paste_special_keys(values.state, events, {});
    EXPECT_EQ(values["transpose"], false);
    // A value that is no boolean shows off: E turns it on.
    Keys kept(Json{{"transpose", "yes"}});
    events = {press(Key::E), release(Key::E)};
    paste_special_keys(kept.state, events, {});
    EXPECT_EQ(kept["transpose"], true);
}

// With empty rules Alt+V acts like plain V, while either rule flag alone is enough to leave it
// alone. Ctrl and Command are left alone even with empty rules, and Shift does not stop the
// letter.
TEST(PasteSpecialKeys, ShortcutsAndAltWhereItTypesAreLeftAlone) {
    Modifiers ctrl, command, alt, shift;
    ctrl.ctrl = true;
    command.command = true;
    alt.alt = true;
    shift.shift = true;
    struct Case {
        Modifiers mods;
        LetterKeyRules rules;
        bool acts;
    } cases[]{{ctrl, {}, false},           {command, {}, false},        {alt, {}, true},
              {alt, {true, false}, false}, {alt, {false, true}, false}, {shift, {}, true}};
    for (const Case& c : cases) {
        Keys values(Json{{"what", "all"}});
        std::vector<InputEvent> events{press(Key::V, c.mods), TextEvent{"V"}};
        paste_special_keys(values.state, events, c.rules);
        EXPECT_EQ(values["what"], c.acts ? "values" : "all");
        // A key that is not acted on leaves both the press and its character in place, so other
        // handlers still get the full keystroke.
        EXPECT_EQ(events.size(), c.acts ? 0u : 2u);
    }
}

TEST(PasteSpecialKeys, ATypedCharacterWithoutItsKeyStays) {
    Keys values(Json{{"what", "all"}});
    // The first character comes before the press and the last one after the press has had its own.
    // Of four events the press and one character go, which leaves two.
    std::vector<InputEvent> events{TextEvent{"v"}, press(Key::V), TextEvent{"v"}, TextEvent{"v"}};
    paste_special_keys(values.state, events, {});
    // One press swallows one character; the two others are not its.
    EXPECT_EQ(events.size(), 2u);
}

struct PasteSpecial : ::testing::Test {
    test::AppFixture f;
    // A1 must be selected when the copy runs and G9 when the dialog opens, as G9 is where the
    // paste lands. The formula has no references, so it pastes unchanged, and its result is 2
    // either way: only the formula of G9 tells values from everything.
    PasteSpecial() {
        install_dialogs(f.app);
        f.run("cell.set", Json{{"cell", "A1"}, {"input", "=1+1"}});
        f.select("A1");
        f.run("edit.copy");
        f.select("G9");
        f.app.open_dialog(DialogId::PasteSpecial, {});
        f.frames(2);
    }
};

TEST_F(PasteSpecial, VThenEnterPastesValuesAndNoLetterReachesTheSheet) {
    f.frame({press(Key::V), TextEvent{"v"}, release(Key::V)});
    f.settle();
    f.frame({press(Key::E), TextEvent{"e"}, release(Key::E)});
    f.settle();
    // No cell edit was started, so neither letter was typed into G9 behind the dialog.
    EXPECT_FALSE(f.app.cell_edit);
    EXPECT_EQ(f.app.dialog->shown_values()["what"], "values");
    EXPECT_EQ(f.app.dialog->shown_values()["transpose"], true);
    // The keys edited the state; the values stay as the dialog opened.
    EXPECT_EQ(*f.app.dialog->values, (Json{{"what", "all"}, {"operation", "none"}}));
    f.app.dialog->set_field("transpose", false);
    f.frame(test::key(Key::Enter));
    f.settle();
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.message_box) << f.app.message_box->text;
    EXPECT_EQ(f.value("G9"), 2);
    // A missing formula and a null one both read as null here, so G9 holds the plain number 2.
    EXPECT_EQ(f.run("cell.get", Json{{"cell", "G9"}}).value("formula", Json()), Json());
}

TEST_F(PasteSpecial, UntouchedOkPastesEverything) {
    // With no key pressed, the parameters equal the values the dialog opened with. The parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(dialog_params(*f.app.dialog), (Json{{"what", "all"}, {"operation", "none"}}));
    f.frame(test::key(Key::Enter));
    f.settle();
    EXPECT_FALSE(f.app.dialog);
    EXPECT_EQ(f.run("cell.get", Json{{"cell", "G9"}}).value("formula", Json()), "=1+1");
}

}  // namespace
}  // namespace calvix::ui::dialogs
