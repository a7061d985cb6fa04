// model/workbook.cpp — Workbook: the new workbook and sharing between
// versions.
#include "model/workbook.h"

namespace calvix::model {

Workbook Workbook::new_workbook() {
    Workbook book;
    book.sheets.push_back(SheetPtr::make("Sheet1"));
    return book;
}

bool Workbook::shares_sheet(std::size_t index, const Workbook& other, std::size_t other_index) const noexcept {
    return index < sheets.size() && other_index < other.sheets.size() && sheets[index].same(other.sheets[other_index]);
}

}  // namespace calvix::model
