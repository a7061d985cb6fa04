// calc/base/limits.h — the limits of formula evaluation, each with its reason.
// Every file of the calculation engine takes these numbers from here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/sanitizer_build.h"

namespace calvix::calc {

// Nested expression evaluations within one formula evaluation (every node
// counts, also those of a defined name's formula and of a LAMBDA body met on
// the way). Deeper nesting gives #NUM!. It bounds the walk's recursion; chains
// of one operator are walked with a list and do not nest.
inline constexpr std::uint64_t kMaxExprDepth = 400;

// Bytes of machine stack one evaluation may use, counted from the start of
// the outermost cell evaluation; beyond it #NUM! (and the cell chain is
// deferred). 896 KiB leaves room under the 1 MiB stacks that some platforms
// give their threads by default.
inline constexpr std::size_t kStackGuardBytes = 917'504;

// The stack given to every thread that the program creates to evaluate
// formulas. It must exceed the guard by a wide margin: the guard is checked
// once per node, so one activation past the bound still runs, and the
// caller's own frames sit below the point where the guard starts counting.
// Sanitizer builds make frames several times larger.
#if defined(CALVIX_ADDRESS_SANITIZER)
inline constexpr std::size_t kEvalThreadStackBytes = 64u << 20;
#else
inline constexpr std::size_t kEvalThreadStackBytes = 16u << 20;
#endif
static_assert(kEvalThreadStackBytes >= 8 * kStackGuardBytes,
              "the evaluation stack must dwarf the guard");

// Nested cell evaluations (a formula reading a formula cell not yet
// evaluated, which reads another …). The 65th is deferred and the chain
// retried from there, so chains of any length never nest deeper than this.
inline constexpr std::uint64_t kMaxCellDepth = 64;

// Nodes of the largest operator tree the evaluation host computes without
// the expression walk (value operators over numbers and one-cell references);
// its recursion stays this shallow.
inline constexpr std::uint32_t kMaxPlainNodes = 15;

// A trial plan compiles a SUMPRODUCT of areas of at most this many cells
// each (larger areas the evaluation first clips to the sheet's used cells),
// and at most kMaxTrialFactors factors over all of its SUMPRODUCTs (16 bytes
// each, so 64 MB); the formulas past that are evaluated as ever.
inline constexpr std::uint64_t kMaxTrialProductCells = 16'384;
inline constexpr std::size_t kMaxTrialFactors = 4'194'304;
// A trial plan counts the formulas each of its cells reaches in at most this
// many visits over all its cells (a few of the closure's own lookups each);
// the cells past that count as reaching every formula.
inline constexpr std::size_t kMaxTrialReachVisits = 4'194'304;

// Nested LAMBDA applications within one evaluation (#NUM! beyond), and the
// LAMBDA work of one evaluation (#CALC! once spent): a runaway recursion ends
// instead of running for hours.
inline constexpr std::uint64_t kMaxLambdaDepth = 140;
// The budget is counted in units of work, so that it bounds the time one
// formula can take, not only its number of applications: every application
// costs 1, and so does every call refused at the depth limit (a recursion
// that keeps knocking at the limit is no cheaper per call than one that
// runs); the line arrays BYROW and BYCOL build cost 1 an element, and so
// does every element beyond the first of an array a REDUCE or SCAN step
// returns (an element an application returns is paid by the application);
// copying bindings into a LAMBDA's captured scope or a body's scope costs 1
// a binding beyond the first kFreeScopeBindings. A recursion through defined
// names captures the caller's scope at every level, so its scopes grow with
// the depth and each call copies and searches more of them: without that
// charge, 16 million calls near the depth limit take minutes.
inline constexpr std::uint64_t kLambdaBudget = 16'000'000;
// Bindings a scope copy holds at no charge beyond its application: LET
// variables and parameters of ordinary formulas stay within it, so such
// formulas get the full 16 million applications.
inline constexpr std::uint64_t kFreeScopeBindings = 16;

// Cells in a materialised range or a broadcast result (#NUM! beyond),
// checked before anything is allocated: 16 million Values are 256 MB.
inline constexpr std::uint64_t kMaxRangeCells = 16'000'000;

// Cells and array elements SUBTOTAL and AGGREGATE take from all their data
// arguments together (#NUM! beyond), counted after whole columns and rows
// are clipped to the used range and before any cell is read.
inline constexpr std::uint64_t kMaxSubtotalCells = 16'000'000;

// Cells in the result of an operator applied element by element.
inline constexpr std::uint64_t kMaxBroadcastCells = kMaxRangeCells;
inline constexpr std::uint64_t kMaxLambdaArrayCells = kMaxRangeCells;  // MAP, MAKEARRAY results

// Bytes of a text built by appending (the & operator): twice the 32,767
// characters a cell holds, in UTF-16 code units' worth of bytes, so joining
// never builds texts no cell could show.
inline constexpr std::size_t kMaxJoinBytes = 131'068;

// A legacy array formula fills at most this many cells (#NUM! beyond).
inline constexpr std::uint64_t kMaxArrayFormulaCells = kMaxRangeCells;
// The legacy array formulas of a workbook store at most this many elements
// in all, whichever pass calculates them (the cells their spills keep: a
// whole column's repeated rest counts as none once the sheet keeps it as one
// value): a result past it is #NUM! over its block, so that a small file of
// many such formulas cannot take the memory of billions of cells.
inline constexpr std::uint64_t kMaxArrayFormulaCellsInWorkbook = kMaxRangeCells;
// A spilled array's rest of at least this many cells is kept in its sheet as
// one value; a smaller one is stored cell by cell like the array's other
// elements, as most readers of spilled values walk them.
inline constexpr std::uint64_t kMinKeptRestCells = 65'536;

// The ranges a pass keeps to hand the very same array (and the indexes
// built over it) to every call that reads them: only ranges of at least
// kMinSharedRangeCells cells, the second time one is read, while the kept
// arrays hold at most kMaxSharedRangeCells cells in all (128 MB of
// values). Smaller ranges cost little to read again; the cap bounds what a
// pass holds on to beyond the calls that use it.
inline constexpr std::uint64_t kMinSharedRangeCells = 1'024;
inline constexpr std::uint64_t kMaxSharedRangeCells = 8'388'608;
static_assert(kMaxSharedRangeCells <= kMaxRangeCells);
// The summaries a pass keeps of one range and one computation, by the
// values they took (a criterion per call): once kSummaryTrialEntries are
// kept and fewer than one lookup in kSummaryMinHitShare has found one, the
// calls seldom repeat their values, and the pass neither keeps nor looks up
// more of them for that range (a lookup and a kept entry cost about what a
// call answered from the range's shared indexes does).
inline constexpr std::uint64_t kSummaryTrialEntries = 1'024;
inline constexpr std::uint64_t kSummaryMinHitShare = 8;
// An exact lookup over a stored line whose range reaches past a kept index
// (before it, after it or both) is answered from it and from indexes of the
// cells outside it while those are at most 1/kMaxPastIndexShare of the kept
// stretch: a call then indexes a few cells instead of its whole range, and
// a range that outgrows the kept index by more than that is read as any
// other.
inline constexpr std::uint64_t kMaxPastIndexShare = 16;

// Recalculation passes per command (spills that move make another pass).
inline constexpr int kMaxPasses = 8;

// A full recalculation of a workbook with at least this many stored cells
// rebuilds the dependency index and writes the first pass's values on
// threads of their own, beside the evaluation; below it, starting threads
// and copying the bands written costs more than it saves.
inline constexpr std::size_t kBesideFromCells = 32'768;
// An edit that changed at least this many cells, and at least a quarter of
// the workbook's stored cells, has the dependency index rebuilt instead of
// its changed cells filed one by one: filing a million formulas one at a time
// into the index's hash tables costs several times the rebuild, which lays
// them down as sorted arrays.
inline constexpr std::size_t kRebuildFromChangedCells = 4'096;
// A block of at least this many changed cells, listed row by row or column
// by column, that holds no formula and lies on a sheet without spills is
// taken as a whole by the recalculation after an edit: its filed formulas
// are withdrawn and the formulas reading it found a band at a time, instead
// of a lookup a cell.
inline constexpr std::size_t kConstantBlockFromCells = 4'096;
// Such a recalculation finds its formula cells in at least this many
// stretches of the stores, walked at once (more when more processors are
// free beside the index's rebuild).
inline constexpr unsigned kFullPassWalkers = 2;

// A pass with at least this many formula cells (counted by their work, as
// below) has them evaluated on several threads first (those whose inputs are ready there), the rest
// after them on the pass's own thread; below it, starting the threads and giving each its tables
// costs more than it saves.
inline constexpr std::size_t kParallelFromFormulas = 32'768;
// Towards that count, a formula that calls one of the ...IFS functions counts
// as this many: each call searches its ranges by their criteria, some
// microseconds even with the pass's indexes over them, where a formula of
// arithmetic takes tens of nanoseconds. So 1,024 of them make a pass worth
// the threads; a pass of fewer formulas than that stays on one thread
// whatever they call.
inline constexpr std::size_t kRangeSearchWork = 32;
// At most this many threads evaluate a pass at once: beyond it the pass's
// memory traffic, not the threads, sets the pace, and every thread holds
// tables as large as the pass.
inline constexpr unsigned kMaxEvalThreads = 8;
// A rebuild beside such a pass files its formulas on at most this many
// more threads: past that the walk that deals the formulas out and the
// joining of the parts, both on one thread, cost about what another part
// saves.
inline constexpr unsigned kMaxRebuildHelpers = 3;

}  // namespace calvix::calc
