// ui/editor/reference_pick.h — the reference picker of a dialog field: while
// a field collects a range, pressed and dragged cells are written into it as
// absolute references ($A$1:$C$4), through a short-lived CellEditor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/cell_ref.h"
#include "ui/editor/cell_editor.h"

namespace calvix::ui {

struct ReferencePick {
    // The dialog field that collects the range.
    std::string field;
    // The field's caret (characters) and the byte span of the reference
    // pointed last in it.
    std::size_t caret = 0;
    std::optional<std::pair<std::size_t, std::size_t>> span;
    // The fixed corner of the picked range.
    PointCell corner;
    bool changed = false;
    // The sheet the dialog belongs to: references to it carry no sheet part.
    std::string sheet_name;
};

// "$A$1" for one cell, "$A$1:$C$4" otherwise.
std::string absolute_range_text(const RangeRef& range);

// Writes the range from the fixed corner (the pressed cell itself unless
// `extend`) to the pressed cell, on sheet `sheet_name`, into the picking
// field of `fields` (the dialog's field values). Nothing without a pick,
// or when the field's text does not take a reference at its caret.
void pick_reference(std::optional<ReferencePick>& pick, nlohmann::json& fields, std::uint32_t row,
                    std::uint32_t col, std::string_view sheet_name, bool extend);

}  // namespace calvix::ui
