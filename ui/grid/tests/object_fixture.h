// Floating objects placed on the active sheet of a grid fixture, and their
// rectangles on the screen in the last frame's geometry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "model/objects/anchor.h"
#include "model/objects/shape.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "ui/grid/geometry.h"

namespace calvix::ui::grid::test {

// The text must be a valid cell reference, as it is dereferenced unchecked. Sizes are in unzoomed
// sheet units, and the offsets inside the cell keep their defaults.
inline model::Anchor anchor_at(const char* a1, float width, float height) {
    model::Anchor a;
    a.cell = *parse_cell_ref(a1);
    a.width = width;
    a.height = height;
    return a;
}

// The base has to supply sheet_mut(), geometry() and run(). They are called through this-> because
// names from a base that depends on a template parameter are not found otherwise.
template <class Base>
struct WithObjects : Base {
    std::uint32_t next_id = 100;
    // The reference points into the sheet's vector, and adding another shape can move the
    // elements. Finish setting up one shape before adding the next, and afterwards read shapes
    // from the sheet by index.
    model::Shape& add_shape(model::ShapeKind kind, const char* at, float w = 120, float h = 60) {
        model::Shape s;
        s.id = next_id++;
        s.kind = kind;
        s.anchor = anchor_at(at, w, h);
        auto& shapes = this->sheet_mut().shapes.write();
        shapes.push_back(std::move(s));
        return shapes.back();
    }
    // Needs a frame drawn since the last change to scroll or zoom. At a zoom of 0.8, a 120 × 60
    // shape covers 96 × 48 points.
    ScreenRect rect_of(const model::Anchor& a) {
        const GridGeometry& g = this->geometry();
        const float x = g.col_x(a.cell.col) + a.dx * g.zoom;
        const float y = g.row_y(a.cell.row) + a.dy * g.zoom;
        return ScreenRect{x, y, x + a.width * g.zoom, y + a.height * g.zoom};
    }
    // A table `name` of one column `column` from A1 down: the header, then
    // one row per value.
    void add_one_column_table(const char* name, const char* column,
                              const std::vector<std::string>& values) {
        model::Table table;
        table.name = name;
        // Rows are zero-based, so the count of values is also the last row's index: four values
        // give A1:A5, header included.
        table.range =
            RangeRef{CellRef{0, 0}, CellRef{static_cast<std::uint32_t>(values.size()), 0}};
        table.header_row = true;
        model::TableColumn header;
        header.name = column;
        table.columns.push_back(header);
        this->sheet_mut().tables.write().push_back(table);
        this->run("cell.set", Json{{"cell", "A1"}, {"input", column}});
        // The header holds A1, so value 0 goes to A2.
        for (std::size_t i = 0; i < values.size(); ++i)
            this->run("cell.set",
                      Json{{"cell", "A" + std::to_string(i + 2)}, {"input", values[i]}});
    }
    static ImVec2 centre_of(const ScreenRect& r) {
        return ImVec2((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
    }
};

}  // namespace calvix::ui::grid::test
