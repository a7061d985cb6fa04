// ui/grid/app_grid_services.cpp — the grid's services on the App: each
// forwards to the function of the same name.
#include "ui/grid/app_grid_services.h"

#include <utility>

#include "ui/app/app_access.h"
#include "ui/app/object_selection.h"
#include "ui/keytips/ctrl_shortcut.h"

namespace calvix::ui {

void AppGridServices::copy_to_clipboard(toolkit::Context& context, const std::string& id) const {
    ui::copy_to_clipboard(app_, context, id);
}

void AppGridServices::paste() const {
    ui::paste(app_);
}

void AppGridServices::paste_external(const std::string& text) const {
    ui::paste_external(app_, text);
}

void AppGridServices::begin_cell_edit(std::optional<std::string> text, bool in_formula_bar) const {
    ui::begin_cell_edit(app_, std::move(text), in_formula_bar);
}

void AppGridServices::move_after_edit(std::int64_t row_step, std::int64_t col_step) const {
    ui::move_after_edit(app_, row_step, col_step);
}

void AppGridServices::clear_object_selection() const {
    ui::clear_object_selection(app_);
}

void AppGridServices::ctrl_shortcut(toolkit::Key key, const toolkit::Modifiers& modifiers,
                                    const Clock& clock) const {
    keytips::ctrl_shortcut(app_, key, modifiers, clock);
}

bool AppGridServices::finish_cell_edit(std::int64_t row_step, std::int64_t col_step, bool array,
                                       bool fill) const {
    return ui::finish_cell_edit(app_, row_step, col_step, array, fill);
}

bool AppGridServices::begin_text_box_edit(std::uint32_t shape) const {
    return ui::begin_text_box_edit(app_, shape);
}

void AppGridServices::select_object(std::uint32_t id) const {
    ui::select_object(app_, id);
}

double AppGridServices::now_ms() const {
    return ui::now_ms(app_);
}

}  // namespace calvix::ui
