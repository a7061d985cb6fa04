// engine/command_families/print/print_page.h — PrintPage: one rectangular area of sheet
// cells placed on a printed page, with the positions in points of its
// column and row edges, through which all page drawing reads positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/cell_ref.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

struct PrintLayout;

// A rectangle in points from the page's top-left corner, y downward.
struct PrintRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct PrintPage {
    // Left edges of the columns first..last and the right edge of the last.
    std::vector<float> col_edges;
    // Top edges of the rows first..last and the bottom edge of the last.
    std::vector<float> row_edges;
    const model::Workbook* workbook = nullptr;
    const model::Sheet* sheet = nullptr;
    std::size_t sheet_index = 0;
    std::uint32_t first_row = 0, last_row = 0;
    std::uint32_t first_col = 0, last_col = 0;
    float ppp = 0.75f;  // points per sheet pixel: 0.75 × scale
    float scale = 1;

    // The area of rows r0..r1 and columns c0..c1 with its top-left corner at
    // (x, y) points, at the layout's scale.
    static PrintPage place(const model::Workbook& wb, std::size_t sheet_index,
                           const model::Sheet& sheet, std::uint32_t r0, std::uint32_t r1,
                           std::uint32_t c0, std::uint32_t c1, float x, float y,
                           const PrintLayout& layout);

    // The rectangle of `range`; positions outside the area are extrapolated
    // from the sheet's offsets, so a merged range begun on an earlier page
    // gets its true rectangle.
    PrintRect range_rect(const RangeRef& range) const;

    float left() const { return col_edges.empty() ? 0 : col_edges.front(); }
    float right() const { return col_edges.empty() ? 0 : col_edges.back(); }
    float top() const { return row_edges.empty() ? 0 : row_edges.front(); }
    float bottom() const { return row_edges.empty() ? 0 : row_edges.back(); }
};

}  // namespace calvix::engine
