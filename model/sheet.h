// model/sheet.h — Sheet: one worksheet of a workbook (its name, cells,
// pictures in cells, columns and rows, merged ranges, view settings and every
// object and rule on it), with its cell operations and its geometry.
//
// Sharing. A workbook version holds each sheet through a SheetPtr; versions
// that did not change a sheet share it. A command writes only after obtaining
// write access through its own handle (`SheetPtr::make_mut`): a sheet held by
// that handle alone is changed in place, a shared one is copied first. Copying
// a sheet is cheap whatever it holds: the cell store shares its bands, and
// every map and list is a Cow (core/cow.h) shared until one copy writes to
// it. Nothing is copied element by element until it is written.
//
// Invariants kept by the operations in model/sheet_cells.cpp:
//   - every cell they store lies on the grid (core/limits.h): a write at a
//     position past the last row or column is refused with a message and
//     changes nothing, so the calculation, the used range and the writers
//     downstream never meet such a cell;
//   - no stored value is a NaN or an infinity: it is stored as #NUM!
//     (core/finite_value.h), so every reader agrees on what the cell holds;
//   - a key of `cell_pictures` names a stored cell position; writing a cell's
//     value or removing or taking the cell removes the picture there, and only
//     `set_cell_style` leaves it in place;
//   - objects on the sheet refer to cells by position only.
//
// The runtime maps `spill_values`, `spill_ranges`, `spill_blocks` and
// `refused_arrays` are filled by the calculation engine, never written to a
// file, and empty on a new or loaded sheet until the next recalculation.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "core/cow.h"
#include "core/expected.h"
#include "core/pool_allocator.h"
#include "core/rc.h"
#include "core/value.h"
#include "model/cells/cell.h"
#include "model/cells/cell_picture.h"
#include "model/cells/cell_store.h"
#include "model/enum_text.h"
#include "model/line_info.h"
#include "model/objects/auto_filter.h"
#include "model/page_setup.h"
#include "model/protection/sheet_protection.h"
#include "model/refused_arrays.h"
#include "model/spill_blocks.h"
#include "model/styles/color.h"

namespace calvix::model {

class KeptParts;

// The objects and rules a sheet lists: a file that reads or writes their
// items includes model/sheet_objects.h (or the kind's own header). The
// lists are copied, moved and destroyed in sheet.cpp.
struct Chart;
struct Comment;
struct CondFormat;
struct EditRange;
struct Hyperlink;
struct Image;
struct PivotTable;
struct Shape;
struct Slicer;
struct Sparkline;
struct Table;
struct Validation;

enum class SheetVisibility : std::uint8_t { Visible, Hidden, VeryHidden };
constexpr EnumNames<3> enum_names(SheetVisibility) noexcept {
    return {"Visible", "Hidden", "VeryHidden"};
}
static_assert(names_cover(SheetVisibility::VeryHidden));

enum class SheetView : std::uint8_t { Normal, PageLayout, PageBreakPreview };
constexpr EnumNames<3> enum_names(SheetView) noexcept {
    return {"normal", "pageLayout", "pageBreakPreview"};
}
static_assert(names_cover(SheetView::PageBreakPreview));

// Maps keyed by cell position, ordered by row, then column.
using CellPictureMap = std::map<CellRef, CellPicturePtr>;
using CommentMap = std::map<CellRef, Comment>;
using HyperlinkMap = std::map<CellRef, Hyperlink>;
using SpillValues = std::map<CellRef, Value>;
// Each spill range (anchor included) → the anchor cell of its formula.
using SpillRanges =
    std::map<RangeRef, CellRef, RangeOrder, PoolAllocator<std::pair<const RangeRef, CellRef>>>;

struct Sheet;
// The shared handle through which workbook versions hold a sheet.
using SheetPtr = Rc<Sheet>;

// What a cell write answers: nothing when it was made, else why it was
// refused (nothing changed then).
using CellWrite = calvix::Expected<void, std::string>;

struct Sheet {
    // -- Declared fields, in order ------------------------------------------
    std::string name;
    // The stored cells: read through `cells()`, written only through the
    // writes below, which keep the invariants above.
    Cow<CellPictureMap> cell_pictures;
    Cow<LineMap> cols;
    Cow<LineMap> rows;
    float default_col_width = 64.0f;   // pixels
    float default_row_height = 20.0f;  // pixels (15 points)
    Cow<std::vector<RangeRef>> merges;
    // The first cell of the scrolling pane: (row, column).
    std::optional<std::pair<std::uint32_t, std::uint32_t>> freeze;
    std::optional<Color> tab_color;
    SheetVisibility visibility = SheetVisibility::Visible;
    bool show_gridlines = true;
    bool show_headings = true;
    bool show_formulas = false;
    bool show_zeros = true;
    bool show_outline_symbols = true;
    bool summary_below = true;
    bool summary_right = true;
    bool right_to_left = false;
    std::uint16_t zoom = 100;  // percent
    Cow<std::vector<CondFormat>> cond_formats;
    Cow<std::vector<Validation>> validations;
    Cow<std::vector<Table>> tables;
    Cow<std::optional<AutoFilter>> autofilter;
    Cow<CommentMap> comments;
    Cow<HyperlinkMap> hyperlinks;
    Cow<std::vector<Chart>> charts;
    Cow<std::vector<Image>> images;
    Cow<std::vector<Shape>> shapes;
    Cow<std::vector<Sparkline>> sparklines;
    Cow<std::vector<Slicer>> slicers;
    Cow<std::vector<PivotTable>> pivots;
    Cow<std::optional<SheetProtection>> protection;  // present while protected
    Cow<std::vector<EditRange>> edit_ranges;
    Cow<PrintSettings> print;  // the default page setup when never written
    CellRef view_active;
    CellRef view_top_left;
    SheetView view = SheetView::Normal;

    // -- Runtime fields (never saved) ----------------------------------------
    Cow<SpillValues> spill_values;
    Cow<SpillRanges> spill_ranges;
    Cow<SpillBlocks> spill_blocks;
    // The legacy array formulas waiting for room under the workbook's bound
    // on stored array elements, their blocks showing #NUM!.
    Cow<RefusedArrayList> refused_arrays;
    // The sheetId the sheet had in the package it was read from (0 when it
    // was not read from one); the next save keeps it where it can.
    std::uint32_t read_sheet_id = 0;
    // Package content of this sheet that the model does not represent
    // (controls, embedded objects, printer settings …), carried from the
    // file reader to the file writer and shared by every version.
    std::shared_ptr<const KeptParts> kept_parts;
    // Who this sheet is while the program runs: every new sheet gets a
    // number of its own (never 0, never reused in the process), and every
    // version of it keeps that number, so a command can find "the same
    // sheet" again after sheets were inserted, deleted or reordered. Files
    // never store it.
    std::uint64_t runtime_id = next_runtime_id();

    // A new sheet named `name` with every default.
    explicit Sheet(std::string name);
    Sheet(const Sheet&);
    Sheet(Sheet&&) noexcept;
    Sheet& operator=(const Sheet&);
    Sheet& operator=(Sheet&&) noexcept;
    ~Sheet();

    // A new shared handle to a copy of this sheet; the copy shares every
    // band and every map and list with this one until one of them writes.
    // The copy is the same sheet (it keeps `runtime_id`).
    SheetPtr clone() const;
    // Makes this sheet a sheet of its own: a copy that becomes a second sheet
    // of a workbook (a duplicated tab) calls this, so it is not taken for the
    // sheet it was copied from.
    void renew_runtime_id() noexcept { runtime_id = next_runtime_id(); }
    // The next runtime id of the process (1 first); saturates.
    static std::uint64_t next_runtime_id() noexcept;

    // -- Geometry (pixels at 96 per inch) -------------------------------------

    // 0 for a hidden row, else its own height when set, else the default.
    float row_height(std::uint32_t row) const noexcept;
    float col_width(std::uint32_t col) const noexcept;
    // The row's `hidden` flag; false without an entry.
    bool row_hidden(std::uint32_t row) const noexcept;
    // The distance from the sheet's top edge to the row's top.
    double row_top(std::uint32_t row) const noexcept;
    // The distance from the sheet's left edge to the column's left.
    double col_left(std::uint32_t col) const noexcept;

    // -- Reading cells --------------------------------------------------------

    // The stored cells, for reading.
    const CellStore& cells() const noexcept { return cells_; }

    // The value shown at (row, col): the stored value when not Empty; Empty
    // for a formula cell whose result is Empty; else a spilled value; else
    // Empty. Text and array payloads are shared, not copied.
    Value value_at(std::uint32_t row, std::uint32_t col) const;
    // The same rule, by reference; none where value_at gives Empty for want
    // of any value.
    const Value* value_ref_at(std::uint32_t row, std::uint32_t col) const noexcept;
    // The value spilled at (row, col): the one `spill_values` holds, else
    // the one the kept block over the cell shows; none when nothing spilled
    // there.
    const Value* spilled_at(std::uint32_t row, std::uint32_t col) const noexcept;
    // Whether any value is spilled on the sheet: held in `spill_values` or
    // shown by a kept block.
    bool has_spilled_values() const noexcept {
        return !spill_values->empty() || !spill_blocks->empty();
    }
    // The bytes of the spilled values this sheet holds that `other` does not
    // hold too: the spilled-values map and the refused formulas' map, each
    // unless it is the other's very map, at 64 bytes an entry, and the
    // stored elements of each kept block whose array `other` does not keep
    // as the very same storage. Costs the blocks, sorted once.
    std::uint64_t spill_unshared_bytes(const Sheet& other) const;
    // The anchor of the spill range covering the cell; none for the anchor
    // itself and for cells outside every spill range.
    std::optional<CellRef> spill_anchor(std::uint32_t row, std::uint32_t col) const noexcept;
    // The stored cells' extent widened by every spill range; none when there
    // are neither.
    std::optional<RangeRef> used_range() const noexcept;
    // The same widened only by the spill ranges that meet `over`: what bounds
    // a read of `over`, which an array spilled elsewhere on the sheet (a
    // legacy array formula over another whole column) leaves as it is.
    std::optional<RangeRef> used_range_over(const RangeRef& over) const noexcept;
    // The effective style: the stored cell's (even 0), else the row's when
    // set, else the column's (0 when its entry has none), else 0.
    std::uint32_t style_at(std::uint32_t row, std::uint32_t col) const noexcept;

    // -- Writing cells (needs write access to the sheet) ----------------------
    // The writes that store a cell refuse a position off the grid
    // (`check_on_grid`) and then change nothing. Removing and taking out
    // accept any position: they store nothing.

    // Stores the cell (a blank one removes the position) and removes any
    // picture there.
    [[nodiscard]] CellWrite set_cell(std::uint32_t row, std::uint32_t col, Cell cell);
    // Stores {value, no formula, the effective style before the change} and
    // removes any picture there.
    [[nodiscard]] CellWrite set_value(std::uint32_t row, std::uint32_t col, Value value);
    // Gives the position a style, keeping value, formula and picture.
    [[nodiscard]] CellWrite set_cell_style(std::uint32_t row, std::uint32_t col,
                                           std::uint32_t style);
    // Removes the cell and any picture; returns the cell, or none.
    std::optional<Cell> remove_cell(std::uint32_t row, std::uint32_t col);
    // Takes out the cells inside `range` (row-major, with their positions);
    // the pictures inside are dropped, not returned.
    std::vector<std::pair<CellRef, Cell>> take_range(const RangeRef& range);
    // Rebuilds rows first.. in columns c0..c1 from the rows of `source`
    // (gather_rows_in_leaves: each new leaf filled whole); the pictures in the
    // block are dropped, as take_range drops them.
    void gather_rows(std::uint32_t first, std::uint32_t c0, std::uint32_t c1,
                     std::span<const std::uint32_t> source,
                     FunctionRef<void(Cell&, std::uint32_t, std::uint32_t, std::uint32_t)> placed);
    // Places a picture in the cell: the cell holds #VALUE! with the effective
    // style, and an earlier picture there is released.
    [[nodiscard]] CellWrite set_cell_picture(std::uint32_t row, std::uint32_t col,
                                             CellPicturePtr picture);
    // Nothing when (row, col) is a cell of the grid, else the message that
    // refuses a write there, naming the sheet and the position.
    [[nodiscard]] CellWrite check_on_grid(std::uint32_t row, std::uint32_t col) const;
    // Gives the stored cell at (row, col) the formula record, keeping its
    // value, style and picture; false (nothing changed) when no cell is
    // stored there.
    bool set_formula(std::uint32_t row, std::uint32_t col, FormulaPtr formula);
    // Structural edits: the stored cells move as CellStore's shifts of the
    // same names move them (model/cells/cell_store.h). What else the sheet
    // keeps by position (pictures, comments, ranges …) is the caller's to
    // carry.
    void shift_cell_rows(std::uint32_t at_row, std::int64_t delta) {
        cells_.shift_rows(at_row, delta);
    }
    void shift_cell_columns(std::uint32_t at_col, std::int64_t delta) {
        cells_.shift_columns(at_col, delta);
    }
    // The cells of `count` columns from `first` move to start at column
    // `to`, the columns they pass closing up (CellStore::move_columns).
    void move_cell_columns(std::uint32_t first, std::uint32_t count, std::uint32_t to) {
        cells_.move_columns(first, count, to);
    }
    void shift_cell_rows_in_columns(std::uint32_t col_a, std::uint32_t col_b, std::uint32_t at_row,
                                    std::int64_t delta) {
        cells_.shift_rows_in_columns(col_a, col_b, at_row, delta);
    }
    void shift_cell_columns_in_rows(std::uint32_t row_a, std::uint32_t row_b, std::uint32_t at_col,
                                    std::int64_t delta) {
        cells_.shift_columns_in_rows(row_a, row_b, at_col, delta);
    }

    // -- Bulk writes (file readers, batches, the calculation) ---------------

    // Writes `run` (cells of band `number` only, row-major, no position
    // twice) with the effect of set_cell on each: a blank cell removes the
    // position, a value is stored finite and any picture at a written
    // position goes. A band taking many writes is built anew once instead of
    // moving the rest of a leaf for every cell. The positions must lie on
    // the grid (the caller checked them).
    void write_band(std::uint32_t number, std::span<std::pair<CellRef, Cell>> run);
    // Puts `store` in place of the stored cells (a reader building a sheet);
    // the reader checks the grid afterwards (drop_cells_outside_grid).
    void replace_cells(CellStore store);
    // Drops every stored cell off the grid; answers how many went.
    std::uint64_t drop_cells_outside_grid();
    // The calculated value of the stored formula cell at (row, col), stored
    // finite; false (nothing changed) when no cell is stored there.
    bool set_result(std::uint32_t row, std::uint32_t col, Value value);
    // The calculated values of stored cells (see CellStore::assign_values);
    // answers the number written.
    std::uint64_t assign_values(std::span<const ValueWrite> writes);
    // The band of `number` made private, for writing calculated values into
    // several bands at once, one thread per band (see
    // CellStore::band_for_writing); none when no such band is stored.
    Band* band_for_writing(std::uint32_t number);

    // -- Lookups by cell ------------------------------------------------------

    // The first table in list order whose range holds the cell, or none.
    const Table* table_at(std::uint32_t row, std::uint32_t col) const noexcept;
    // The first merged range in list order holding the cell, or none.
    std::optional<RangeRef> merge_at(std::uint32_t row, std::uint32_t col) const noexcept;
    // True when the row is hidden and lies in the filtered data rows of the
    // auto filter or of a table with a filter (as opposed to hidden by hand).
    bool row_filtered(std::uint32_t row) const noexcept;
    // True when the grid shows a filter drop-down in the cell.
    bool has_filter_button(std::uint32_t row, std::uint32_t col) const noexcept;
    // The last row of the unbroken run of filled cells (stored or spilled
    // non-Empty values) down column `col` from `first`, at most `last`;
    // first − 1 when `first` is not filled (0 when first is 0), and first − 1
    // when last < first.
    std::uint32_t column_run_end(std::uint32_t col, std::uint32_t first,
                                 std::uint32_t last) const noexcept;

  private:
    CellStore cells_;

    // Removes the picture at the position, copying the picture map only when
    // one is there.
    void drop_picture(std::uint32_t row, std::uint32_t col);
    // Drops the pictures of the cells inside `range`.
    void drop_pictures_in(const RangeRef& range);
};

}  // namespace calvix::model
