// functions/number_walk.cpp — the runs of an array whose rest does not read
// in line (see the header).
#include "functions/number_walk.h"

#include <algorithm>
#include <vector>

namespace calvix::functions {

RunsInOrder::RunsInOrder(const Array& a, ColumnRests columns, FunctionRef<bool(const Value&)> reads,
                         bool after_stored, bool past_block)
    : a_(a), columns_(columns), rest_only_(after_stored) {
    if (a.is_stack() || (after_stored && !a.has_rest())) {
        done_ = true;
        return;
    }
    // Starting at the end of the stored block makes next() go straight to the column rests. A
    // uniform rest ignores past_block, because its runs alternate with the stored rows.
    if (past_block && !after_stored && !a.uniform_rest()) col_ = a.data.size();
    if (after_stored || a.uniform_rest() || columns != ColumnRests::InTurn) return;
    // Counts the column rests the caller reads. When exactly one is read, next() can give it as a
    // single run of more_rows without changing the order of what is read. only_ points into the
    // array, which must therefore outlive the walk.
    std::size_t read = 0;
    for (const Value& rest : a.column_rests()) {
        if (reads(rest)) {
            ++read;
            only_ = &rest;
        }
    }
    none_read_ = read == 0;
    if (read > 1) only_ = nullptr;
}

bool RunsInOrder::next(const Value*& e, std::uint64_t& n) {
    if (done_) return false;
    if (rest_only_) {
        done_ = true;
        e = &a_.rest();
        n = a_.rest_cells();
        return true;
    }
    const std::vector<Value>& data = a_.data;
    if (a_.uniform_rest()) {
        // Each stored row, the rest right of it; then every row below.
        const Value& rest = a_.rest();
        while (row_ < a_.rows) {
            const std::size_t from = row_ * a_.cols;
            // The comparison comes first because data.size() - from would wrap around for a row
            // starting past the stored cells.
            const std::size_t length =
                from < data.size() ? std::min(a_.cols, data.size() - from) : 0;
            if (col_ < length) {
                e = &data[from + col_++];
                n = 1;
                return true;
            }
            const bool right = col_ == length && a_.more_cols != 0;
            // The row moves on before its right-hand run is returned, so the following call starts
            // at the next row.
            ++row_;
            col_ = 0;
            if (right) {
                e = &rest;
                n = a_.more_cols;
                return true;
            }
        }
        if (a_.more_rows == 0) return end();
        done_ = true;
        e = &rest;
        // With 2 stored rows of 3 cells, more_cols 2 and more_rows 4, each stored row ends in a
        // run of 2 and this last run counts 4 * 5 = 20.
        n = std::uint64_t{a_.more_rows} * (std::uint64_t{a_.cols} + a_.more_cols);
        return true;
    }
    // Rests by column: the stored block, then the rows below it.
    if (col_ < data.size()) {
        e = &data[col_++];
        n = 1;
        return true;
    }
    const std::vector<Value>& rests = a_.column_rests();
    if (columns_ == ColumnRests::Whole) {
        if (below_ >= rests.size()) return end();
        e = &rests[below_++];
        n = a_.more_rows;
        return true;
    }
    if (none_read_ || rests.empty()) return end();
    if (only_ != nullptr) {
        done_ = true;
        e = only_;
        n = a_.more_rows;
        return true;
    }
    // Several rests are read, so they go cell by cell in row order: 2 rests over 3 rows give 6
    // runs of one, the remainder picking columns 0, 1, 0, 1, 0, 1.
    if (below_ >= std::uint64_t{a_.more_rows} * rests.size()) return end();
    e = &rests[below_++ % rests.size()];
    n = 1;
    return true;
}

}  // namespace calvix::functions
