// ui/command_rows/interface_rows.h — the interface's rows of every command it
// names (ui/command_rows/interface_rows.cpp) and the lookups over them.
#pragma once

#include <span>
#include <string_view>

#include "ui/command_rows/interface_row.h"

namespace calvix::ui {

// Every row, by family and then by id.
std::span<const InterfaceRow> interface_rows() noexcept;

// The row of `id`, or none.
const InterfaceRow* find_interface_row(std::string_view id) noexcept;

// The shortcut the tooltips of `id`'s buttons name; empty for a command
// without one or without a row.
std::string_view command_shortcut(std::string_view id) noexcept;

// The rows with a button on ribbon tab `tab`, in their order there.
std::span<const InterfaceRow* const> ribbon_place_rows(std::string_view tab) noexcept;

// The row and chord a key press is, in `table`, or none.
struct ChordHit {
    const InterfaceRow* row = nullptr;
    const KeyChord* chord = nullptr;
};
ChordHit find_chord(ChordTable table, toolkit::Key key, ChordMods mods, bool shift) noexcept;

}  // namespace calvix::ui
