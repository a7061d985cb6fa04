// ui/app_state/grid_key_services.h — GridKeyServices: the few operations the
// grid's keyboard handler asks of the program beyond running commands.
//
// The handler runs commands through its CommandEntry and moves the
// selection on the engine itself (ui/app_state/grid_keys_context.h). A few keys
// do more than that: copy, cut and paste go through the system clipboard,
// typing and F2 open the App's cell edit, Tab and Enter move as an entered
// edit does, Delete on a chart drops the object selection, and the Ctrl+key
// table belongs to the keytips' layer. This interface names exactly those;
// each call acts at once, as the App's own function of the same name does.
// The program's implementation over the App is AppGridServices
// (ui/grid/app_grid_services.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace calvix {
class Clock;
}  // namespace calvix

namespace calvix::ui {

namespace toolkit {
class Context;
enum class Key : std::uint16_t;
struct Modifiers;
}  // namespace toolkit

class GridKeyServices {
  public:
    virtual ~GridKeyServices() = default;

    // Cut or Copy (`id` is the command) with the selection on the system
    // clipboard as well.
    virtual void copy_to_clipboard(toolkit::Context& context, const std::string& id) const = 0;
    // Paste from the program's own copy while the clipboard holds it, else
    // the clipboard's outside `text`.
    virtual void paste() const = 0;
    virtual void paste_external(const std::string& text) const = 0;
    // Opens the cell edit on the active cell, with `text` typed over it
    // (none: the cell's own text), in the cell or the formula bar.
    virtual void begin_cell_edit(std::optional<std::string> text, bool in_formula_bar) const = 0;
    // Moves the active cell as an entered edit does (Tab, Enter).
    virtual void move_after_edit(std::int64_t row_step, std::int64_t col_step) const = 0;
    // Nothing selected: neither an object nor a chart.
    virtual void clear_object_selection() const = 0;
    // The Ctrl+`key` shortcut (ui/keytips/ctrl_shortcut.h); today's date
    // comes from `clock`.
    virtual void ctrl_shortcut(toolkit::Key key, const toolkit::Modifiers& modifiers,
                               const Clock& clock) const = 0;
};

}  // namespace calvix::ui
