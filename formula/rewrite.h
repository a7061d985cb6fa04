// formula/rewrite.h — reference rewriting: the transforms that move and
// re-target the references of a formula when it is copied or filled, when
// rows, columns or cells are inserted or deleted, when a block is moved, and
// when a sheet is renamed or deleted.
//
// Each transform takes a tree over and runs `rewrite` (formula/walk.h) with a
// callback that looks only at Expr::Ref nodes (and, for renames, at
// sheet-qualified Expr::Name nodes); every other node passes through. A
// reference that can no longer be represented becomes the error literal #REF!
// in its place; the rest of the formula stays. When nothing in a formula is
// affected the very same shared tree comes back, so callers can tell "changed"
// by identity (Expr::same_tree) and the workbook-wide passes of structural
// edits cost a scan per formula. Formulas are never edited as text: the caller
// prints the new tree.
//
// Sheet names compare ignoring ASCII letter case only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/cell_ref.h"
#include "formula/expr.h"

namespace calvix::formula {

// One structural edit of one sheet.
struct SheetEdit {
    // `count` whole rows (columns when `columns`) inserted before row
    // (column) `at`.
    struct InsertLines {
        std::uint32_t at = 0;
        std::uint32_t count = 0;
        bool columns = false;
    };
    // Rows (columns) `at` to `at + count - 1` deleted.
    struct DeleteLines {
        std::uint32_t at = 0;
        std::uint32_t count = 0;
        bool columns = false;
    };
    // The cells of `from` moved so that its start corner lands on `to`, on
    // the same sheet.
    struct MoveBlock {
        RangeRef from;
        CellRef to;
    };
    // Blank cells inserted in `range`, the cells beside shifted right
    // (`horizontal`) or down.
    struct InsertCells {
        RangeRef range;
        bool horizontal = false;
    };
    // The cells of `range` deleted, the cells beside shifted left
    // (`horizontal`) or up.
    struct DeleteCells {
        RangeRef range;
        bool horizontal = false;
    };
    // As MoveBlock, but the block lands on the sheet named `sheet`.
    struct MoveToSheet {
        std::string sheet;
        RangeRef from;
        CellRef to;
    };

    // The six kinds, in this order.
    using Kind =
        std::variant<InsertLines, DeleteLines, MoveBlock, InsertCells, DeleteCells, MoveToSheet>;
    Kind kind;

    template <class T>
    requires std::is_constructible_v<Kind, T&&> SheetEdit(T&& edit)
        : kind(std::forward<T>(edit)) {}  // NOLINT: implicit on purpose
};

// A reference's sheet part and area after an edit.
struct AdjustedRef {
    SheetTarget sheet;
    RefArea area;

    friend bool operator==(const AdjustedRef&, const AdjustedRef&) = default;
};

// Moves relative references by (dr, dc), as when a formula is copied or
// filled: parts without "$" move, parts with "$" stay; a reference any of
// whose moved parts leaves the grid becomes #REF! as a whole. Sheet, kind,
// flags and corner order are kept. By reference: a tree moved by the million
// (a formula read filled down) is moved from its handle, the shared block
// counted once for the copy made.
[[nodiscard]] Expr offset_refs(const Expr& tree, std::int64_t dr, std::int64_t dc);

// Moves relative references by (dr, dc) with wrap-around at the grid's edge
// (rows modulo kMaxRows, columns modulo kMaxCols), as when a defined name with
// relative references is used from another cell; a negative delta is given in
// two's complement. Nothing becomes #REF!.
[[nodiscard]] Expr offset_refs_wrapping(Expr tree, std::uint32_t dr, std::uint32_t dc);

// Gives every reference without a sheet part the sheet `sheet`, so that it
// keeps meaning that sheet from a formula that moves to another one.
// References that name a sheet (or a span of sheets) and every other node
// stay as they are.
[[nodiscard]] Expr qualify_sheetless_refs(Expr tree, std::string_view sheet);

// Gives the sheet `old_name` the name `new_name` in references (either end of
// a 3-D span on its own) and in sheet-qualified names (Old!Rate).
[[nodiscard]] Expr rename_sheet_refs(Expr tree, std::string_view old_name,
                                     std::string_view new_name);

// Removes the sheet `deleted` from references, given the workbook's sheet
// names in tab order before the deletion: references to it alone become
// #REF!; a 3-D span that ends on it shrinks by one sheet towards its other
// end. Sheet-qualified names are left alone.
[[nodiscard]] Expr delete_sheet_refs(Expr tree, std::string_view deleted,
                                     std::span<const std::string> sheets);

// Carries the references of a formula on sheet `formula_sheet` through `edit`
// of sheet `edited_sheet`. Treated are references without a sheet part when
// the formula lives on the edited sheet, and references naming the edited
// sheet; 3-D references never are. Absolute and relative parts move alike:
// the edit moves the cells themselves.
[[nodiscard]] Expr adjust_refs_for_edit(Expr tree, std::string_view formula_sheet,
                                        std::string_view edited_sheet, const SheetEdit& edit);

// Carries the references of a rule formula (a data validation's or a
// conditional format's) on sheet `rule_sheet` through `edit` of
// `edited_sheet`. A reference on the rule's own sheet written without any "$"
// is read from the rule's first cell, so it keeps its offset from that cell,
// which the edit moved by (dr, dc) (#REF! when that leaves the grid); every
// other reference is carried as `adjust_refs_for_edit` carries it.
[[nodiscard]] Expr adjust_rule_refs_for_edit(Expr tree, std::string_view rule_sheet,
                                             std::string_view edited_sheet, const SheetEdit& edit,
                                             std::int64_t dr, std::int64_t dc);

// One reference carried through `edit`: its new sheet part and area, or
// nothing when its cells were deleted or pushed off the grid.
[[nodiscard]] std::optional<AdjustedRef> adjust_ref_area(const SheetTarget& sheet,
                                                         const RefArea& area,
                                                         const SheetEdit& edit);

}  // namespace calvix::formula
