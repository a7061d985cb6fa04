// ui/keymap/key_map.h — the grid's own shortcuts: one key press turned into
// a KeyAction (a command, a dialog, or a grid action that needs the grid's
// state). A pure function of the key and the modifiers: it reads no
// application state and runs nothing. Keys it gives nothing for are the grid
// key handler's own (navigation, editing, the common Ctrl+letter keys).
//
// Shortcuts follow the key's position: every key but the arrows, Insert,
// Delete, Home, End, Page Up and Page Down is looked up by its physical key
// (named as on a US layout) when the window layer reports one.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/command_rows/dialog_id.h"
#include "ui/toolkit/keys.h"

namespace calvix::ui::keymap {

// Run a command through the application's dispatch.
struct Command {
    std::string_view id;
    nlohmann::json params = nlohmann::json::object();
    friend bool operator==(const Command&, const Command&) = default;
};
// Open a dialog.
struct OpenDialog {
    DialogId dialog;
    nlohmann::json params = nlohmann::json::object();
    friend bool operator==(const OpenDialog&, const OpenDialog&) = default;
};
// Grid actions the key handler carries out with the grid's own state.
#define CALVIX_KEYMAP_ACTION(name)                                  \
    struct name {                                                   \
        friend bool operator==(const name&, const name&) = default; \
    }
CALVIX_KEYMAP_ACTION(InsertTime);
CALVIX_KEYMAP_ACTION(FormulaFromAbove);
CALVIX_KEYMAP_ACTION(ValueFromAbove);
CALVIX_KEYMAP_ACTION(SelectToSheetStart);
CALVIX_KEYMAP_ACTION(SelectToLastCell);
CALVIX_KEYMAP_ACTION(SelectToRowStart);
CALVIX_KEYMAP_ACTION(PageRight);
CALVIX_KEYMAP_ACTION(PageLeft);
CALVIX_KEYMAP_ACTION(ContextMenu);
CALVIX_KEYMAP_ACTION(OpenDropDown);
#undef CALVIX_KEYMAP_ACTION
// Change the sheet's zoom by a step in percent.
struct Zoom {
    std::int32_t step = 0;
    friend bool operator==(const Zoom&, const Zoom&) = default;
};

using KeyAction = std::variant<Command, OpenDialog, InsertTime, FormulaFromAbove, ValueFromAbove,
                               SelectToSheetStart, SelectToLastCell, SelectToRowStart, PageRight,
                               PageLeft, ContextMenu, OpenDropDown, Zoom>;

// The action of a key press, or none.
std::optional<KeyAction> key_to_command(toolkit::Key logical, std::optional<toolkit::Key> physical,
                                        bool alt, bool ctrl, bool shift);

// The dialogs keys open, in table order (a dialog once per key).
std::vector<DialogId> key_map_dialogs();

// "home.numberFormat" with the format code; "home.borders" with a preset.
KeyAction number_format_command(std::string_view code);
KeyAction borders_command(std::string_view preset);

}  // namespace calvix::ui::keymap
