// calc/base/formula_map.cpp — building a FormulaMap: ordering the cells, the
// entries of formula records, and the runs of each column.
#include "calc/base/formula_map.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <numeric>

#include "core/small_vector.h"
#include "model/cells/formula.h"

namespace calvix::calc {

std::optional<FormulaEntry> FormulaMap::entry_of(const model::Formula& formula, OwnedTrees& owned) {
    FormulaEntry entry;
    entry.array = formula.array();
    if (const formula::Expr* kept = formula.parsed_tree()) {
        entry.tree = kept;
        entry.record = &formula;
    } else if (std::optional<formula::Expr> tree = formula.tree()) {
        owned.trees.push_back(std::make_unique<formula::Expr>(std::move(*tree)));
        entry.tree = owned.trees.back().get();
    } else {
        return std::nullopt;
    }
    return entry;
}

FormulaMap::EntryWord FormulaMap::word_of(const FormulaEntry& entry, OwnedTrees& owned) {
    if (entry.record != nullptr) {
        const model::Formula& f = *entry.record;
        const bool is_record =
            f.parsed_tree() != nullptr && entry.tree == f.parsed_tree() && entry.array == f.array();
        if (is_record) return reinterpret_cast<EntryWord>(entry.record);
    }
    if (entry.tree == nullptr && entry.array == nullptr) return 0;
    owned.entries.push_back(
        std::make_unique<const FormulaEntry>(FormulaEntry{entry.tree, entry.array, nullptr}));
    return reinterpret_cast<EntryWord>(owned.entries.back().get()) | kWholeEntry;
}

void FormulaMap::OwnedTrees::take(OwnedTrees&& other) {
    trees.insert(trees.end(), std::make_move_iterator(other.trees.begin()),
                 std::make_move_iterator(other.trees.end()));
    entries.insert(entries.end(), std::make_move_iterator(other.entries.begin()),
                   std::make_move_iterator(other.entries.end()));
    other = OwnedTrees();
}

std::vector<FormulaMap::Builder::Part> FormulaMap::Builder::split(
    std::span<const std::size_t> rooms) {
    std::size_t at = cells_.size();
    std::size_t total = at;
    for (const std::size_t room : rooms) total += room;
    // Left unwritten: each part's thread touches its own share first.
    cells_.resize(total);
    entries_.resize(total);
    std::vector<Part> parts(rooms.size());
    for (std::size_t k = 0; k < rooms.size(); ++k) {
        parts[k].cells_ = cells_.data() + at;
        parts[k].entries_ = entries_.data() + at;
        parts[k].room_ = rooms[k];
        at += rooms[k];
    }
    return parts;
}

void FormulaMap::Builder::join(std::vector<Part>&& parts) {
    // The parts lie in order with room to spare after each: their cells
    // move down to close the gaps.
    std::size_t end = parts.empty()
                          ? cells_.size()
                          : static_cast<std::size_t>(parts.front().cells_ - cells_.data());
    for (Part& part : parts) {
        if (part.count_ > 0) {
            if (end > 0 && !(last_ < part.first_)) sorted_ = false;
            if (part.cells_ != cells_.data() + end) {
                std::memmove(cells_.data() + end, part.cells_, part.count_ * sizeof(RowCol));
                std::memmove(entries_.data() + end, part.entries_, part.count_ * sizeof(EntryWord));
            }
            for (const SheetStart& start : part.starts_) {
                if (starts_.empty() || starts_.back().sheet != start.sheet)
                    starts_.push_back(SheetStart{end + start.first, start.sheet});
            }
            last_ = part.last_;
        }
        sorted_ = sorted_ && part.sorted_;
        end += part.count_;
        owned_.take(std::move(part.owned_));
    }
    cells_.resize(end);
    entries_.resize(end);
    parts.clear();
}

FormulaMap FormulaMap::Builder::build() && {
    FormulaMap map;
    if (!sorted_) {
        const std::vector<CellKey> keys = [&] {
            const CellKeys added(cells_, starts_);
            return std::vector<CellKey>(added.begin(), added.end());
        }();
        // Stable, so that of a cell added twice the first entry comes first.
        std::vector<std::size_t> order(keys.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        const CellKey* last = nullptr;
        for (std::size_t i : order) {
            const CellKey& key = keys[i];
            if (last != nullptr && *last == key) continue;
            if (last == nullptr || last->sheet != key.sheet)
                map.starts_.push_back(SheetStart{map.cells_.size(), key.sheet});
            map.cells_.push_back(RowCol{key.row, key.col});
            map.entries_.push_back(entries_[i]);
            last = &key;
        }
    } else {
        map.cells_ = std::move(cells_);
        map.starts_ = std::move(starts_);
        map.entries_ = std::move(entries_);
    }
    map.owned_ = std::move(owned_);
    map.index_runs();
    return map;
}

namespace {

// Extends the run by the cell at `row` (below the run's last row) and `slot`
// when the cell continues it: the next row at the run's step, at the run's
// stride (a run of one row takes the step and the stride the cell gives it).
template <class Run>
bool extends(Run& run, std::uint32_t row, std::size_t slot) noexcept {
    if (row <= run.last_row) return false;
    if (run.first_row == run.last_row) {
        const std::size_t stride = slot - run.first_slot;
        if (stride > std::numeric_limits<std::uint32_t>::max()) return false;
        run.stride = static_cast<std::uint32_t>(stride);
        run.row_step = row - run.last_row;
    } else if (row - run.last_row != run.row_step ||
               slot != run.first_slot +
                           std::size_t{(row - run.first_row) / run.row_step} * run.stride) {
        return false;
    }
    run.last_row = row;
    return true;
}

}  // namespace

void FormulaMap::index_runs() {
    struct ColumnRun {
        std::uint32_t col;
        Run run;
    };
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    // Inline for the few columns and runs of a small pass (a one-cell edit's).
    SmallVector<ColumnRun, 8> found;
    SmallVector<std::uint32_t, 16> open;  // per column: its last run in `found`
    for (std::size_t k = 0; k < starts_.size(); ++k) {
        const std::uint64_t sheet = starts_[k].sheet;
        const std::size_t begin = starts_[k].first;
        const std::size_t end = k + 1 < starts_.size() ? starts_[k + 1].first : cells_.size();
        std::uint32_t last_col = 0;
        for (std::size_t i = begin; i < end; ++i) last_col = std::max(last_col, cells_[i].col);

        found.clear();
        open.resize(std::size_t{last_col} + 1);
        std::fill(open.begin(), open.end(), kNone);
        for (std::size_t slot = begin; slot < end; ++slot) {
            const RowCol& key = cells_[slot];
            std::uint32_t& last = open[key.col];
            if (!(last != kNone && extends(found[last].run, key.row, slot))) {
                last = static_cast<std::uint32_t>(found.size());
                found.push_back(ColumnRun{key.col, Run{key.row, key.row, 1, 1, slot}});
            }
            // A column of formulas, one a row (or one every few rows): the
            // next cells continue the run a slot apart, with no other column
            // between them.
            Run& run = found[last].run;
            if (run.stride != 1) continue;
            while (slot + 1 < end && cells_[slot + 1].col == key.col &&
                   cells_[slot + 1].row == run.last_row + run.row_step) {
                ++slot;
                run.last_row += run.row_step;
            }
        }
        // Each column's runs come in row order; gather them column by column.
        std::stable_sort(found.begin(), found.end(),
                         [](const ColumnRun& a, const ColumnRun& b) { return a.col < b.col; });
        if (sheets_.size() <= sheet) sheets_.resize(sheet + 1);
        std::vector<Column>& columns = sheets_[sheet];
        columns.assign(std::size_t{last_col} + 1, Column{});
        for (const ColumnRun& r : found) {
            Column& c = columns[r.col];
            if (c.run_count == 0) c.first_run = static_cast<std::uint32_t>(runs_.size());
            ++c.run_count;
            runs_.push_back(r.run);
        }
    }
}

const FormulaMap::Run* FormulaMap::run_for(const Run* runs, std::uint32_t count,
                                           std::uint32_t row) noexcept {
    const Run* after = std::upper_bound(
        runs, runs + count, row, [](std::uint32_t r, const Run& run) { return r < run.first_row; });
    return after == runs ? runs : after - 1;
}

bool FormulaMap::any_in(std::uint64_t sheet, const RangeRef& range) const noexcept {
    if (sheet >= sheets_.size()) return false;
    const std::vector<Column>& columns = sheets_[sheet];
    for (std::uint64_t c = range.start.col; c <= range.end.col && c < columns.size(); ++c) {
        const Column column = columns[c];
        if (column.run_count == 0) continue;
        // Runs lie apart in row order: only the last one starting at or
        // above the rectangle's last row can reach into it.
        // (A run starting inside the rectangle reaches into it with its
        // first row; one starting above it with its first row on its step
        // at or below the rectangle's first row.)
        const Run* run = run_for(&runs_[column.first_run], column.run_count, range.end.row);
        if (run->first_row > range.end.row || run->last_row < range.start.row) continue;
        if (run->first_row >= range.start.row) return true;
        const std::uint32_t past = range.start.row - run->first_row;
        const std::uint64_t first_in = run->first_row + (std::uint64_t{past} + run->row_step - 1) /
                                                            run->row_step * run->row_step;
        if (first_in <= std::min(range.end.row, run->last_row)) return true;
    }
    return false;
}

std::size_t FormulaMap::bytes() const noexcept {
    std::size_t n = cells_.capacity() * sizeof(RowCol) + starts_.capacity() * sizeof(SheetStart) +
                    entries_.capacity() * sizeof(EntryWord) + runs_.capacity() * sizeof(Run) +
                    sheets_.capacity() * sizeof(std::vector<Column>);
    for (const std::vector<Column>& columns : sheets_) n += columns.capacity() * sizeof(Column);
    return n;
}

}  // namespace calvix::calc
