// ui/grid/interact/pointer_operations.h — what follows where a press or a
// drag lands: pointing references into a formula being edited (on cells,
// headings and with the arrow keys), extending the selection while a drag
// moves over cells, selecting whole rows and columns from their headings,
// following a cell's hyperlink, applying an armed format painter, and the
// double click on a cell. Every change of the workbook or the selection
// leaves as a command; these change only interface state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/cell_ref.h"
#include "ui/grid/geometry.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model
namespace calvix::ui {
struct GridContext;
struct CellEditor;
}  // namespace calvix::ui

namespace calvix::ui::grid {

struct PointerContext;

// Within a cell drag: the selection, the pointed reference or the picked
// range follows the cell under (x, y), clamped into the cell area.
void extend_to_cell(const GridContext& grid, const GridGeometry& geometry,
                    std::string_view sheet_name, const model::Workbook& workbook, float x, float y);

// While a formula accepts a reference: inserts the heading's whole-row or
// whole-column reference; true when it took the press.
bool point_header_reference(const GridContext& grid, const model::Workbook& workbook,
                            std::string_view sheet_name, const RangeRef& range, bool shift,
                            bool command);

// Makes `range` the selection, or with `add` toggles it in the selected ranges.
void select_header_range(const GridContext& grid, const RangeRef& range, bool add, CellRef active);

// A press on the row headings (on the frame of the press).
void row_header_press(const GridContext& grid, const PointerContext& context, float y);

// Arrow-key pointing while a formula accepts a reference.
void point_with_arrow_keys(const GridContext& grid, CellEditor& editor, std::int64_t row_step,
                           std::int64_t col_step, bool extend);

// Follows a cell's hyperlink target after checking it.
void follow_cell_link(const GridContext& grid, std::string_view link);

// Applies an armed format painter to the selection (a selection drag ended).
void apply_format_painter(const GridContext& grid);

// A second plain press on the same cell within 450 ms: pivot details or a
// cell edit; true when it took the press.
bool cell_double_click(const GridContext& grid, const model::Sheet& sheet, bool shift,
                       std::uint32_t row, std::uint32_t col, double time_ms);

// The reference text of `range` for a formula edited on sheet
// `edited_sheet` while sheet `shown_sheet` (named `shown_name`) is shown.
std::string pointed_reference_text(const RangeRef& range, std::uint64_t edited_sheet,
                                   std::uint64_t shown_sheet, std::string_view shown_name);

// The ranges from a to b, corners put in order.
RangeRef range_between(CellRef a, CellRef b) noexcept;

}  // namespace calvix::ui::grid
