// ui/panes/reference_box.h — the macro editor's reference box: a one-line
// field holding a cell or range reference, with a button that collapses the
// editor down to this box. The active box follows the grid: each new
// selection the user makes is written into it as absolute reference text,
// so a reference can be typed or simply selected.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/panes/macro_editor_state.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {

namespace toolkit {
class Context;
}

// The active window's selection as absolute references ("$B$3",
// "$A$1:$C$4"), joined by commas. With an anchor sheet that is not the
// active one, each range carries the active sheet's name ("Sheet2!$A$1",
// "'My Sheet'!$A$1"). Empty without an active window.
std::string current_selection_text(const engine::Engine& engine,
                                   std::optional<std::uint64_t> anchor_sheet);

// Makes `field` the box grid selections flow into. The first activation
// also keeps the grid selection as it stands (later ones leave it), and the
// baseline becomes the current selection text, so only a new selection is
// written into the box.
void activate_reference_box(const engine::Engine& engine, RefBoxState& boxes,
                            std::string_view field);

// What a box's row is given each frame.
struct ReferenceBoxRow {
    std::string_view field;
    // The box's text, edited in place.
    std::string* text = nullptr;
    // The width granted to the box, button included.
    float width = 0;
    // This box is the active one.
    bool active = false;
    std::string selection_text;
    RefBoxState* boxes = nullptr;
};

// Draws the box's field and its collapse button and applies their effects:
// focusing or clicking the field activates the box; an active box without
// the keyboard takes a changed grid selection (not during a debug run); the
// button collapses the editor to this box or expands it again.
void reference_box_row(const engine::Engine& engine, toolkit::Context& context,
                       const ReferenceBoxRow& row);

}  // namespace calvix::ui
