// calc/deps/dependency_index.h — DependencyIndex: for every cell or rectangle that
// changed, the formula cells that read it; and rebuild_dependencies, which
// builds the index from every formula of a workbook.
//
// What a formula reads comes from its tree alone (calc/deps/reference_collection.h)
// and is filed by shape: a single cell in a hash table from the cell to its
// readers (the common case: one hash insertion, one lookup); an area at most
// 64 columns wide as one row span per column, in the interval index of that
// (sheet, column); a wider area once per sheet, in the sheet's wide interval
// index. Volatile formulas are kept in a set and join every closure.
//
// Storage is flat and in two layers. A rebuild from a workbook meets the
// formulas in CellKey order and lays them down as sorted arrays: the formula
// cells packed in 64 bits, each with a shape (its areas, each coordinate
// either as it is or relative to the formula's cell, so that a column of
// formulas reading the cells beside or above them shares one shape), and the
// single cells they read as (cell, reader) pairs sorted by cell, found by
// binary search, and their ranges once per run of formulas copied down a
// column (calc/deps/run_index.h), not once per formula. The commonest fixed offsets at which
// formulas read a cell of their own sheet (the cell above, the cells to the left) make no pairs:
// the readers of a cell at such offsets are found by looking up the formula
// cells that far back from it and checking their shapes, so a column chain,
// or a grid whose columns read the first columns of their row and the cell
// above, costs about 12 bytes a formula. Formulas filed after that go to
// hash tables beside the arrays; a formula of the arrays that is withdrawn
// or filed again is only marked dead there, and its old pairs are skipped.
// A record of a formula filed one by one holds one area inline (the common
// case) or points into a shared pool.
//
// Results never depend on hash order: sets are walked in CellKey order, and
// the closure comes back sorted. Nothing recurses: closures, and the cycle
// search of rebuild_dependencies, keep their own stacks and queues.
//
// Used only by the thread that runs recalculation and commands; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "calc/base/cell_key.h"
#include "calc/base/operand.h"
#include "calc/base/pass_tables.h"
#include "calc/deps/interval_index.h"
#include "calc/deps/run_index.h"
#include "core/cell_ref.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::calc {

struct WalkStretch;

// A formula's areas split by how they are filed: single cells, column spans
// (one per column of an area at most 64 columns wide) and wide areas; each
// list sorted and without duplicates.
struct ColumnSpan {
    std::uint64_t sheet = 0;
    std::uint32_t col = 0;
    std::uint32_t start_row = 0;
    std::uint32_t end_row = 0;

    friend auto operator<=>(const ColumnSpan&, const ColumnSpan&) = default;
};
struct WideArea {
    std::uint64_t sheet = 0;
    Area area;

    friend bool operator==(const WideArea&, const WideArea&) = default;
};
struct SplitReferences {
    std::vector<CellKey> cells;
    std::vector<ColumnSpan> columns;
    std::vector<WideArea> wide;
};
// A rectangle of cells on one sheet.
struct SheetRect {
    std::uint64_t sheet = 0;
    RangeRef range;
};

// Areas of 65 columns or more are wide.
inline constexpr std::uint32_t kMaxColumnSpanWidth = 64;
SplitReferences split_references(std::span<const Area> areas);

class DependencyIndex {
  public:
    DependencyIndex() = default;

    // A number no other index of the process took: a new or cleared index
    // takes its own, so that what was kept beside an index can tell whether
    // the index was filed anew since (copies share it).
    std::uint64_t generation() const noexcept { return generation_; }

    // -- Filing ---------------------------------------------------------------

    // Files one formula under its areas (and in the volatile set when the
    // flag is set), replacing whatever was filed for it.
    void index_formula(const CellKey& cell, std::span<const Area> areas, bool is_volatile);
    // Withdraws everything filed for the cell; nothing when it is not filed.
    void unindex_formula(const CellKey& cell);
    // Brings the interval indexes changed since the last call into shape.
    // Lookups are correct at any time; this only restores their speed. Run it
    // after a batch of index_formula / unindex_formula calls.
    void rebuild_intervals();
    // Empties every table.
    void clear();

    // -- Lookups ----------------------------------------------------------------

    // True once rebuild_dependencies has filed a whole workbook here (and
    // nothing has cleared it since): only then do the lookups speak for
    // every formula of that workbook, not just those filed one by one.
    bool covers_workbook() const noexcept { return covers_workbook_; }

    // What is known of formula cells showing #SPILL! in the workbook filed
    // here: not looked for yet, none, or possibly some. A recalculation that
    // met an array result says "possibly some", which holds until the index
    // is cleared; an edit is spared the search for spills it may have been
    // blocking only while the answer is "none".
    enum class SpillErrors : std::uint8_t { Unknown, None, Some };
    SpillErrors spill_errors() const noexcept { return spill_errors_; }
    void set_spill_errors(SpillErrors known) noexcept { spill_errors_ = known; }
    // True when the cell is a filed formula (a key of the precedents table).
    bool is_formula(const CellKey& cell) const noexcept;
    std::size_t formula_count() const noexcept { return base_live_count_ + formulas_.size(); }
    // Every filed formula cell, in CellKey order.
    std::vector<CellKey> formula_cells() const;
    // The filed formula cells on `sheet` inside `range`, in CellKey order.
    std::vector<CellKey> formula_cells_in(std::uint64_t sheet, const RangeRef& range) const;
    // The areas filed for the cell, as collected (empty when not filed).
    std::vector<Area> precedents_of(const CellKey& cell) const;
    // Whether the cell is filed as volatile.
    bool is_volatile(const CellKey& cell) const noexcept { return volatile_.contains(cell); }
    // The volatile formula cells, in CellKey order.
    std::vector<CellKey> volatile_cells() const { return volatile_.sorted_keys(); }
    bool has_volatile() const noexcept { return !volatile_.empty(); }

    // The formulas reading cell (sheet, row, col), appended to `out`; a
    // formula may come more than once and in no particular order.
    void dependents_of_cell(std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                            std::vector<CellKey>& out) const;
    // The formulas reading any cell of `range` on `sheet`, appended to `out`
    // (repeats possible, no particular order).
    void dependents_of_range(std::uint64_t sheet, const RangeRef& range,
                             std::vector<CellKey>& out) const;

    // The cells to evaluate after `seeds` changed: the seeds that are formula
    // cells, every formula depending on a seed directly or through other
    // formulas, and every volatile formula with its dependents; in CellKey
    // order, without repeats. Cycles are walked once.
    std::vector<CellKey> dependency_closure(std::span<const CellKey> seeds) const;
    // The same with every cell of `rects` among the seeds: a large rectangle
    // is looked up as a whole (its formula cells and the readers of any of
    // its cells) instead of a cell at a time.
    std::vector<CellKey> dependency_closure(std::span<const CellKey> seeds,
                                            std::span<const SheetRect> rects) const;

    // Bytes held by the index's tables, for memory accounting.
    std::size_t bytes() const noexcept;

    // For tests: the interval index of a column or of a sheet's wide areas,
    // or none.
    const IntervalIndex* column_index(std::uint64_t sheet, std::uint32_t col) const noexcept;
    const IntervalIndex* wide_index(std::uint64_t sheet) const noexcept;
    // The number of distinct cells read as single cells by the formulas filed
    // one by one (those laid down by a rebuild are not counted).
    std::size_t referenced_cell_count() const noexcept { return cell_dependents_.size(); }

    // -- Laying down a whole workbook's formulas (rebuild_dependencies) --------
    // After clear: each formula in strictly ascending CellKey order, then
    // finish_base once, before any other change (its runs of ranges dealt
    // out on up to `threads` threads).
    void add_base(const CellKey& cell, std::span<const Area> areas, bool is_volatile);
    void finish_base(unsigned threads = 1);
    // Room for this many formulas (and as many read cells) before add_base.
    void reserve_base(std::size_t formulas);

  private:
    // One formula's filing: its areas (the one area inline, more in the pool)
    // and its volatile flag.
    // The one area of a formula, in 16 bytes (columns and sheet positions
    // far below 2^16 and 2^32); an area that does not fit goes to the pool.
    struct PackedArea {
        std::uint32_t start_row = 0;
        std::uint32_t end_row = 0;
        std::uint16_t start_col = 0;
        std::uint16_t end_col = 0;
        std::uint32_t sheet = 0;
        static bool fits(const Area& a) noexcept {
            return a.end_col <= 0xFFFF && a.sheet < 0xFFFF'FFFFu;
        }
        Area unpack() const noexcept { return {start_row, start_col, end_row, end_col, sheet}; }
        static PackedArea pack(const Area& a) noexcept {
            return {a.start_row, a.end_row, static_cast<std::uint16_t>(a.start_col),
                    static_cast<std::uint16_t>(a.end_col), static_cast<std::uint32_t>(a.sheet)};
        }
    };
    struct FormulaRecord {
        PackedArea first;
        std::uint32_t count = 0;  // number of areas; the top bit is the volatile flag
        std::uint32_t pool =
            0;  // where the areas are in area_pool_ (or odd_pool_) unless one is inline
    };
    static constexpr std::uint32_t kVolatileBit = 0x8000'0000u;
    static constexpr std::uint32_t kInlineBit = 0x4000'0000u;
    // The areas are in odd_pool_: one of them does not fit a PackedArea.
    static constexpr std::uint32_t kOddPoolBit = 0x2000'0000u;
    static constexpr std::uint32_t kCountMask = kOddPoolBit - 1;
    // add_base for a formula that is not volatile, reads single cells only
    // and matches its column's shape; false (nothing done) for any other.
    bool add_base_by_hint(const CellKey& cell, std::span<const Area> areas);
    // Files a formula known not to be filed yet.
    void file_new(const CellKey& cell, std::span<const Area> areas, bool is_volatile);
    FormulaRecord make_record(const CellKey& cell, std::span<const Area> areas, bool is_volatile);
    template <class F>
    void for_each_base_reader(std::size_t first, F&& fn) const;
    void change_ranges(const CellKey& cell, std::span<const Area> areas, bool add);
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // The position of a live formula of the arrays, or npos.
    std::size_t base_find(const CellKey& cell) const noexcept;
    // The first position of base_keys_ whose key is not below `key`.
    std::size_t base_position(std::uint64_t key) const noexcept;
    friend class BaseFiler;
    // Appends what other indexes laid down (formulas after this one's, each
    // part's after the one before, none filed one by one there) to the arrays
    // being laid down here; the parts' runs are closed and taken over, not
    // copied (the parts are left without them).
    void append_bases(std::span<DependencyIndex> parts);
    // The readers of one cell: the first inline, the others in a list.
    struct Readers {
        CellKey first;
        std::uint32_t more = 0;  // 1 + index into reader_lists_, 0 for none
    };
    using ColumnKey = std::pair<std::uint64_t, std::uint32_t>;

    // The areas of a record, unpacked into `buf` unless they are in odd_pool_.
    std::span<const Area> areas_of(const FormulaRecord& rec, std::vector<Area>& buf) const;
    void add_reader(const CellKey& cell, const CellKey& formula);
    void remove_reader(const CellKey& cell, const CellKey& formula);
    template <class F>
    void for_each_reader(const CellKey& cell, F&& fn) const;
    void compact_pool();
    // Orders the pairs by counting the readers of every cell inside each
    // sheet's bounding box; false (nothing done) when the boxes hold far more
    // cells than there are pairs.
    bool count_read_cells();

    // The arrays laid down by a rebuild. Cells are packed in 64 bits
    // (sheet << 34 | row << 14 | col, which orders like CellKey); a formula
    // whose cell or read cells do not pack is filed one by one instead.
    std::vector<std::uint64_t> base_keys_;    // formula cells, ascending
    std::vector<std::uint32_t> base_shapes_;  // each formula's shape
    std::vector<std::uint64_t> base_dead_;    // a bit per formula: withdrawn
    // Every kSampleStride-th key of base_keys_, made when a rebuild finishes:
    // a search halves this short list, which stays in cache, and then one
    // stretch of the keys, instead of taking a cache miss at most of the
    // twenty steps through a million keys (base_sampled_: the number of keys
    // the sample was made from; another number leaves it unused).
    static constexpr std::size_t kSampleShift = 6;
    std::vector<std::uint64_t> base_sample_;
    std::size_t base_sampled_ = 0;
    std::size_t base_live_count_ = 0;
    bool covers_workbook_ = false;
    static std::uint64_t next_generation() noexcept;
    std::uint64_t generation_ = next_generation();
    SpillErrors spill_errors_ = SpillErrors::Unknown;
    // The single cells read, one entry per (cell, reader) pair, ordered by
    // cell and then reader; a reader is a position in base_keys_.
    std::vector<std::uint64_t> read_cells_;
    std::vector<std::uint32_t> read_readers_;
    bool base_live(std::size_t i) const noexcept { return !((base_dead_[i >> 6] >> (i & 63)) & 1); }
    CellKey base_key(std::size_t i) const noexcept;
    // The position in read_cells_ of the first pair of a cell, or npos.
    std::size_t first_read(const CellKey& cell) const noexcept;

    // A formula's areas as a shape: each coordinate either as it is or
    // relative to the formula's own cell, so that a column of formulas
    // reading the cells beside or above them shares one shape.
    struct ShapeArea {
        std::uint32_t start_row = 0, end_row = 0, start_col = 0, end_col = 0;
        std::uint32_t sheet = 0;
        std::uint32_t relative = 0;  // kRel* bits: which coordinates are relative
    };
    // A relative sheet is the formula's own (the area's sheet field unused).
    static constexpr std::uint32_t kRelStartRow = 1, kRelEndRow = 2, kRelStartCol = 4,
                                   kRelEndCol = 8, kRelSheet = 16, kRelAll = 31;
    struct Shape {
        std::uint32_t first = 0;  // in shape_areas_
        std::uint32_t count = 0;  // number of areas; kVolatileBit, kRangesBit
    };
    // The shape holds areas that are not single cells.
    static constexpr std::uint32_t kRangesBit = 0x4000'0000u;
    static constexpr std::uint32_t kShapeCountMask = kRangesBit - 1;
    std::vector<ShapeArea> shape_areas_;
    std::vector<Shape> shapes_;
    // The formulas of the arrays using each shape (while laying down).
    std::vector<std::uint32_t> shape_uses_;

    // The commonest ways of reading one cell of the formula's own sheet at a
    // fixed offset from it (the cell above, the cells beside) are not laid
    // down as pairs: the readers of a cell are then found among the formula
    // cells at those offsets back from it, by whether their shape reads that
    // offset (bit k of shape_implicit_ for offset k). The offsets are kept in
    // a few rows of offsets, each spanning fewer than kOffsetSpan columns, so
    // that one search of the formula cells and a short walk along one row
    // finds every reader at the offsets of a row (a grid whose columns each
    // read the first columns of their row has as many offsets as columns).
    struct Offset {
        std::uint32_t row = 0, col = 0;  // added to the formula's cell, wrapping
        friend auto operator<=>(const Offset&, const Offset&) = default;
    };
    static constexpr std::size_t kMaxImplicit = 32;
    static constexpr std::size_t kMaxOffsetRows = 4;
    static constexpr std::int32_t kOffsetSpan = 64;
    struct OffsetRow {
        std::uint32_t row = 0;                       // the row offset of every offset here
        std::int32_t col_lo = 0;                     // the least column offset, signed
        std::uint32_t mask = 0;                      // the bits of the offsets here
        std::array<std::int8_t, kOffsetSpan> bit{};  // by column offset - col_lo: the bit, or -1
    };
    std::array<Offset, kMaxImplicit> implicit_{};
    std::size_t implicit_count_ = 0;
    std::array<OffsetRow, kMaxOffsetRows> offset_rows_{};
    std::size_t offset_row_count_ = 0;
    std::vector<std::uint32_t> shape_implicit_;
    static bool reads_at_offset(const ShapeArea& a) noexcept {
        return a.relative == kRelAll && a.start_row == a.end_row && a.start_col == a.end_col;
    }
    // Takes offsets, most read first, as long as they fit the rows of
    // offsets; fills implicit_ and offset_rows_.
    void choose_offsets(std::vector<std::pair<std::uint64_t, Offset>>& candidates);
    // Chooses the offsets read without pairs and makes the pairs of the rest.
    void lay_down_reads();
    // Calls fn(i) for every live formula of the arrays on `sheet` in rows
    // first_row to last_row.
    template <class F>
    void for_each_base_in_rows(std::uint64_t sheet, std::uint64_t first_row, std::uint64_t last_row,
                               F&& fn) const;
    // The live formulas of the arrays reading `cell` at one of the offsets.
    template <class F>
    void for_each_offset_reader(const CellKey& cell, F&& fn) const;
    // The same, calling fn(position, formula cell), the search starting
    // near position `near` (npos: anywhere).
    template <class F>
    void for_each_offset_reader_at(const CellKey& cell, std::size_t near, F&& fn) const;
    std::size_t base_lower_bound(std::uint64_t key, std::size_t near) const noexcept;
    // The readers of a cell not found at offsets; those of runs that
    // `passed` holds already are left out (and the rest added to it).
    template <class F>
    void for_each_other_reader(const CellKey& cell, F&& fn, RunsPassed* passed = nullptr) const;
    // The last shape laid down in each column (by column modulo the size),
    // and the formula cell that used it, to learn which coordinates stay.
    struct ShapeHint {
        std::uint32_t shape = ~0u;
        CellKey cell;
    };
    static constexpr std::size_t kShapeHints = 64;
    std::vector<ShapeHint> shape_hints_;
    // While laying down, each shape area as a test of a formula's area: the
    // coordinates in the order of Area (start row, start column, end row,
    // end column) are base + (the formula's row or column where moves is
    // all ones), and the sheet likewise; so a shape is matched a whole area
    // at a time.
    using Coords = std::uint32_t __attribute__((vector_size(16)));
    struct AreaTest {
        Coords base;
        Coords moves;
        std::uint64_t sheet;
        std::uint64_t sheet_moves;
    };
    std::vector<AreaTest> area_tests_;  // beside shape_areas_
    static Area apply(const ShapeArea& s, const CellKey& cell) noexcept;
    bool shape_matches(std::uint32_t shape, const CellKey& cell, std::span<const Area> areas,
                       bool is_volatile) const noexcept;
    std::uint32_t shape_for(const CellKey& cell, std::span<const Area> areas, bool is_volatile);
    // The areas of the formula at position i of the arrays.
    std::span<const Area> base_areas(std::size_t i, std::vector<Area>& buf) const;

    // While laying down, the (read cell, reader) pairs in reader order, each
    // formula's read cells once.
    std::vector<std::uint64_t> edge_cells_;
    std::vector<std::uint32_t> edge_readers_;

    // The ranges of the arrays' formulas, filed by runs: formulas of one
    // shape with ranges on consecutive rows of one column. While laying
    // down, the run still growing in each column (by the formulas' column:
    // sheet, shape, first row and number of formulas, none when 0), and the
    // runs closed, each under every column of its narrow ranges and under
    // the sheet of its wide ones.
    struct OpenRun {
        std::uint32_t sheet = 0;
        std::uint32_t shape = 0;
        std::uint32_t first_row = 0;
        std::uint32_t count = 0;
    };
    std::vector<OpenRun> open_runs_;
    std::vector<std::pair<ColumnKey, ColumnRun>> base_column_runs_;
    std::vector<std::pair<std::uint64_t, WideRun>> base_wide_runs_;
    // The runs of the parts append_bases took, each part's after the one
    // before: read after base_column_runs_ and base_wide_runs_ as if they
    // followed them in one array.
    std::vector<std::vector<std::pair<ColumnKey, ColumnRun>>> part_column_runs_;
    std::vector<std::vector<std::pair<std::uint64_t, WideRun>>> part_wide_runs_;
    // The runs laid down, by the column or sheet they read.
    std::map<ColumnKey, RunIndex<ColumnRun>> column_runs_;
    std::map<std::uint64_t, RunIndex<WideRun>> wide_runs_;
    // Adds a formula of the arrays whose shape holds ranges to the run of
    // its column, or starts a run with it.
    void file_in_run(const CellKey& cell, std::uint32_t shape, std::span<const Area> areas);
    // Files the open run of formula column `col` (if any) under what its
    // ranges read; then of every column.
    void close_run(std::uint32_t col);
    void close_runs();
    // Calls fn(formula cell) for every live formula of the run whose rows
    // reach rows a to b (those `passed` holds left out, when given).
    template <class F>
    void for_each_run_reader(const ColumnRun& run, std::uint32_t a, std::uint32_t b, F&& fn,
                             RunsPassed* passed = nullptr) const;
    // The same for formulas `from` to `to` of the run.
    template <class F>
    void for_each_run_formula(const ColumnRun& run, std::int64_t from, std::int64_t to,
                              F&& fn) const;

    // Formulas filed one by one.
    CellTable<FormulaRecord> formulas_;
    std::vector<PackedArea> area_pool_;
    std::vector<Area> odd_pool_;
    std::size_t pool_garbage_ = 0;
    CellTable<Readers> cell_dependents_;
    std::vector<std::vector<CellKey>> reader_lists_;  // each sorted
    std::vector<std::uint32_t> free_lists_;
    std::map<ColumnKey, IntervalIndex> column_intervals_;
    std::map<std::uint64_t, IntervalIndex> wide_intervals_;
    CellSet volatile_;
    std::vector<ColumnKey> dirty_columns_;
    std::vector<std::uint64_t> dirty_sheets_;
};

// Rebuilds `index` from every formula of the workbook (sheet by sheet, row by
// row) and recomputes the list of circular references from the cells that
// show #CIRC!: one cell per cycle; a cell listed before keeps its place, a
// new cycle is listed by its first cell. With iterative calculation on the
// list is emptied. A formula whose text does not parse is not filed.
//
// With `parts` above 1 the formulas are filed in that many runs of cells, on
// as many threads, and the runs joined in order: the index answers exactly
// as one filed on one thread.
void rebuild_dependencies(DependencyIndex& index, std::vector<CellKey>& circular,
                          const model::Workbook& workbook, unsigned parts = 1);

// The same, filing the formula cells of `walk` (the workbook's walk as
// cut_walk cut it, calc/base/store_walk.h) one stretch after the other on
// this thread: a caller that walks the formula cells itself as well cuts the
// walk once for both.
void rebuild_dependencies(DependencyIndex& index, std::vector<CellKey>& circular,
                          const model::Workbook& workbook, std::span<const WalkStretch> walk);

}  // namespace calvix::calc
