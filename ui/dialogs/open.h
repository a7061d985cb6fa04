// ui/dialogs/open.h — opening a dialog by id: the shared values read from
// the active document, the catalogue's dispatch through the dialog's row, and
// the program's installation of the dialog framework.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/cell_ref.h"
#include "ui/app_state/dialog.h"

namespace calvix::engine {
class Engine;
}
namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model

namespace calvix::ui {
class AppAccess;
struct DialogsContext;
}  // namespace calvix::ui

namespace calvix::ui::dialogs {

// What several dialogs read from the active document; empty texts and no
// sheet without one.
struct SharedValues {
    const model::Workbook* workbook = nullptr;
    const model::Sheet* sheet = nullptr;
    std::size_t sheet_index = 0;  // of `sheet` in `workbook`
    std::string sheet_name;
    std::string selection_text;  // the last selected range, or the active cell
    std::string active_cell_text;
    RangeRef selection{};
    CellRef active{};
};

SharedValues shared_values(const engine::Engine& engine);

// Every name the catalogue knows, byte for byte.
std::span<const std::string_view> catalogue_names() noexcept;

// The dialog `id` opened with `params`, or none: an id without a row (or
// whose row is opened only by its own flow), a refused opening, or a dialog
// that sets the task pane instead. A catalogue dialog this version does not
// draw yet shows a message saying so.
std::optional<Dialog> open_dialog(const DialogsContext& host, DialogId id, Json params);

// Allow Edit Ranges with the ranges listed now, in the interface language.
Dialog allow_edit_ranges_dialog(engine::Engine& engine, const SharedValues& shared,
                                std::uint8_t language);

// Installs the opener and the dialog window into the App's panels.
void install_dialogs(AppAccess& app);

// A row's height in points and a column's width in characters, from their
// sizes in pixels (0 for a hidden line, as the sheet gives it).
double row_height_points(double pixels);
double column_width_chars(double pixels);

}  // namespace calvix::ui::dialogs
