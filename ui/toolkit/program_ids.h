// ui/toolkit/program_ids.h — the identifiers the program gives the toolkit:
// the global entries it keeps in toolkit memory, the salts of its local
// entries (combined with an area's id through `id_with`, so that every
// instance of a widget, and every window, has an entry of its own), and the
// widgets it finds again in later frames to give or test the keyboard.
//
// One definition per identifier: a widget and the code that focuses it, or a
// writer and a reader of an entry, must agree on the text, so both take it
// from here. Widget and area names that only their own drawing code uses
// stay with that code.
#pragma once

#include <string_view>

#include "ui/toolkit/memory.h"

namespace calvix::ui::ids {

// -- Values in toolkit memory (global) ----------------------------------------

// The interface language's index, for drawing code without the App.
inline constexpr toolkit::Id kLanguage = toolkit::id_of("calvix.language");
// The colour texts of the palette's recent-colours row.
inline constexpr toolkit::Id kRecentColors = toolkit::id_of("calvix.recent_colors");
// The shared caches of decoded pictures, in cells and floating over the grid.
inline constexpr toolkit::Id kCellPictures = toolkit::id_of("calvix.cell_pictures");
inline constexpr toolkit::Id kFloatingPictures = toolkit::id_of("calvix.floating_pictures");

// -- Salts of local entries ------------------------------------------------------

// Under the sheet-tab bar row's area: the digest of the tabs it last showed.
inline constexpr std::string_view kTabsReveal = "worksheet_tabs_reveal";
// Under the palette's area: its keyboard cursor; combined once more with
// kMoreColors, the state of its "More Colors…" editor.
inline constexpr std::string_view kColorPalette = "__color_palette";
inline constexpr std::string_view kMoreColors = "more";

// -- Widgets found again ---------------------------------------------------------

// The formula text field of the formula bar.
inline constexpr toolkit::Id kFormulaBar = toolkit::id_of("calvix.formula_bar");
// The cell editor, in the formula bar and in the grid's overlay.
inline constexpr toolkit::Id kCellEditor = toolkit::id_of("calvix.cell_editor");
inline constexpr toolkit::Id kNameBox = toolkit::id_of("calvix.name_box");
inline constexpr toolkit::Id kTextBoxEditor = toolkit::id_of("calvix.text_box_editor");

}  // namespace calvix::ui::ids
