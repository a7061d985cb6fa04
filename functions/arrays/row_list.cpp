// functions/arrays/row_list.cpp — RowList and rows_to_value.
#include "functions/arrays/row_list.h"

#include <algorithm>
#include <utility>

namespace calvix::functions {

// Sets aside capacity only; the row count and width stay as they are.
void RowList::reserve(std::size_t rows, std::size_t values) {
    ends_.reserve(rows);
    values_.reserve(values);
}

void RowList::add_row(std::span<const Value> values) {
    values_.insert(values_.end(), values.begin(), values.end());
    // Rows of 2, 0 and 3 values leave ends_ as 2, 2, 5; an empty row repeats the previous end.
    ends_.push_back(values_.size());
    note_end();
}

void RowList::start_row() {
    ends_.push_back(values_.size());
}

// Needs a row begun by add_row or start_row, since it moves the last end along with the buffer.
void RowList::push(Value value) {
    values_.push_back(std::move(value));
    ++ends_.back();
    note_end();
}

// Only the last row can have grown, so comparing its length alone keeps width_ the maximum.
void RowList::note_end() {
    const std::size_t start = ends_.size() > 1 ? ends_[ends_.size() - 2] : 0;
    width_ = std::max(width_, ends_.back() - start);
}

// Takes the list by value so that its values can be moved into the result.
FnResult rows_to_value(RowList rows, const Value& pad) {
    const std::size_t height = rows.rows();
    const std::size_t width = rows.width();
    if (height == 0 || width == 0) return ErrorKind::Calc;
    const std::optional<std::size_t> cells = result_cells(height, width);
    if (!cells) return ErrorKind::Num;
    // Rows of equal length are already the row-major data.
    if (rows.values_.size() == *cells) return make_array(height, width, std::move(rows.values_));
    std::vector<Value> data;
    data.reserve(*cells);
    std::size_t start = 0;
    for (std::size_t end : rows.ends_) {
        for (std::size_t i = start; i < end; ++i) data.push_back(std::move(rows.values_[i]));
        // With width 3, a row of 2 values gets one pad and a full row none.
        data.insert(data.end(), width - (end - start), pad);
        start = end;
    }
    return make_array(height, width, std::move(data));
}

}  // namespace calvix::functions
