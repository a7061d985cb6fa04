// calc/base/formula_map.h — FormulaMap: the formula cells one pass evaluates, in
// CellKey order, each with its tree and array block, and the lookup from a
// cell to its slot.
//
// Slots are positions in CellKey order, so the state kept beside them (the
// memo's values, the flag byte) is dense and lies in the order formulas are
// usually evaluated: a formula reading the cell above or beside it finds that
// cell's state a few slots away, not at a hashed place. A cell is found
// through the runs of its column: a run is a stretch of consecutive rows
// whose slots step by a fixed stride (1 for a column of formulas, the number
// of formula columns for a block filled row by row), or rows a fixed step
// apart (every other row, every third …) whose slots do the same, so a lookup
// is an index into the sheet's columns and, for most columns, one run.
//
// The map borrows the trees and array blocks of the workbook's formula
// records: the workbook must outlive it and keep its formulas while it lives.
// A tree parsed anew (a record kept without one) is owned by the map.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "calc/base/cell_key.h"
#include "calc/base/cell_keys.h"
#include "core/cell_ref.h"
#include "formula/expr.h"
#include "model/cells/formula.h"

namespace calvix::model {
class Formula;
}

namespace calvix::calc {

// One formula cell a pass must evaluate: its parsed tree (null when the text
// did not parse: the cell evaluates to #NAME?) and, for a legacy array
// formula, the fixed block its result is fitted to.
struct FormulaEntry {
    const formula::Expr* tree = nullptr;
    const RangeRef* array = nullptr;
    // The formula record both come from, when they are its kept tree and
    // block: the map then keeps the record alone (entry_of sets it).
    const model::Formula* record = nullptr;
};

class FormulaMap {
  public:
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

    // Storage for the map's cells that a resize leaves unwritten: a walk
    // cut into stretches writes each stretch's cells into its own share of
    // it at once, so the memory is first touched by the thread that fills it.
    template <class T>
    struct UnsetAllocator : std::allocator<T> {
        using std::allocator<T>::allocator;
        template <class U>
        struct rebind {
            using other = UnsetAllocator<U>;
        };
        template <class U>
        void construct(U*) noexcept {}
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    template <class T>
    using Cells = std::vector<T, UnsetAllocator<T>>;

    // What the map keeps of an entry, 8 bytes a cell: the formula record
    // whose kept tree and block the entry is (most cells), or, tagged by the
    // low bit, an entry of its own kept with the map's owned things (a tree
    // parsed anew, an entry without a tree); 0 for the empty entry.
    using EntryWord = std::uintptr_t;
    static_assert(std::is_trivially_copyable_v<RowCol>);

    // Trees parsed anew and the entries kept whole, which the map owns.
    struct OwnedTrees {
        std::vector<std::unique_ptr<formula::Expr>> trees;
        std::vector<std::unique_ptr<const FormulaEntry>> entries;
        void take(OwnedTrees&& other);
    };

    // The entry of a formula record: its kept tree, else its text parsed
    // anew (kept in `owned`); none when the text does not parse.
    static std::optional<FormulaEntry> entry_of(const model::Formula& formula, OwnedTrees& owned);
    // The word kept for `entry`; an entry kept whole goes into `owned`.
    static EntryWord word_of(const FormulaEntry& entry, OwnedTrees& owned);
    static FormulaEntry entry_of_word(EntryWord word) noexcept {
        if (word & kWholeEntry) return *reinterpret_cast<const FormulaEntry*>(word & ~kWholeEntry);
        const auto* record = reinterpret_cast<const model::Formula*>(word);
        if (record == nullptr) return {};
        return {record->parsed_tree(), record->array(), record};
    }
    static const formula::Expr* tree_of_word(EntryWord word) noexcept {
        if (word & kWholeEntry)
            return reinterpret_cast<const FormulaEntry*>(word & ~kWholeEntry)->tree;
        const auto* record = reinterpret_cast<const model::Formula*>(word);
        return record == nullptr ? nullptr : record->parsed_tree();
    }
    static constexpr EntryWord kWholeEntry = 1;
    static_assert(alignof(model::Formula) > 1 && alignof(FormulaEntry) > 1);

    // Collects the cells of a map in any order; a cell added twice keeps its
    // first entry.
    class Builder {
      public:
        Builder() = default;
        explicit Builder(std::size_t expected) {
            cells_.reserve(expected);
            entries_.reserve(expected);
        }
        void add(const CellKey& key, const FormulaEntry& entry = {}) {
            if (!cells_.empty() && !(last_ < key)) sorted_ = false;
            if (starts_.empty() || starts_.back().sheet != key.sheet)
                starts_.push_back(SheetStart{cells_.size(), key.sheet});
            cells_.push_back(RowCol{key.row, key.col});
            entries_.push_back(word_of(entry, owned_));
            last_ = key;
        }
        std::optional<FormulaEntry> entry_of(const model::Formula& formula) {
            return FormulaMap::entry_of(formula, owned_);
        }

        // A share of the builder's room, filled by one stretch of a walk
        // (on a thread of its own) with at most `room` cells.
        class Part {
          public:
            void add(const CellKey& key, const FormulaEntry& entry) {
                if (count_ == room_)
                    throw std::logic_error("a stretch of the walk met more cells than it holds");
                if (count_ == 0) {
                    first_ = key;
                } else if (!(last_ < key)) {
                    sorted_ = false;
                }
                if (starts_.empty() || starts_.back().sheet != key.sheet)
                    starts_.push_back(SheetStart{count_, key.sheet});
                cells_[count_] = RowCol{key.row, key.col};
                entries_[count_] = word_of(entry, owned_);
                last_ = key;
                ++count_;
            }
            std::optional<FormulaEntry> entry_of(const model::Formula& formula) {
                return FormulaMap::entry_of(formula, owned_);
            }

          private:
            friend class Builder;
            RowCol* cells_ = nullptr;
            EntryWord* entries_ = nullptr;
            std::size_t room_ = 0;
            std::size_t count_ = 0;
            // Where the part's sheets start, counted from its first cell.
            std::vector<SheetStart> starts_;
            CellKey first_, last_;
            bool sorted_ = true;
            OwnedTrees owned_;
        };
        // Parts with the given rooms, after the cells added so far; their
        // cells follow in the parts' order once join() takes them back.
        std::vector<Part> split(std::span<const std::size_t> rooms);
        void join(std::vector<Part>&& parts);

        // The slot the next added cell takes, while cells come in order.
        std::size_t size() const noexcept { return cells_.size(); }
        FormulaMap build() &&;

      private:
        // The cells by row and column, with the slots where each sheet's
        // cells start (a sheet met again after another starts again).
        Cells<RowCol> cells_;
        Cells<EntryWord> entries_;
        std::vector<SheetStart> starts_;
        CellKey last_;
        OwnedTrees owned_;
        bool sorted_ = true;
    };

    FormulaMap() = default;
    // The map borrows trees some of which it owns: it moves, never copies.
    FormulaMap(FormulaMap&&) noexcept = default;
    FormulaMap& operator=(FormulaMap&&) noexcept = default;
    FormulaMap(const FormulaMap&) = delete;
    FormulaMap& operator=(const FormulaMap&) = delete;

    std::size_t size() const noexcept { return cells_.size(); }
    bool empty() const noexcept { return cells_.empty(); }
    // Every slot below the capacity holds a cell.
    std::size_t capacity() const noexcept { return cells_.size(); }

    // The slot of a cell (below `capacity`), or npos.
    std::size_t slot_of(const CellKey& key) const noexcept {
        const Run* run = run_of(key);
        return run == nullptr ? npos : slot_in(*run, key.row);
    }

    // What one reader of the map found last in a few columns (by column
    // number modulo their count): formulas along a row read the same cells
    // again and again, and a column whose formula cells lie irregularly is
    // cut into many runs, each lookup a search among them. A reader keeps
    // its own; the map itself never changes.
    class SlotHints {
        friend class FormulaMap;
        struct Hint {
            std::uint64_t sheet = 0;
            std::uint32_t col = 0;
            const void* run = nullptr;
        };
        static constexpr std::size_t kColumns = 16;
        std::array<Hint, kColumns> hints_{};
    };
    // slot_of, answered from the run the hints keep for the cell's column
    // when the cell lies in it.
    std::size_t slot_of(const CellKey& key, SlotHints& hints) const noexcept {
        SlotHints::Hint& hint = hints.hints_[key.col % SlotHints::kColumns];
        if (hint.run != nullptr && hint.sheet == key.sheet && hint.col == key.col) {
            const Run& run = *static_cast<const Run*>(hint.run);
            if (key.row >= run.first_row && key.row <= run.last_row) return slot_in(run, key.row);
        }
        const Run* run = run_of(key);
        if (run == nullptr) return npos;
        hint = SlotHints::Hint{key.sheet, key.col, run};
        return slot_in(*run, key.row);
    }
    // Whether a cell of the map lies inside the rectangle on `sheet`.
    bool any_in(std::uint64_t sheet, const RangeRef& range) const noexcept;
    CellKey key_at(std::size_t slot) const noexcept { return keys()[slot]; }
    FormulaEntry value_at(std::size_t slot) const noexcept { return entry_of_word(entries_[slot]); }
    // The tree alone, without reading the formula record's other parts.
    const formula::Expr* tree_at(std::size_t slot) const noexcept {
        return tree_of_word(entries_[slot]);
    }
    // Where the entry of a slot is read from, for a prefetch.
    const void* entry_address(std::size_t slot) const noexcept {
        return reinterpret_cast<const void*>(entries_[slot] & ~kWholeEntry);
    }

    std::optional<FormulaEntry> find(const CellKey& key) const noexcept {
        const std::size_t s = slot_of(key);
        if (s == npos) return std::nullopt;
        return value_at(s);
    }
    bool contains(const CellKey& key) const noexcept { return slot_of(key) != npos; }

    // The cells in CellKey order (their slots' order).
    CellKeys keys() const noexcept { return CellKeys(cells_, starts_); }
    std::vector<CellKey> sorted_keys() const {
        const CellKeys all = keys();
        return {all.begin(), all.end()};
    }

    // Bytes of the map's own tables (not the borrowed trees).
    std::size_t bytes() const noexcept;

  private:
    // Rows first_row, first_row + row_step, … up to last_row of one column,
    // at slots first_slot, first_slot + stride, … No other cell of the
    // column lies between first_row and last_row.
    struct Run {
        std::uint32_t first_row;
        std::uint32_t last_row;
        std::uint32_t stride;
        std::uint32_t row_step;
        std::size_t first_slot;
    };
    struct Column {
        std::uint32_t first_run = 0;
        std::uint32_t run_count = 0;
    };

    // The run of the cell's column that may hold it (the last starting at or
    // above its row), or null when its column has none.
    const Run* run_of(const CellKey& key) const noexcept {
        if (key.sheet >= sheets_.size()) return nullptr;
        const std::vector<Column>& columns = sheets_[key.sheet];
        if (key.col >= columns.size()) return nullptr;
        const Column c = columns[key.col];
        if (c.run_count == 0) return nullptr;
        const Run* run = &runs_[c.first_run];
        return c.run_count > 1 ? run_for(run, c.run_count, key.row) : run;
    }
    static std::size_t slot_in(const Run& run, std::uint32_t row) noexcept {
        if (row < run.first_row || row > run.last_row) return npos;
        std::uint32_t steps = row - run.first_row;
        if (run.row_step != 1) {
            if (steps % run.row_step != 0) return npos;
            steps /= run.row_step;
        }
        return run.first_slot + std::size_t{steps} * run.stride;
    }
    // The last of `count` runs (ordered by row) starting at or above `row`,
    // or the first when none does.
    static const Run* run_for(const Run* runs, std::uint32_t count, std::uint32_t row) noexcept;
    void index_runs();

    // The cells by row and column; the sheets by the slots where their cells
    // start, once each, in order.
    Cells<RowCol> cells_;
    std::vector<SheetStart> starts_;
    Cells<EntryWord> entries_;
    std::vector<Run> runs_;
    std::vector<std::vector<Column>> sheets_;
    OwnedTrees owned_;
};

}  // namespace calvix::calc
