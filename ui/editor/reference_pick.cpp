// ui/editor/reference_pick.cpp — pointing cells into a dialog field.
#include "ui/editor/reference_pick.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"

namespace calvix::ui {

namespace {

std::string absolute_cell_text(CellRef cell) {
    return "$" + column_letters(cell.col) + "$" + std::to_string(cell.row + 1);
}

}  // namespace

std::string absolute_range_text(const RangeRef& range) {
    if (range.start == range.end) return absolute_cell_text(range.start);
    return absolute_cell_text(range.start) + ":" + absolute_cell_text(range.end);
}

void pick_reference(std::optional<ReferencePick>& pick, nlohmann::json& fields, std::uint32_t row,
                    std::uint32_t col, std::string_view sheet_name, bool extend) {
    if (!pick) return;
    CellEditor field;
    if (fields.is_object()) {
        const auto it = fields.find(pick->field);
        if (it != fields.end() && it->is_string()) field.text = it->get<std::string>();
    }
    field.caret = std::min(char_count(field.text), pick->caret);
    field.reference_span = pick->span;
    if (trim_white_space(field.text).empty()) {
        field.text = "=";
        field.caret = 1;
        field.reference_span.reset();
    }
    if (!field.accepts_reference()) return;

    if (!extend) pick->corner = PointCell{row, col};
    const PointCell corner = pick->corner;
    const RangeRef range{{std::min(corner.row, row), std::min(corner.col, col)},
                         {std::max(corner.row, row), std::max(corner.col, col)}};
    std::string reference = absolute_range_text(range);
    if (!eq_ignore_ascii_case(sheet_name, pick->sheet_name))
        reference = quote_sheet_name(sheet_name) + "!" + reference;
    field.point_reference(reference);

    pick->caret = field.caret;
    pick->span = field.reference_span;
    pick->changed = true;
    if (!fields.is_object()) fields = nlohmann::json::object();
    fields[pick->field] = field.text;
}

}  // namespace calvix::ui
