// formats/xlsx/write/sheet_ids.h — SheetIds: the sheetId of every sheet entry of the
// workbook part, and the entries of sheets kept from the opened package.
//
// A sheet keeps the id it was read with while no earlier entry of the save
// took it; every other sheet gets the smallest number, counting up from 1,
// that no sheet of the workbook was read with and no entry has yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>

#include "formats/xlsx/passthrough/kept_content.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

class SheetIds {
  public:
    // Reserves every non-zero id read with a model sheet or a kept sheet.
    SheetIds(const model::Workbook& workbook, std::span<const KeptSheet> kept);

    // The id to write for a sheet read with `read_id` (0: none).
    std::uint32_t assign(std::uint32_t read_id);

  private:
    std::unordered_set<std::uint32_t> reserved_;
    std::unordered_set<std::uint32_t> given_;
    std::uint32_t counter_ = 1;
};

// The ` state="…"` attribute of a sheet entry ("" for a visible sheet).
std::string_view sheet_state_attr(model::SheetVisibility visibility);

// The sheet entries of the kept sheets at `position` (or, with `and_later`,
// at it or beyond), in list order.
std::string write_kept_sheet_entries(std::span<const KeptSheet> kept, std::size_t position,
                                     bool and_later, SheetIds& ids);

}  // namespace calvix::xlsx
