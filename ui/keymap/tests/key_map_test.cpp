/*
 * Checks key_to_command from both sides: presses that must give a given action and presses that
 * must give none. Both sorts go through the `press` helper, which turns a compact Press into the
 * function's arguments and leaves the physical key out unless a test supplies it. Expected actions
 * are compared as whole variants, so the kind of action and its parameters must both agree. The
 * last test takes its cases from the interface rows themselves, so a chord added there is covered
 * without an edit here.
 */
#include "ui/keymap/key_map.h"

#include <gtest/gtest.h>

#include "ui/command_rows/interface_rows.h"

namespace calvix::ui::keymap {
namespace {

using toolkit::Key;
using Json = nlohmann::json;

// The key map's function_key is local to its own source, so the tests repeat the arithmetic: F(12)
// is F1 plus 11.
constexpr Key F(int n) {
    return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
}

// The member order matters to the brace lists below, which give alt, ctrl, shift by position:
// {Key::Semicolon, false, A} is Ctrl+Semicolon.
struct Press {
    Key key;
    bool alt = false, ctrl = false, shift = false;
};

// Without `physical` the lookup falls back to the logical key, so a table case names just one key.
std::optional<KeyAction> press(Press p, std::optional<Key> physical = std::nullopt) {
    return key_to_command(p.key, physical, p.alt, p.ctrl, p.shift);
}

// Marks a held modifier in the case tables, so `false, A, A` reads as Ctrl+Shift.
constexpr bool A = true;

TEST(KeyMap, TableRows) {
    struct Case {
        Press press;
        KeyAction action;
    };
    // Mixes keys answered by the key map's own rows with keys answered by command chords. The
    // presses with an additional Shift, such as Alt+Shift+PageDown, exercise rows whose Shift is
    // Any.
    const Case cases[] = {
        {{Key::Num1, false, A, A}, Command{"home.numberFormat", {{"code", "#,##0.00"}}}},
        {{Key::Num2, false, A, A}, Command{"home.numberFormat", {{"code", "h:mm AM/PM"}}}},
        {{Key::Num4, false, A, A},
         Command{"home.numberFormat", {{"code", "$#,##0.00_);($#,##0.00)"}}}},
        {{Key::Backtick, false, A, A}, Command{"home.numberFormat", {{"format", "General"}}}},
        {{Key::Minus, false, A, A}, Command{"home.borders", {{"preset", "none"}}}},
        {{Key::Num2, false, A, false}, Command{"home.bold", Json::object()}},
        {{Key::OpenBracket, false, A, A}, Command{"formulas.selectPrecedents", {{"all", true}}}},
        {{Key::Space, false, false, A}, Command{"selection.row", Json::object()}},
        {{Key::Space, false, A, A}, Command{"edit.selectAll", Json::object()}},
        {{Key::ArrowRight, A, false, A}, Command{"data.group", Json::object()}},
        {{Key::Equals, A, false, false}, Command{"formulas.autoSum", Json::object()}},
        {{F(11), false, false, A}, Command{"home.insertSheet", Json::object()}},
        {{F(9), A, A, A}, Command{"formulas.calculateNow", Json::object()}},
        {{F(12)}, Command{"file.saveAs", Json::object()}},
        {{Key::F, false, A, A}, OpenDialog{DialogId::FormatCells, {{"tab", "Font"}}}},
        {{Key::V, A, A, A}, OpenDialog{DialogId::PasteSpecial, Json::object()}},
        {{F(2), false, A, A}, OpenDialog{DialogId::Comment, {{"threaded", true}}}},
        {{F(3)}, OpenDialog{DialogId::PasteName, {{"shortcut", true}}}},
        {{Key::Semicolon, false, A, A}, InsertTime{}},
        {{Key::Quote, false, A, false}, FormulaFromAbove{}},
        {{Key::End, false, A, A}, SelectToLastCell{}},
        {{Key::PageDown, A, false, A}, PageRight{}},
        {{F(10), false, false, A}, ContextMenu{}},
        {{Key::ArrowDown, A, false, false}, OpenDropDown{}},
        {{Key::Plus, A, A, false}, Zoom{10}},
        {{Key::Minus, A, A, A}, Zoom{-10}},
    };
    for (const Case& c : cases) {
        const auto got = press(c.press);
        // An assertion rather than an expectation, because the next line dereferences the
        // optional. The key's number in the message tells which case failed.
        ASSERT_TRUE(got) << static_cast<int>(c.press.key);
        EXPECT_EQ(*got, c.action) << static_cast<int>(c.press.key);
    }
}

// Mostly near misses of real shortcuts. Alt+Shift+ArrowDown fails on Shift alone, as OpenDropDown
// wants none, and Ctrl+Alt+PageDown fails because the modifiers must match as a whole.
TEST(KeyMap, OtherCombinationsGiveNothing) {
    const Press none[] = {
        {Key::ArrowDown, A, false, A},
        {Key::ArrowDown, A, A, false},
        {Key::PageDown, A, A, false},
        {Key::Num1, false, A, false},
        {Key::Num0, false, A, A},
        {F(12), false, false, A},
        {F(12), false, A, false},
        {Key::ArrowUp},
        {Key::Semicolon, false, A},
        {Key::B, false, A},
        {Key::Z, false, A},
        {F(2)},
        {Key::Space},
        {F(9)},
        {Key::Enter},
    };
    for (const Press& p : none) EXPECT_FALSE(press(p)) << static_cast<int>(p.key);
}

TEST(KeyMap, ShortcutsFollowThePhysicalKey) {
    // A layout whose 1 key types something else still formats with Ctrl+Shift+1.
    EXPECT_EQ(press({Key::Quote, false, A, A}, Key::Num1),
              KeyAction(Command{"home.numberFormat", {{"code", "#,##0.00"}}}));
    // On a French layout the key labelled A sits where Q is: Ctrl+that key is
    // not Ctrl+L or Ctrl+P; the key at P's position is Ctrl+P.
    EXPECT_EQ(press({Key::A, false, A}, Key::P), KeyAction(Command{"file.print", Json::object()}));
    // Arrows go by their logical key whatever the physical key says.
    EXPECT_EQ(press({Key::ArrowDown, A}, Key::ArrowUp), KeyAction(OpenDropDown{}));
}

TEST(KeyMap, EveryCommandChordOfTheRowsReachesItsCommand) {
    // A dialog's or a grid action's key that shadowed a command's chord
    // would answer here instead of the command.
    std::size_t chords = 0;
    for (const InterfaceRow& row : interface_rows())
        for (const KeyChord& chord : row.chords) {
            // Chords of the other table are skipped, since key_to_command searches
            // ChordTable::KeyMap only.
            if (!chord.used() || chord.table != ChordTable::KeyMap) continue;
            ++chords;
            // Undoes the folding in key_to_command: CtrlAlt sets both flags, None sets neither.
            const bool ctrl = chord.mods == ChordMods::Ctrl || chord.mods == ChordMods::CtrlAlt;
            const bool alt = chord.mods == ChordMods::Alt || chord.mods == ChordMods::CtrlAlt;
            // Must follow the same rule for empty parameters as key_to_command, or the commands
            // would compare unequal.
            const Json params = chord.params.empty() ? Json::object() : Json::parse(chord.params);
            // A chord with Shift::Any is pressed both ways; one with Yes or No is pressed only the
            // way it asks for.
            for (const bool shift : {false, true}) {
                if (chord.shift != ChordShift::Any && (chord.shift == ChordShift::Yes) != shift)
                    continue;
                EXPECT_EQ(press({chord.key, alt, ctrl, shift}), KeyAction(Command{row.id, params}))
                    << row.id;
            }
        }
    // Keeps the test from passing without having checked a single chord.
    EXPECT_GT(chords, 0u);
}

}  // namespace
}  // namespace calvix::ui::keymap
