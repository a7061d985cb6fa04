// calc/deps/reference_collection.h — what a formula reads, learnt from its tree
// alone: the cell areas it references and whether it is volatile (its result
// may change without any of those areas changing).
//
// Recalculation files every formula in the dependency index under the areas
// collected here; a volatile formula is evaluated on every recalculation.
// Names and structured references make a formula volatile and the cells
// behind them are not collected. Nothing here evaluates anything.
//
// The walk keeps its own stack (no recursion, whatever the shape of the
// tree), and a RefCollector reused across formulas allocates nothing once its
// buffers have grown.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "calc/base/operand.h"
#include "core/cell_ref.h"
#include "formula/expr.h"
#include "model/sheet.h"

namespace calvix::calc {

// The workbook's sheet list, in which sheet names are looked up.
using SheetList = std::span<const model::SheetPtr>;

// The visitor state for one formula: the sheet the formula sits on, the
// workbook's sheets, the output list (appended to in visiting order,
// duplicates kept) and the volatile flag (only ever set).
struct RefVisitor {
    std::uint64_t current_sheet = 0;
    SheetList sheets;
    std::vector<Area>* out = nullptr;
    bool* is_volatile = nullptr;
    // Reference nodes still to pass over: the two sides of a range operator
    // whose rectangle it read whole, which pre-order visits next.
    std::uint32_t refs_taken = 0;
};

// The visitor step, called once for every node of a tree in pre-order
// (formula::visit): collects what this node itself reads. A range operator
// over two references to one sheet reads the rectangle between them, and
// its sides add nothing more; any other range operator adds the per-sheet
// bounding box of everything its sides reference.
void collect_refs_step(RefVisitor& state, formula::Node node);
// The call-once entry point; forwards to collect_refs_step.
void collect_refs_step_once(RefVisitor state, formula::Node node);

// Appends `rect` once for every sheet the sheet part names: the current
// sheet for no sheet part; the first sheet matching a name (ASCII case
// folded); every sheet between two names of a 3-D reference, in position
// order. A name that matches no sheet appends nothing.
void push_ref_areas(std::uint64_t current_sheet, SheetList sheets, std::vector<Area>& out,
                    formula::SheetTarget::Kind kind, std::string_view name, std::string_view last,
                    const RangeRef& rect);

// The position of the first sheet whose name equals `name` ignoring ASCII
// case (other characters must match exactly), or none.
std::optional<std::uint64_t> find_sheet_position(SheetList sheets, std::string_view name) noexcept;

// True for the names of the functions the evaluator implements itself (IF,
// LET, OFFSET, …): listed catalogue rows with an own form, the name written
// exactly as the row's.
bool is_own_function_name(std::string_view name) noexcept;

// A constant (number, text, logical, error, array) or an omitted argument:
// a node that reads nothing.
bool is_literal_or_missing(formula::Node n) noexcept;

// What a formula reads.
struct CollectedRefs {
    std::vector<Area> areas;
    bool is_volatile = false;
};

// Collects the areas and the volatile flag of whole formulas, keeping its
// buffers from one formula to the next. The result is the one the visitor
// step gives run over every node, computed in one walk: a range operator's
// bounding boxes come from the areas its sides produced, not from a second
// walk of each side.
class RefCollector {
  public:
    // Collects `tree` as it reads from sheet `current_sheet`; the areas are
    // replaced, not appended. The reference stays valid until the next call.
    const CollectedRefs& collect(const formula::Expr& tree, std::uint64_t current_sheet,
                                 SheetList sheets);
    const CollectedRefs& collect(formula::Node root, std::uint64_t current_sheet, SheetList sheets);

    // The areas of a tree made only of operators (other than the range
    // operator) over constants and references to the formula's own sheet,
    // at most kPlainRefs of them, laid out as the parser lays trees out; such
    // a tree is never volatile, and its areas are those `collect` gives.
    // None for any other tree. The span stays valid until the next call.
    std::optional<std::span<const Area>> collect_plain(const formula::Expr& tree,
                                                       std::uint64_t current_sheet) noexcept;
    // `collect` of a non-empty tree collect_plain answered none for: that
    // test is not made again.
    const CollectedRefs& collect_not_plain(const formula::Expr& tree, std::uint64_t current_sheet,
                                           SheetList sheets);

  private:
    // The walk of `collect` past its one-pass test.
    const CollectedRefs& walk(formula::Node root, std::uint64_t current_sheet, SheetList sheets);
    static constexpr std::size_t kPlainRefs = 8;
    static constexpr std::uint32_t kPlainNodes = 64;
    // The tree under `root` (the last node of its block's array).
    std::optional<std::span<const Area>> scan_plain(formula::Node root,
                                                    std::uint64_t current_sheet) noexcept;
    std::array<Area, kPlainRefs> plain_;
    struct Group {
        std::uint32_t out_pos;     // where the bounding boxes go in the output
        std::uint32_t base_begin;  // the areas of the operator's sides
        std::uint32_t base_end;
    };
    CollectedRefs result_;
    std::vector<Area> base_;  // areas read by the nodes themselves
    std::vector<Group> groups_;
    std::vector<std::uint32_t> stack_;  // node ids and group exits (see collect)
};

// One formula collected with a fresh collector (tests and one-off callers).
CollectedRefs collect_formula_refs(const formula::Expr& tree, std::uint64_t current_sheet,
                                   SheetList sheets);

}  // namespace calvix::calc
