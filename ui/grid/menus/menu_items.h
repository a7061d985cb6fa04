// ui/grid/menus/menu_items.h — the entries of the grid's context menus as
// data: the cell menu, the row and column heading menus, the fill-handle
// menu and the object menu, each built afresh from what the menu depends
// on (the engine's copy mark, a pivot under the active cell, a date
// source). Labels are English; the menus translate them when drawn.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/cell_ref.h"

namespace calvix::ui::grid {

// One entry: an English label and a command id; "-" with no id separates.
struct MenuItem {
    std::string label;
    std::string id;
    bool separator() const noexcept { return label == "-" && id.empty(); }
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

// What the copy mark says for the insert-copied entry.
struct CopyMark {
    RangeRef range;
    bool cut = false;
    bool same_document = false;
};

// "Insert Cut Cells", "Insert Copied Cells" or "Insert Copied Cells…", or
// none, for the copy mark.
std::optional<MenuItem> insert_copied_item(const std::optional<CopyMark>& mark);

// The cell menu; `show_details` adds Show Details after the sort entries.
std::vector<MenuItem> cell_menu_items(const std::optional<CopyMark>& mark, bool show_details);
// The heading menu of rows or of columns.
std::vector<MenuItem> header_menu_items(const std::optional<CopyMark>& mark, bool rows);
// The fill-handle menu (ids are fill modes); the date steps for a date source.
std::vector<MenuItem> fill_menu_items(bool date_source);
// The object menu for an object kind ("chart", "image", "shape", "slicer").
std::vector<MenuItem> object_menu_items(std::string_view kind);

}  // namespace calvix::ui::grid
