// core/stepped_rest.cpp — the plain evaluation's walk over the elements of a
// whole past its stored block (stepped_rest.h).
#include "core/stepped_rest.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace calvix {

Value with_stepped_rest(Value block, const WholeShape& shape, RestForm form, SteppedElement at,
                        SteppedElement again) {
    const std::size_t rows = shape.rows;
    const std::size_t full_rows = shape.full_rows;
    const std::size_t full_cols = shape.full_cols;
    if (form == RestForm::ByColumn) {
        if (shape.cols != full_cols || rows >= full_rows) return Value();
        std::vector<Value> rests;
        rests.reserve(full_cols);
        for (std::size_t c = 0; c < full_cols; ++c) rests.push_back(at(rows, c));
        for (std::size_t r = rows + 1; r < full_rows; ++r)
            for (std::size_t c = 0; c < full_cols; ++c)
                if (!same_bits(again(r, c), rests[c])) return Value();
        return with_column_rests(std::move(block), full_rows - rows, std::move(rests));
    }
    const std::size_t cols = shape.cols;
    if (!shape.keeps_rest()) return Value();
    Value rest;
    bool first = true;
    // Row by row over the whole, the block's rows right of it first. One
    // loop body, with no call of its own for each element: under
    // AddressSanitizer every call of a function that keeps a value on its
    // stack takes a frame from the sanitizer's own stack, and these walks
    // step millions of elements.
    for (std::size_t r = 0; r < full_rows; ++r)
        for (std::size_t c = r < rows ? cols : 0; c < full_cols; ++c) {
            if (first) {
                rest = at(r, c);
                first = false;
            } else if (!same_bits(again(r, c), rest)) {
                return Value();
            }
        }
    return with_rest(std::move(block), full_rows - rows, full_cols - cols, std::move(rest));
}

}  // namespace calvix
