// engine/command_families/edit/paste_transfer.h — the edit of Paste Special: the engine
// clipboard's cells written into the target sheet by what is pasted, with an
// optional arithmetic operation, skipped blanks, transposition, links, tiling
// over the selection, and the move of cut cells with every reference to them
// redirected.
//
// It runs inside the paste's commit transaction on the working copy, reading
// the copied cells from the clipboard's snapshot (a move takes them out of the
// current workbook instead); everything it writes is recorded as changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/cell_ref.h"
#include "core/value.h"
#include "engine/commit/transaction.h"
#include "model/cells/cell.h"
#include "model/rules/data_validation.h"
#include "model/workbook.h"

namespace calvix::engine {

// What is pasted, in the order of their codes.
enum class PasteWhat : std::uint8_t {
    All,
    Formulas,
    Values,
    Formats,
    Comments,
    Validation,
    AllExceptBorders,
    ColumnWidths,
    FormulasAndNumberFormats,
    ValuesAndNumberFormats,
};

// The word of the "what" parameter ("notes" reads as comments), or none.
std::optional<PasteWhat> paste_what_from_word(std::string_view word) noexcept;

// The arithmetic of a paste; Other is any word but the four and "none": it
// computes nothing but keeps destination texts and errors.
enum class PasteOperation : std::uint8_t { None, Add, Subtract, Multiply, Divide, Other };

PasteOperation paste_operation_from_word(std::string_view word) noexcept;

// Everything the edit needs, worked out by the command.
struct PasteRequest {
    const model::Workbook* snapshot = nullptr;
    // The copied sheet's index in the snapshot, and its area there.
    std::size_t source_sheet = 0;
    RangeRef source;
    // The copied sheet's name (in the current workbook for a move).
    std::string source_sheet_name;
    bool same_document = false;
    // A move: the cut sheet's index in the current workbook.
    std::optional<std::size_t> move_from;
    std::size_t target_sheet = 0;
    CellRef anchor;
    std::uint32_t tiles_down = 1;
    std::uint32_t tiles_across = 1;
    bool transpose = false;
    bool skip_blanks = false;
    bool link = false;
    // What a link formula puts before the source cell's address: empty on
    // the copied sheet itself, else the quoted sheet name and "!".
    std::string link_sheet_prefix;
    PasteWhat what = PasteWhat::All;
    PasteOperation operation = PasteOperation::None;
};

// The edit itself; the selection it leaves covers the pasted block.
CommandResult apply_paste_special(Transaction& tx, const PasteRequest& request);

// Where a formula comes from and goes to, for adjust_pasted_formula.
struct PasteFormulaPlace {
    bool move = false;
    bool other_sheet = false;  // a move to another sheet
    std::string_view source_sheet_name;
    CellRef from;
    CellRef to;
};

// The formula that lands at `place.to`: a copy moves its relative references
// (those pushed off the grid become #REF!) and is never an array formula; a
// move keeps its references (naming the source sheet in those without a sheet
// when it goes to another sheet) and its array block, moved along. None when
// the formula has no tree and its text does not parse.
model::FormulaPtr adjust_pasted_formula(const model::FormulaPtr& formula,
                                        const PasteFormulaPlace& place);

// The pasted value and formula after `op` combines them with the
// destination's value and formula as they were before the paste.
struct PastedContent {
    Value value;
    model::FormulaPtr formula;
};
PastedContent apply_paste_operation(PasteOperation op, model::CellView destination,
                                    const Value& pasted, bool date1904);

}  // namespace calvix::engine
