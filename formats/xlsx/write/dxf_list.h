// formats/xlsx/write/dxf_list.h — DxfList: the differential formats of one save. The
// worksheet writers fill it while they write conditional formats and colour
// filters; the styles part then writes one dxf per entry, in list order.
#pragma once

#include <cstdint>
#include <vector>

#include "model/styles/style.h"

namespace calvix::xlsx {

struct DxfList {
    std::vector<model::Style> styles;
};

// The dxfId of `style`: the position of an equal style already listed (every
// field compared), else the position of the copy appended now.
std::uint32_t intern_dxf(DxfList& list, const model::Style& style);

}  // namespace calvix::xlsx
