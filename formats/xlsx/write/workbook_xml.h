// formats/xlsx/write/workbook_xml.h — the text of xl/workbook.xml: file version,
// workbook properties and protection, the active tab, the sheet list, the
// defined names (the user's, the hidden chart names and each sheet's print
// area and titles) and the calculation properties.
//
// Names that cannot be written (empty, scoped to a sheet that does not exist,
// a repeat of an earlier name in the same scope) are left out and listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "formats/xlsx/absolute_range_text.h"
#include "formats/xlsx/write/sheet_ids.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// What the package writer gathered for the workbook part.
struct WorkbookPartInput {
    std::string_view sheet_list;  // the sheet entries, kept sheets included
    std::size_t active_tab = 0;   // written index
    std::span<const KeptSheet> kept_sheets;
    std::string_view kept_file_version;    // raw fileVersion kept from the opened file
    std::string_view kept_ext;             // raw ext elements kept from the opened file
    std::string_view external_references;  // kept externalReferences element
    std::string_view pivot_caches;         // pivotCaches element of the pivot writers
    std::span<const std::string> chart_name_formulas;
    bool full_calc_on_load = false;
};

// The index of model sheet `k` in the written sheet list: kept sheets at
// positions up to k are written in front of it.
std::size_t written_sheet_index(std::size_t k, std::span<const KeptSheet> kept);

// One sheet entry of the sheet list; the name is cut to 31 characters.
std::string sheet_entry_xml(std::string_view name, std::uint32_t sheet_id,
                            std::string_view state_attr, std::string_view relationship_id);

// The whole part. Names left out are described in `left_out`.
std::string workbook_xml(const model::Workbook& workbook, const WorkbookPartInput& input,
                         std::vector<std::string>& left_out);

}  // namespace calvix::xlsx
