// model/workbook.cpp — Workbook: the new workbook, adding and reaching
// sheets, and sharing between versions.
#include "model/workbook.h"

#include <stdexcept>

#include "core/json_value.h"
#include "model/defined_name.h"
#include "model/kept_parts.h"
#include "model/macros/macro.h"
#include "model/phonetic.h"

namespace calvix::model {

// Pushes straight into the list without the name check, as there is no other sheet to clash with.
// The name index picks the sheet up at its first look-up.
Workbook::Workbook() {
    sheets.items_.push_back(SheetPtr::make("Sheet1"));
}
Workbook::Workbook(NoSheets) {}
// Copies start with a fresh name index, while a move takes the index along and leaves the source
// without one.
Workbook::Workbook(const Workbook&) = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(const Workbook&) = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

calvix::Expected<std::size_t, std::string> Workbook::add_sheet(std::string_view name) {
    if (auto checked = check_sheet_name(name); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    sheets.items_.push_back(SheetPtr::make(std::string(name)));
    // Marks the new sheet as last given out for writing; its name is entered at the next look-up.
    names_.touched(sheets.size() - 1);
    return sheets.size() - 1;
}

calvix::Expected<std::size_t, std::string> Workbook::add_sheet(SheetPtr sheet) {
    if (auto checked = check_sheet_name(sheet->name); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    // The handle is moved in, not the sheet copied; if the caller keeps another handle, a later
    // `sheet_mut` copies first.
    sheets.items_.push_back(std::move(sheet));
    names_.touched(sheets.size() - 1);
    return sheets.size() - 1;
}

void Workbook::sheet_out_of_range(std::size_t index) const {
    // Index 2 with two sheets reads "sheet index 2 is out of range: the workbook has 2 sheets".
    throw std::out_of_range("sheet index " + std::to_string(index) +
                            " is out of range: the workbook has " + std::to_string(sheets.size()) +
                            " sheets");
}

std::size_t Workbook::stored_cell_count() const noexcept {
    std::size_t stored = 0;
    for (const SheetPtr& sheet : sheets) stored += sheet->cells().len();
    return stored;
}

bool Workbook::shares_sheet(std::size_t index, const Workbook& other,
                            std::size_t other_index) const noexcept {
    // Both bounds are tested before either handle is read, so the order matters.
    return index < sheets.size() && other_index < other.sheets.size() &&
           sheets[index].same(other.sheets[other_index]);
}

}  // namespace calvix::model
