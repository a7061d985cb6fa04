// ui/command_rows/interface_row.h — InterfaceRow: what a person meets of one
// command, as constant data keyed by the command's id constant: the keys
// that run it (the grid's key map, its Ctrl+key table and keytip mode) and
// the shortcut its tooltips name, the dialog it opens when it is run
// without the parameters that say what to do, the guard the App puts in
// front of it, and its ribbon button (tab, group, position, kind, icon,
// label and tooltip). And the check of a table of them.
//
// The row is the command's one home in the interface, as the engine's row is
// in the engine: the key map, the Ctrl+key table, the App's guards, the
// commands' keytips and the ribbon buttons that tabs draw from rows are
// built from the rows, and the keytip table's own sequences (tabs, groups,
// dialogs) are checked against them at start-up.
// Light: no JSON, no App.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "ui/command_rows/dialog_id.h"
#include "ui/toolkit/keys.h"
#include "ui/widgets/icon.h"

namespace calvix::ui {

// A command of the registry or of the App's own rows; a keytip's command
// that a later version brings (the keytip runs it only once the registry
// holds it); a ribbon control whose drop-down a keytip opens.
enum class RowKind : std::uint8_t { Command, Later, Control };

// What the App settles before the command runs: nothing; a text box being
// edited is committed; the cell edit is finished and then a text box
// committed (windows and files, whose switch would lose the edit); the
// same, but only when the parameters name a window or document to go to.
enum class RowGuard : std::uint8_t { None, TextBox, CellEdit, CellEditToTarget };

// Which of Ctrl and Alt a chord wants, and whether it wants Shift.
enum class ChordMods : std::uint8_t { None, Ctrl, Alt, CtrlAlt };
enum class ChordShift : std::uint8_t { No, Yes, Any };

// The grid's key map, looked up first, or its Ctrl+key table, which a
// macro's Ctrl+Shift letter comes before.
enum class ChordTable : std::uint8_t { KeyMap, CtrlKeys };

struct KeyChord {
    toolkit::Key key{};  // the empty key: an unused slot
    ChordMods mods = ChordMods::Ctrl;
    ChordShift shift = ChordShift::No;
    ChordTable table = ChordTable::KeyMap;
    std::string_view params;  // a JSON object's text; empty: {}

    constexpr bool used() const noexcept { return key != toolkit::Key{}; }
    // Whether a press of `key` with these modifiers is this chord.
    constexpr bool matches(toolkit::Key pressed, ChordMods held, bool shifted) const noexcept {
        return used() && key == pressed && mods == held &&
               (shift == ChordShift::Any || (shift == ChordShift::Yes) == shifted);
    }
};

// A key sequence of keytip mode that reaches the row's command: it runs the
// command with `params`, or opens the command's ribbon control (its
// drop-down, its box) instead; a later version's command runs only once the
// registry holds it, and a control row's keytip always opens its control.
struct RowKeytip {
    std::string_view keys;    // empty: an unused slot
    std::string_view params;  // a JSON object's text; empty: {}
    bool opens_control = false;

    constexpr bool used() const noexcept { return !keys.empty(); }
};

// The dialog a command opens instead of running when none of the `unless`
// parameters is given: without them the command changes nothing, so the
// person chooses them there.
struct RowDialog {
    std::optional<DialogId> id;  // none: the command always runs
    std::string_view params;     // a JSON object's text; empty: {}
    std::array<std::string_view, 2> unless{};
};

// The button a row's ribbon place draws: none, a large one with its label
// under the icon, a small one in a stack of the group, an icon alone in a
// line of the group, an icon that shows an on state (the tab says which;
// a label stands after it as its caption), or a control of the tab's own
// in the line (a box, a split button, a drop-down), which the tab draws in
// the row's place under the row's tooltip as its name.
enum class RibbonButton : std::uint8_t { None, Large, Small, Icon, Toggle, Own };

// Where a command's button sits on the ribbon and what it shows. A tab that
// draws a group from the rows draws the group's buttons in `order`; small
// buttons one after another make one stack, and icons, toggles and the
// tab's own controls one after another one line.
struct RibbonPlace {
    std::string_view tab;    // empty: no button of its own
    std::string_view group;  // the group or stack within the tab
    std::uint8_t order = 0;  // the button's position in its tab
    RibbonButton button = RibbonButton::None;
    Icon icon{};
    std::string_view label;
    std::string_view tooltip;
    // A dialog a click opens with {} instead of running the command (which,
    // run without parameters, would change nothing).
    std::optional<DialogId> opens;
    // Whether the button carries the keytip badge of what a click does (the
    // command, or "dialog:" and the dialog it opens).
    bool badge = true;
    // The name the button's control is known by; empty: its tooltip.
    std::string_view name;
    // An icon button's width in points (its height is the row's).
    std::uint8_t width = 0;
};

struct InterfaceRow {
    std::string_view id;
    RowKind kind = RowKind::Command;
    RowGuard guard = RowGuard::None;
    // The view state (sheet, scroll, zoom) goes into the workbook first.
    bool stores_view = false;
    // The number formats of Ctrl+Shift+1 … 6 and General are one command's.
    std::array<KeyChord, 7> chords{};
    // The keys the tooltips of the command's buttons name after their text,
    // as a person reads them ("Ctrl+B"); empty: none is named.
    std::string_view shortcut;
    // The thirteen border presets of Home › Borders are one command's.
    std::array<RowKeytip, 13> keytips{};
    RowDialog dialog{};
    RibbonPlace place{};
};

// Where a table names a command id ("keytip \"HBA\""), or a dialog name.
struct RowUse {
    std::string where;
    std::string_view id;
    bool dialog = false;
};

// Whether `rows` make the interface's table, given the ids the command
// registry and the App's own rows hold (`is_command`), the catalogue's
// dialog names and the places that name ids (`uses`): none fails naming
// the first row with an empty or repeated id, a command row whose id is no
// command, a later or control row whose id is one (its keytip would now run
// something its row does not say), a keytip another row holds, a chord
// another row's chord shadows, or
// a dialog the catalogue lacks, a ribbon place without a group, a button
// kind or a tooltip, or whose position another button of its tab holds;
// then the first use whose id no row has (or whose dialog the catalogue
// lacks).
[[nodiscard]] calvix::Expected<void, std::string> check_interface_rows(
    std::span<const InterfaceRow> rows, bool (*is_command)(std::string_view id),
    std::span<const std::string_view> dialogs, std::span<const RowUse> uses);

}  // namespace calvix::ui
