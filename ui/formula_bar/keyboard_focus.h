// ui/formula_bar/keyboard_focus.h — which of the program's own keyboard
// widgets (the grid, the cell editor, the formula bar, the text box editor)
// holds the keyboard. The record lives in toolkit memory; an active toolkit
// text field (the name box, a ribbon or dialog field) outranks it, so the
// keyboard is that field's while it is being typed in.
#pragma once

#include <optional>

#include "ui/toolkit/program_ids.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

inline constexpr toolkit::Id kGridFocus = toolkit::id_of("calvix.grid");

enum class FocusOwner : unsigned char { Nobody, Ours, Other };

struct KeyboardFocus {
    FocusOwner owner = FocusOwner::Nobody;
    // Meaningful when owner is Ours.
    toolkit::Id id = 0;

    bool is(toolkit::Id widget) const noexcept { return owner == FocusOwner::Ours && id == widget; }
};

KeyboardFocus keyboard_focus(const toolkit::Context& context);
// Gives the keyboard to one of our widgets (an active toolkit field loses it).
void request_keyboard_focus(toolkit::Context& context, toolkit::Id widget);
// Drops the record when `widget` holds it.
void surrender_keyboard_focus(toolkit::Context& context, toolkit::Id widget);

}  // namespace calvix::ui
