// model/sheet_tabs.h — SheetTabs: a workbook's worksheets in tab order,
// read-only to everyone but the workbook.
//
// A sheet's position here is its index everywhere (references, defined-name
// scopes, the active sheet). Sheets come in only through Workbook::add_sheet
// and Workbook::insert_sheet, which apply the sheet-name rules, so no caller can slip in a blank,
// reserved or duplicate name. Reading is what a vector of handles gives:
// size, iteration, a contiguous span (`std::span<const SheetPtr>` converts
// from it) and an unchecked operator[] for loops that have bounded the index
// already; Workbook::find_sheet and Workbook::sheet are the checked ways in.
#pragma once

#include <cstddef>
#include <vector>

#include "model/sheet.h"

namespace calvix::model {

struct Workbook;

class SheetTabs {
  public:
    std::size_t size() const noexcept { return items_.size(); }
    bool empty() const noexcept { return items_.empty(); }
    const SheetPtr* data() const noexcept { return items_.data(); }
    const SheetPtr* begin() const noexcept { return items_.data(); }
    const SheetPtr* end() const noexcept { return items_.data() + items_.size(); }
    // Unchecked, like a vector's: `index` < size().
    const SheetPtr& operator[](std::size_t index) const noexcept { return items_[index]; }

  private:
    friend struct Workbook;
    std::vector<SheetPtr> items_;
};

}  // namespace calvix::model
