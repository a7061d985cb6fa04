// ui/panes/error_check_label.cpp — error-check entries as cell labels.
#include "ui/panes/error_check_label.h"

#include "core/cell_ref.h"
#include "core/sheet_name.h"
#include "model/workbook.h"

namespace calvix::ui {

// Turns an error-check entry's sheet id and zero-based position into label text, or nothing when
// the workbook has no such sheet.
std::optional<ErrorCheckLabel> error_check_label(const model::Workbook& workbook,
                                                 const ErrorCheckEntry& entry) {
    const model::Sheet* sheet = workbook.find_sheet(entry.sheet);
    if (!sheet) return std::nullopt;
    ErrorCheckLabel label;
    // Widened before the 1 is added: row 4294967295 gives 4294967296, not 0.
    label.a1 = column_letters(entry.col) + std::to_string(std::uint64_t{entry.row} + 1);
    label.sheet = entry.sheet;
    label.reference = quote_sheet_name(sheet->name) + "!" + label.a1;
    return label;
}

}  // namespace calvix::ui
