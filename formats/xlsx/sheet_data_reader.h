// formats/xlsx/sheet_data_reader.h — reading the rows of a worksheet's sheetData: row
// properties, cells with their cached values, formulas of every form
// (normal, array, dynamic, shared) and pictures in cells.
//
// Rows arrive one at a time, in document order, from the streaming parse of
// the worksheet part, either as elements or as the fields the row scanner
// took from the bytes (sheet_row_scanner.h): both are read by the same
// rules. SheetCellsState carries what a row must know of the rows before
// it. Nothing here fails: bad content becomes a note, a dropped cell or a
// kept cached value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/array_range_index.h"
#include "formats/xlsx/array_use/implied_intersection.h"
#include "formats/xlsx/formula_shapes.h"
#include "formats/xlsx/read_context.h"
#include "formula/expr.h"
#include "model/sheet.h"

namespace calvix::xlsx {

struct SharedFormulaMaster {
    std::string text;                   // the master's formula text, program form
    std::optional<formula::Expr> tree;  // none when the text does not parse
    std::uint32_t row = 0;
    std::uint32_t col = 0;
};

// What the reader takes from a row element: its attributes as stored (the
// first of each local name), none where absent.
struct SheetRowFields {
    std::optional<std::string_view> r, ht, custom_height, hidden, collapsed, outline_level,
        custom_format, s;

    // Every field absent. Member by member: assigning a fresh record
    // zeroes all of its bytes in one block store, which cost a row of one
    // cell more than scanning it.
    void clear() noexcept {
        for (auto* field :
             {&r, &ht, &custom_height, &hidden, &collapsed, &outline_level, &custom_format, &s})
            field->reset();
    }
};

// What the reader takes from the f child of a cell.
struct SheetFormulaFields {
    // As SheetCellFields: only the members' own initialisers, no zeroing of
    // the whole record first (one is made for every formula cell read).
    SheetFormulaFields() noexcept {}
    SheetFormulaFields(std::string_view text_, std::optional<std::string_view> t_,
                       std::optional<std::string_view> si_, std::optional<std::string_view> ref_)
        : text(text_), t(t_), si(si_), ref(ref_) {}

    std::string_view text;  // its character data, references expanded
    std::optional<std::string_view> t, si, ref;
};

// What a cell's texts give on their own, before the context and the sheet
// are consulted: its position, style index and, for a number or a shared
// string, the number or the index its v holds. Needing nothing else, it may
// be worked out where the row is scanned, apart from the reading.
struct CellTextReadings {
    enum class Ref : std::uint8_t { Absent, Bad, At };
    // The v of a number: none, blank, a number, or unreadable.
    enum class Number : std::uint8_t { None, Blank, Read, Bad };
    Ref ref = Ref::Absent;
    Number number = Number::None;
    CellRef at;  // with Ref::At, not yet checked against the grid
    std::optional<std::uint32_t> style;
    double x = 0;  // with Number::Read
    // The v of a shared string, when it reads as an index.
    std::optional<std::uint64_t> shared_index;
};

// What the reader takes from a c element: attributes as stored, the text of
// its first v child and its first f and is children.
struct SheetCellFields {
    // Sets only what each member's own initialiser sets: a row's cells are
    // made by the million, and zeroing the whole record first costs more
    // than reading the cell.
    SheetCellFields() noexcept {}

    std::optional<std::string_view> r, s, t, cm, vm;
    std::optional<std::string_view> v;  // none without a v child
    const XmlElement* is = nullptr;
    std::optional<SheetFormulaFields> f;
    // The readings of the texts above when already worked out; none: they
    // are worked out as the cell is read.
    const CellTextReadings* readings = nullptr;
    // The formula of a plain f when already made by plain_formula at the
    // cell's r (the empty handle: the f makes none); the reading takes it
    // from here. None: it is made as the cell is read.
    model::FormulaPtr* made_formula = nullptr;
};

// The readings of a cell's texts (read_sheet_cell reads them by this rule).
CellTextReadings read_cell_texts(const SheetCellFields& cell);

// True for the t of an f whose formula is its own text alone (no t, or
// "normal"): plain_formula makes it, needing nothing of the context, the
// sheet or the rows before but what `shapes` remembers.
bool plain_formula_kind(std::optional<std::string_view> t);
// The formula of a plain f holding `file_text`, in a cell at `at` (dynamic
// with the cell's cm); none when the text is empty. The formula is the same
// whatever `shapes` holds; the shapes only spare parses.
model::FormulaPtr plain_formula(FormulaShapes& shapes, std::string_view file_text, bool dynamic,
                                CellRef at);

// The cells read but not yet written to the sheet: a run of one band's
// cells in row-major order, each after the one before it, written in one step
// (model::Sheet::write_band) when the next cell falls outside the run. Cells
// in document order, as files keep them, become whole bands laid down at
// once instead of one search and insertion each; cells out of order end the
// run early and cost what one write of set_cell would.
class PendingCells {
  public:
    void add(model::Sheet& sheet, CellRef at, model::Cell&& cell);
    // Writes the run to `sheet` (the sheet's cells read right only after it).
    void flush(model::Sheet& sheet);

  private:
    std::vector<std::pair<CellRef, model::Cell>> run_;
    std::uint32_t band_ = 0;
};

struct SheetCellsState {
    PendingCells pending;  // written by finish_sheet_cells at the latest
    // Ranges of the array and spilling formulas read so far.
    ArrayRangeIndex array_ranges;
    std::unordered_map<std::uint32_t, SharedFormulaMaster> shared_masters;
    FormulaShapes shapes;                   // plain formulas read so far, one per shape
    ImpliedIntersectionNeed intersections;  // of the formulas stored so far
    std::uint64_t dropped = 0;              // rows and cells off the grid or unreadable
    std::uint64_t rows_seen = 0;            // row elements handed over, dropped ones included
    std::uint32_t next_row = 0;             // the index of a row without r
    // Rows stated by more than one element whose later elements state only
    // a height not set by hand: the records in the order stated, from the
    // last one that says more. Such a height may turn out the sheet's
    // default, which states nothing and so leaves the record before it;
    // finish_sheet_cells settles them once the default is known.
    std::unordered_map<std::uint32_t, std::vector<model::LineInfo>> restated_rows;
};

// Reads one row element into `sheet`. Never fails.
void read_sheet_cells(XlsxReadContext& ctx, model::Sheet& sheet, SheetCellsState& state,
                      const XmlElement& row);

// The same in two steps, for rows given as fields: the row's properties,
// false when the row is dropped (its cells are then not read), and each of
// its cells in document order, `column` carrying the position of a cell
// without r from one to the next (0 at the row's start).
bool read_sheet_row(XlsxReadContext& ctx, model::Sheet& sheet, SheetCellsState& state,
                    const SheetRowFields& row, std::uint32_t& index);
void read_sheet_cell(XlsxReadContext& ctx, model::Sheet& sheet, SheetCellsState& state,
                     const SheetCellFields& cell, std::uint32_t row_index, std::uint32_t& column);

// Writes the cells still pending to `sheet`: after the last row and the
// sheet's format (its default row height), before the sheet's cells are
// read. Settles the rows stated more than once (see
// SheetCellsState::restated_rows), then the rows' stated heights as below.
void finish_sheet_cells(model::Sheet& sheet, SheetCellsState& state);

// A row keeps the height it states until the sheet's default row height is
// known, which the format element gives after the rows have been streamed:
// then a stated height within half a pixel of the default, not set by hand,
// is the default, and a record left with every default goes.
void settle_stated_row_heights(model::Sheet& sheet);

}  // namespace calvix::xlsx
