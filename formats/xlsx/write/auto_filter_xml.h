// formats/xlsx/write/auto_filter_xml.h — write_auto_filter: a filter range and its
// filtered columns as an `autoFilter` element, for the sheet's own filter and
// for a table's. Colour filters refer to a differential format, interned in
// the save's DxfList.
#pragma once

#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "formats/xlsx/write/dxf_list.h"
#include "model/objects/auto_filter.h"

namespace calvix::xlsx {

// Appends the `autoFilter` element: self-closing without filter columns,
// else one `filterColumn` per criterion in list order.
void write_auto_filter(std::string& out, const RangeRef& range,
                       const std::vector<model::ColumnCriterion>& columns, DxfList& dxfs);

}  // namespace calvix::xlsx
