// functions/lookup/table_slices.cpp — array_column_values, array_row_values.
#include "functions/lookup/table_slices.h"

namespace calvix::functions {

std::vector<Value> array_column_values(const Array& array, std::size_t column, std::size_t start,
                                       std::size_t end) {
    std::vector<Value> out;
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

std::vector<Value> array_elements(const Array& array) {
    std::vector<Value> out;
    out.reserve(array.data.size());
    for (std::size_t r = 0; r < array.rows; ++r)
        for (std::size_t c = 0; c < array.cols; ++c) out.push_back(array.at(r, c));
    return out;
}

}  // namespace calvix::functions
