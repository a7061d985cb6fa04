// functions/catalogue_entry.h — FunctionEntry, one worksheet function of the
// catalogue, with its argument kinds and category.
//
// A family's section returns its rows as a table of these, each written with
// designated initializers (every field it sets named, the rest as below);
// the catalogue fills in single_cell_flags from single_cell_rule. A legacy
// name is one more row pointing at the same implementation. Texts are static.
//
// The row is everything the evaluator knows of a function: besides the
// implementation it names the evaluator's own form when the function has
// one, and carries the flags that make a call special (volatility, a LAMBDA
// on the side, the resized sum range, the criteria area, the walk over
// stored cells). The evaluator looks the called name up once and reads the
// rest from the row; it never compares a function name as text.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "functions/eval_context.h"
#include "functions/function_arg.h"
#include "functions/limits.h"

namespace calvix::functions {

// How the calling routine treats one argument position.
enum class ArgKind : std::uint8_t {
    Whole = 0,   // passed as it is: a range or an array arrives whole
    Scalar = 1,  // an array is lifted: the implementation runs once per element
};

enum class FunctionCategory : std::uint8_t {
    Financial = 0,
    Logical = 1,
    Text = 2,
    DateTime = 3,
    Lookup = 4,
    MathTrig = 5,
    Statistical = 6,
    Engineering = 7,
    Information = 8,
    Database = 9,
    Compatibility = 10,
    Web = 11,
    Cube = 12,
    AddIn = 13,
};

// The category's name as the function list reports it ("MathTrig").
std::string_view category_name(FunctionCategory category) noexcept;
// The longer label the interface shows ("Math & Trig", "Add-in and Automation").
std::string_view category_label(FunctionCategory category) noexcept;

// An entry's implementation: the evaluated arguments and the context in,
// the call's value out. It reads its arguments with the readers of args.h
// and ends with finish_result.
using FunctionImpl = Value (*)(std::span<const FunctionArg> args, EvalContext& context);

// The evaluator's own way of running a call, for functions that need their
// arguments unevaluated (to evaluate lazily, to keep references, to bind
// names) or need the cell, the sheet or the workbook. The evaluator holds
// one form per value; a row names its form here because this layer cannot
// see the evaluator.
enum class LazyForm : std::uint8_t {
    None = 0,  // arguments evaluated, the implementation called
    // The evaluator's own functions.
    If,
    Ifs,
    IfError,
    IfNa,
    Choose,
    Switch,
    Text,
    Offset,
    Index,
    Let,
    Lambda,
    Map,
    Reduce,
    Scan,
    ByRow,
    ByCol,
    MakeArray,
    IsOmitted,
    Subtotal,
    Aggregate,
    // The reference information forms.
    Row,
    Column,
    Rows,
    Columns,
    Areas,
    IsRef,
    Sheet,
    Sheets,
    IsFormula,
    FormulaText,
    Cell,
    Indirect,
    TrimRange,
    // An own function the evaluator does not run yet: it is listed, and its
    // calls end as a name that no function has (#NAME?, unless a defined
    // name of that spelling holds a LAMBDA).
    NotBuilt,
    // Catalogue functions that get a step of preparation first.
    XLookupReference,  // a reference result when the return array is one
    // Function forms of operators that the parser keeps as calls where the
    // operator cannot stand; any count but one ends as NotBuilt does.
    Spill,         // ANCHORARRAY
    TrimLeading,   // _TRO_LEADING
    TrimTrailing,  // _TRO_TRAILING
    TrimAll,       // _TRO_ALL
};

// The evaluator's own functions (If … NotBuilt), as the function list shows
// them next to the catalogue's functions.
constexpr bool is_own_form(LazyForm form) noexcept {
    return form >= LazyForm::If && form <= LazyForm::NotBuilt;
}

// SUM, COUNT and AVERAGE: a call that adds up the stored cells of the areas
// it is given instead of reading them into arrays.
enum class StoredCellWalk : std::uint8_t { None = 0, Sum, Count, Average };

// MIN and MAX: a call over a few cells of the formula's own sheet that folds
// the stored cells instead of reading them into arrays.
enum class ExtremeWalk : std::uint8_t { None = 0, Min, Max };

// Where a function reads stacks of parts (FunctionEntry::reads_stacks): in
// its first argument, in every one, or in every one as the stack's parts
// handed over as arguments of their own, in order (SUM and COUNT, which
// read their arguments one after the other as one list).
enum class StackReading : std::uint8_t { None = 0, First, Every, Split };

// SUMIFS, AVERAGEIFS, MAXIFS, MINIFS and COUNTIFS: a call whose ranges the
// evaluator may hand over as cells walked where they are stored, instead of
// arrays read from them; the reduction the call makes of its selection.
enum class IfsWalk : std::uint8_t { None = 0, Sum, Average, Max, Min, Count };

// VLOOKUP, HLOOKUP, MATCH and XMATCH: an exact search whose table is a range
// of constants no other call of the pass shares may be made by the
// evaluator where the cells are stored, instead of reading them into an
// array to scan once (calc/eval/lookup_walk_call.h). The result is the
// implementation's.
// LOOKUP (Lookup) is never such a search; the walk hands it, as the others,
// the whole extent of a range it reads cut (EvalContext::range_extent).
enum class LookupWalk : std::uint8_t { None = 0, Vertical, Horizontal, Match, XMatch, Lookup };

// COUNTIF and COUNTIFS: where the criteria of a call that counts the cells
// meeting them stand (COUNTIF's second, COUNTIFS' every odd position).
enum class CountedCriteria : std::uint8_t { None = 0, Second, Odd };

// An argument position a row does not use for a rule.
inline constexpr std::uint8_t kNoArgPosition = 0xFF;

struct FunctionEntry {
    // Upper case letters, digits and dots (NETWORKDAYS.INTL); unique.
    std::string_view name;
    // The kind of each position; a position beyond the list takes the last
    // kind. Never empty.
    std::vector<ArgKind> arg_kinds;
    // Per-position flags (0/1) of the single-cell rule, extended like
    // arg_kinds; empty flags no position. Set by the catalogue from
    // single_cell_rule, not by the section.
    std::vector<std::uint8_t> single_cell_flags;
    // How the call is written, optional arguments in brackets:
    // "WEEKDAY(serial_number, [return_type])".
    std::string_view signature;
    // One sentence of help text.
    std::string_view description;
    std::uint32_t min_args = 0;
    // kUnlimitedArgs means no limit.
    std::uint32_t max_args = 0;
    FunctionImpl implementation = nullptr;
    FunctionCategory category = FunctionCategory::MathTrig;
    // RAND, RANDBETWEEN, NOW, TODAY, RANDARRAY. (`volatile` is a keyword.)
    // The evaluator notes it before each call, and a formula holding a call
    // is recalculated every time.
    bool is_volatile = false;

    // The evaluator's own form, or None for a call of the implementation.
    // A row with a form may have no implementation; IF, IFS, IFERROR, IFNA,
    // SWITCH and CHOOSE keep theirs for callers with evaluated values.
    LazyForm lazy_form = LazyForm::None;
    // The formula holding a call is recalculated every time although the
    // call itself notes nothing: its references are known only when it runs
    // (OFFSET, INDIRECT, CELL, INFO, the operator forms).
    bool volatile_when_collected = false;
    // The 0-based position where a LAMBDA value may stand for a function
    // (GROUPBY 2, PIVOTBY 3): it travels on the side, and a bare function
    // name written there reaches the implementation as its upper-case text.
    std::uint8_t lambda_at = kNoArgPosition;
    // SUMIF and AVERAGEIF with three arguments: the third, a one-area
    // reference, takes the shape of the first from its own top-left cell.
    bool resizes_sum_range = false;
    // The database functions: the one-area reference at this position is
    // the criteria area whose formula cells the implementation may evaluate.
    std::uint8_t criteria_at = kNoArgPosition;
    // The stored-cell walk of SUM, COUNT and AVERAGE.
    StoredCellWalk stored_cell_walk = StoredCellWalk::None;
    // The stored-cell walk of MIN and MAX.
    ExtremeWalk extreme_walk = ExtremeWalk::None;
    // The ranges of the ...IFS functions read where they are stored.
    IfsWalk ifs_walk = IfsWalk::None;
    // The exact searches the evaluator may make over stored cells.
    LookupWalk lookup_walk = LookupWalk::None;
    // The single-cell rule as one '1' or '0' per position, the last one
    // standing for every position after it: "1" flags every position, "110"
    // the first two. A flagged position refuses a multi-cell range read from
    // cells. The catalogue turns it into single_cell_flags.
    std::string_view single_cell_rule;
    // False for the operator forms, which the function list does not show;
    // such a row may be named with '_' (the parser's _TRO_ALL).
    bool listed = true;
    // A worker thread of a large pass may call it: it computes from its
    // arguments alone (reading cells only through the host), keeps nothing
    // between calls and draws no random numbers. A formula calling any other
    // function is left to the pass's own thread.
    bool worker_safe = false;
    // GROUPBY and PIVOTBY: the Empty elements of an array result stay Empty
    // in the cells it spills over, where any other function's read as 0.
    bool keeps_empty_elements = false;
    // The implementation reads an array that stands for a larger one
    // (Array::more_rows, more_cols and rest) itself, counting the rest as
    // often as it stands; every other implementation gets such an array
    // with all its elements stored, and so does every implementation while
    // plain_evaluation() is on (core/plain_evaluation.h).
    bool reads_rest = false;
    // Of such an implementation: it reads rests that differ by column
    // (Array::uniform_rest, column_rest) too; every other one gets an array
    // with such rests with all its elements stored.
    bool reads_column_rests = false;
    // Of such an implementation: it reads stacks of parts (Array::is_stack)
    // too, in its first argument or in every one, and the calls written
    // there are asked to give them where they would (VSTACK of whole columns
    // whose rests differ); every other argument and implementation gets a
    // stack stored whole.
    StackReading reads_stacks = StackReading::None;
    // What the call gives depends on the blank cells of a range past the
    // sheet's used cells (COUNTBLANK, the shapes SUMPRODUCT compares): a
    // range argument reaches it with its true shape, not cut to those cells.
    bool sees_whole_range = false;
    // With a reference to one range of several cells first and, after it,
    // only values at positions of the Scalar kind (a criterion written in
    // the formula or read from one cell), what the call gives depends on
    // that range's values and those values alone (not on the formula's
    // place, nor on anything else): a pass may work it out once for every
    // call over the same range with the same values.
    bool summarises_one_range = false;
    // What the call gives over a range at a position of the Whole kind
    // depends on the range's values alone, as a list in any order, not on
    // their places nor on the range's shape (COUNTA, MAX, MEDIAN, COUNTIF's
    // range): a range whose area passes the cell limit while its values do
    // not may reach it as those values, its blank cells counted apart; and
    // its ranges, paired with nothing, are not cut alike.
    bool reads_values_alone = false;
    // The criteria of COUNTIF and COUNTIFS: when a blank cell meets them
    // all, the blank cells past the used range count too.
    CountedCriteria counted_criteria = CountedCriteria::None;

    // The kind and single-cell flag of position i, by the position rule (an
    // entry without kinds, which the catalogue refuses, passes all whole).
    // Whether argument i may be handed a stack of parts.
    bool stack_at(std::size_t i) const noexcept {
        return reads_stacks != StackReading::None && kind_at(i) != ArgKind::Scalar &&
               (i == 0 || reads_stacks != StackReading::First);
    }
    ArgKind kind_at(std::size_t i) const noexcept {
        if (arg_kinds.empty()) return ArgKind::Whole;
        return i < arg_kinds.size() ? arg_kinds[i] : arg_kinds.back();
    }
    bool single_cell_at(std::size_t i) const noexcept {
        if (single_cell_flags.empty()) return false;
        return (i < single_cell_flags.size() ? single_cell_flags[i] : single_cell_flags.back()) !=
               0;
    }
};

}  // namespace calvix::functions
