// functions/lookup/table_slices.cpp — array_column_values, array_row_values,
// whole_row_values, whole_column_values, ArrayElements.
#include "functions/lookup/table_slices.h"

namespace calvix::functions {

// Copies single rows and columns out of an array, and gives ArrayElements its flat view of all of
// them. The array_ functions read a half-open span of positions through at; the whole_ functions
// count from 0 and can run on into the array's rest.
std::vector<Value> array_column_values(const Array& array, std::size_t column, std::size_t start,
                                       std::size_t end) {
    std::vector<Value> out;
    // The sizes are unsigned, so end - start would wrap to a huge reserve if end were below start;
    // such a span gives an empty vector.
    if (end > start) out.reserve(end - start);
    for (std::size_t r = start; r < end; ++r) out.push_back(array.at(r, column));
    return out;
}

std::vector<Value> array_row_values(const Array& array, std::size_t row, std::size_t start,
                                    std::size_t end) {
    std::vector<Value> out;
    if (end > start) out.reserve(end - start);
    for (std::size_t c = start; c < end; ++c) out.push_back(array.at(row, c));
    return out;
}

namespace {

// Only element knows the rest, so an array that stands for a larger one has to be read through it.
const Value& whole_element(const Array& array, std::size_t r, std::size_t c) noexcept {
    return array.has_rest() ? array.element(r, c) : array.at(r, c);
}

}  // namespace

std::vector<Value> whole_row_values(const Array& array, std::size_t row, std::size_t count) {
    std::vector<Value> out;
    out.reserve(count);
    for (std::size_t c = 0; c < count; ++c) out.push_back(whole_element(array, row, c));
    return out;
}

std::vector<Value> whole_column_values(const Array& array, std::size_t column, std::size_t count) {
    std::vector<Value> out;
    out.reserve(count);
    for (std::size_t r = 0; r < count; ++r) out.push_back(whole_element(array, r, column));
    return out;
}

ArrayElements::ArrayElements(const Array& array) {
    const std::size_t n = array.rows * array.cols;
    if (array.data.size() == n) {
        view_ = std::span<const Value>(array.data);
        return;
    }
    padded_.reserve(n);
    for (std::size_t r = 0; r < array.rows; ++r)
        for (std::size_t c = 0; c < array.cols; ++c) padded_.push_back(array.at(r, c));
    // The view is taken only after the last push_back, so it covers every padded element and no
    // later growth can move them.
    view_ = std::span<const Value>(padded_);
}

}  // namespace calvix::functions
