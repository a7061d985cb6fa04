// formats/xlsx/write/dxf_list.cpp — interning differential formats. A sheet holds few
// of them, so a linear scan is all the lookup needs.
#include "formats/xlsx/write/dxf_list.h"

namespace calvix::xlsx {

std::uint32_t intern_dxf(DxfList& list, const model::Style& style) {
    for (std::size_t i = 0; i < list.styles.size(); ++i)
        if (list.styles[i].eq(style)) return static_cast<std::uint32_t>(i);
    list.styles.push_back(style);
    return static_cast<std::uint32_t>(list.styles.size() - 1);
}

}  // namespace calvix::xlsx
