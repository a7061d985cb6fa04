// functions/conditional/selector.cpp — apply_selector.
#include "functions/conditional/selector.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace calvix::functions {

namespace {

bool takes_array_path(std::span<const FunctionArg> args, LiftRule lift) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Both tests matter: an array at a position the rule does not name leaves the call on the
        // scalar path. Without arguments the loop finds nothing and the selector gets an empty
        // list.
        if (lift(i) && args[i].value.is_array()) return true;
    }
    return false;
}

FnResult scalar_path(std::span<const FunctionArg> args, Selector select) {
    std::vector<Value> values;
    values.reserve(args.size());
    for (const FunctionArg& a : args) values.push_back(a.value);
    FnResult result = select(values);
    // A chosen blank reads as the cell would show it.
    if (result.value().is_empty()) return 0.0;
    return result;
}

// The element of array `a` at cell (r, c) of the broadcast shape.
const Value& element_at(const Array& a, std::size_t r, std::size_t c, const Value& outside) {
    // A one-row array answers every r from its row 0, and likewise for columns, so a 1x3 array
    // fills both rows of a 2x3 shape. A 2x3 array in a 3x3 shape has no row 2 and gives `outside`
    // there.
    const std::size_t i = a.rows == 1 ? 0 : r;
    const std::size_t j = a.cols == 1 ? 0 : c;
    if (i >= a.rows || j >= a.cols) return outside;
    return a.at(i, j);
}

FnResult array_path(std::span<const FunctionArg> args, Selector select) {
    std::size_t rows = 1;
    std::size_t cols = 1;
    for (const FunctionArg& a : args) {
        if (!a.value.is_array()) continue;
        // The shape grows with every array, not just the deciding ones: a 2x1 condition with a 1x3
        // value gives 2x3 cells.
        rows = std::max(rows, a.value.as_array().rows);
        cols = std::max(cols, a.value.as_array().cols);
    }
    // Checked before anything is reserved, so a shape over the limit costs no memory and no
    // selector calls.
    const std::optional<std::size_t> cells = result_cells(rows, cols);
    if (!cells) return ErrorKind::Num;

    const Value outside = Value::error(ErrorKind::NA);
    std::vector<Value> out;
    out.reserve(*cells);
    // One buffer serves all cells. The inner loop overwrites every slot before each call, so
    // nothing carries over from the previous cell.
    std::vector<Value> element(args.size());
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            for (std::size_t k = 0; k < args.size(); ++k) {
                const Value& v = args[k].value;
                element[k] = v.is_array() ? element_at(v.as_array(), r, c, outside) : v;
            }
            Value cell = std::move(select(element)).value();
            out.push_back(cell.is_array() ? cell.to_scalar() : std::move(cell));
        }
    }
    // The loops push exactly one value per cell, row by row, so the list has the rows x cols
    // values that from_vec needs for the dereference to hold.
    return Value::from_array(*Array::from_vec(rows, cols, std::move(out)));
}

}  // namespace

bool lift_first(std::size_t position) noexcept {
    return position == 0;
}

bool lift_even(std::size_t position) noexcept {
    return position % 2 == 0;
}

FnResult apply_selector(std::span<const FunctionArg> args, LiftRule lift, Selector select) {
    if (takes_array_path(args, lift)) return array_path(args, select);
    return scalar_path(args, select);
}

}  // namespace calvix::functions
