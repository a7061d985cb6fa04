// ui/keymap/key_map.cpp — the grid's shortcut table: the keys of commands,
// which their interface rows hold, then the keys of dialogs and of the
// grid's own actions.
#include "ui/keymap/key_map.h"

#include <array>

#include "engine/command_families/command_ids.h"
#include "ui/command_rows/interface_rows.h"

namespace calvix::ui::keymap {

namespace {

using toolkit::Key;
using Json = nlohmann::json;

// Which of Ctrl and Alt a row wants, and whether it wants Shift: as a
// command's chord does.
using Mod = ChordMods;
using Shift = ChordShift;

// Selects the KeyAction alternative that row_action builds. Only Dialog rows read `dialog` and
// `params`, and only Zoom rows read `step`. A new kind needs its own case in row_action, because
// whatever leaves that switch is returned as a Zoom.
enum class Kind : std::uint8_t {
    Dialog,
    InsertTime,
    FormulaFromAbove,
    ValueFromAbove,
    SelectToSheetStart,
    SelectToLastCell,
    SelectToRowStart,
    PageRight,
    PageLeft,
    ContextMenu,
    OpenDropDown,
    Zoom,
};

// One shortcut. `key` and `mod` must match exactly, while Shift::Any accepts the press with or
// without Shift.
struct Row {
    Key key;
    Mod mod;
    Shift shift;
    Kind kind;
    // The dialog a Dialog row opens.
    DialogId dialog = {};
    // The dialog's parameters as JSON text.
    std::string_view params = {};
    // Percent points a Zoom row adds, negative to zoom out; other kinds leave it 0.
    std::int32_t step = 0;
};

// Counts from F1, so function_key(10) is F1 plus 9. This relies on the function keys being
// consecutive in Key; `n` starts at 1 and is not range-checked.
constexpr Key function_key(int n) {
    return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
}

// Scanned from the top before the commands' chords, so a row here hides a command chord with the
// same key and modifiers. One key may serve several rows that differ in modifiers: F3 opens
// PasteName alone, InsertFunction with Shift and NameManager with Ctrl.
constexpr std::array kRows{
    Row{Key::F, Mod::Ctrl, Shift::Yes, Kind::Dialog, DialogId::FormatCells, R"({"tab":"Font"})"},
    Row{Key::G, Mod::Ctrl, Shift::Yes, Kind::Dialog, DialogId::Statistics},
    Row{Key::V, Mod::CtrlAlt, Shift::Any, Kind::Dialog, DialogId::PasteSpecial},
    Row{function_key(2), Mod::None, Shift::Yes, Kind::Dialog, DialogId::Comment,
        R"({"threaded":false})"},
    Row{function_key(2), Mod::Ctrl, Shift::Yes, Kind::Dialog, DialogId::Comment,
        R"({"threaded":true})"},
    Row{function_key(3), Mod::None, Shift::No, Kind::Dialog, DialogId::PasteName,
        R"({"shortcut":true})"},
    Row{function_key(3), Mod::None, Shift::Yes, Kind::Dialog, DialogId::InsertFunction},
    Row{function_key(3), Mod::Ctrl, Shift::No, Kind::Dialog, DialogId::NameManager},
    Row{function_key(5), Mod::None, Shift::No, Kind::Dialog, DialogId::GoTo},
    Row{function_key(5), Mod::None, Shift::Yes, Kind::Dialog, DialogId::Find},
    Row{function_key(7), Mod::None, Shift::No, Kind::Dialog, DialogId::Spelling},
    Row{function_key(10), Mod::Alt, Shift::Yes, Kind::Dialog, DialogId::ErrorChecking},
    Row{Key::Semicolon, Mod::Ctrl, Shift::Yes, Kind::InsertTime},
    Row{Key::Quote, Mod::Ctrl, Shift::No, Kind::FormulaFromAbove},
    Row{Key::Quote, Mod::Ctrl, Shift::Yes, Kind::ValueFromAbove},
    Row{Key::Home, Mod::Ctrl, Shift::Yes, Kind::SelectToSheetStart},
    Row{Key::End, Mod::Ctrl, Shift::Yes, Kind::SelectToLastCell},
    Row{Key::Home, Mod::None, Shift::Yes, Kind::SelectToRowStart},
    Row{Key::PageDown, Mod::Alt, Shift::Any, Kind::PageRight},
    Row{Key::PageUp, Mod::Alt, Shift::Any, Kind::PageLeft},
    Row{function_key(10), Mod::None, Shift::Yes, Kind::ContextMenu},
    Row{Key::ArrowDown, Mod::Alt, Shift::No, Kind::OpenDropDown},
    Row{Key::Equals, Mod::CtrlAlt, Shift::Any, Kind::Zoom, {}, {}, 10},
    Row{Key::Plus, Mod::CtrlAlt, Shift::Any, Kind::Zoom, {}, {}, 10},
    Row{Key::Minus, Mod::CtrlAlt, Shift::Any, Kind::Zoom, {}, {}, -10},
};

// Keys looked up by what they mean rather than where they sit.
bool logical_key(Key key) noexcept {
    // The default covers letters, digits, punctuation and function keys, which key_to_command
    // looks up by physical key when it has one.
    switch (key) {
        case Key::ArrowUp:
        case Key::ArrowDown:
        case Key::ArrowLeft:
        case Key::ArrowRight:
        case Key::Insert:
        case Key::Delete:
        case Key::Home:
        case Key::End:
        case Key::PageUp:
        case Key::PageDown:
            return true;
        default:
            return false;
    }
}

KeyAction row_action(const Row& row) {
    // Called by the Dialog case alone, so other kinds parse nothing. Empty text has to become an
    // empty object here, since Json::parse throws on empty input.
    const auto params = [&row] {
        return row.params.empty() ? Json::object() : Json::parse(row.params);
    };
    switch (row.kind) {
        case Kind::Dialog:
            return OpenDialog{row.dialog, params()};
        case Kind::InsertTime:
            return InsertTime{};
        case Kind::FormulaFromAbove:
            return FormulaFromAbove{};
        case Kind::ValueFromAbove:
            return ValueFromAbove{};
        case Kind::SelectToSheetStart:
            return SelectToSheetStart{};
        case Kind::SelectToLastCell:
            return SelectToLastCell{};
        case Kind::SelectToRowStart:
            return SelectToRowStart{};
        case Kind::PageRight:
            return PageRight{};
        case Kind::PageLeft:
            return PageLeft{};
        case Kind::ContextMenu:
            return ContextMenu{};
        case Kind::OpenDropDown:
            return OpenDropDown{};
        case Kind::Zoom:
            break;
    }
    return Zoom{row.step};
}

}  // namespace

// The double braces make a JSON object with one member, for example {"code":"0.00"}.
KeyAction number_format_command(std::string_view code) {
    return Command{engine::command_ids::kHomeNumberFormat, Json{{"code", code}}};
}

KeyAction borders_command(std::string_view preset) {
    return Command{engine::command_ids::kHomeBorders, Json{{"preset", preset}}};
}

// Keeps repeats: Comment comes out twice, once for Shift+F2 and once for Ctrl+Shift+F2.
std::vector<DialogId> key_map_dialogs() {
    std::vector<DialogId> out;
    for (const Row& row : kRows)
        if (row.kind == Kind::Dialog) out.push_back(row.dialog);
    return out;
}

// Tries kRows first and the commands' chords second, both with the same resolved key and
// modifiers.
std::optional<KeyAction> key_to_command(Key logical, std::optional<Key> physical, bool alt,
                                        bool ctrl, bool shift) {
    // With logical Quote and physical Num1 the lookup uses Num1; with logical ArrowDown it stays
    // ArrowDown whatever the physical key is. Without a physical key the logical one serves for
    // all.
    const Key key = (logical_key(logical) || !physical) ? logical : *physical;
    // Folding both flags into one value makes the comparison exact: Ctrl+Alt+F3 becomes CtrlAlt
    // and so does not match the Ctrl row of F3.
    const Mod mod = ctrl ? (alt ? Mod::CtrlAlt : Mod::Ctrl) : (alt ? Mod::Alt : Mod::None);
    for (const Row& row : kRows) {
        if (row.key != key || row.mod != mod) continue;
        // For a row that wants Shift::No the inner comparison is false, so a press with Shift held
        // is skipped and the scan goes on to later rows.
        if (row.shift != Shift::Any && (row.shift == Shift::Yes) != shift) continue;
        return row_action(row);
    }
    // A command's chord that a key above shadows fails the key map test.
    if (const ChordHit hit = find_chord(ChordTable::KeyMap, key, mod, shift); hit.row)
        return Command{hit.row->id,
                       hit.chord->params.empty() ? Json::object() : Json::parse(hit.chord->params)};
    return std::nullopt;
}

}  // namespace calvix::ui::keymap
