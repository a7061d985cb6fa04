// functions/arrays/choose_lines.cpp — CHOOSEROWS and CHOOSECOLS: rows (or
// columns) of an array picked by position, in the order given, repeats
// allowed, negative positions counting from the end.
#include <cstdint>
#include <vector>

#include "functions/arrays/int_list.h"
#include "functions/arrays/shape_functions.h"
#include "functions/arrays/whole_args.h"
#include "functions/limits.h"
#include "functions/lookup/lookup_args.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

enum class Pick { Rows, Columns };

// The shared worker. CHOOSECOLS picks the rows of the transposed array and
// transposes back, which is reading the columns in place: the result is
// built in its final orientation without a transposed copy.
// Over an array that stands for a larger one (a whole column), the
// positions are the whole's: a line past its stored block is read from its
// rest (columns picked keep it as their rest).
FnResult choose_rows_or_cols(Args given, Pick pick) {
    const std::vector<FunctionArg> args = stored_whole_args(given, 0);
    const calvix::Expected<ArrayView, ErrorKind> array = table_arg(args, 0);
    if (!array) return array.error();
    const Array& a = array->array();
    const bool rows = pick == Pick::Rows;
    const std::size_t lines = rows ? a.full_rows() : a.full_cols();
    const std::size_t width = rows ? a.full_cols() : a.full_rows();
    const auto length = static_cast<std::int64_t>(lines);
    std::vector<std::size_t> picked;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto numbers = arg_int_list(args[i].value);
        if (!numbers) return numbers.error();
        for (std::int64_t k : *numbers) {
            if (k >= 1 && k <= length) {
                picked.push_back(static_cast<std::size_t>(k - 1));
            } else if (k <= -1 && k >= -length) {
                picked.push_back(static_cast<std::size_t>(length + k));
            } else {
                return ErrorKind::Value;
            }
            if (!result_cells(picked.size(), width)) return ErrorKind::Num;
        }
    }
    if (picked.empty() || width == 0) return ErrorKind::Calc;
    // Columns of whole columns keep the rows below their stored ones as
    // each column's rest.
    const bool rests_below = !rows && a.more_rows != 0 && a.more_cols == 0;
    const std::size_t stored = rests_below ? a.rows : width;
    std::vector<Value> data;
    data.reserve(picked.size() * stored);
    if (rows) {
        for (std::size_t r : picked)
            for (std::size_t c = 0; c < width; ++c) data.push_back(a.element(r, c));
        return make_array(picked.size(), width, std::move(data));
    }
    for (std::size_t r = 0; r < stored; ++r)
        for (std::size_t c : picked) data.push_back(a.element(r, c));
    FnResult block = make_array(stored, picked.size(), std::move(data));
    if (!rests_below || !block.value().is_array()) return block;
    std::vector<Value> rests;
    rests.reserve(picked.size());
    for (std::size_t c : picked) rests.push_back(a.column_rest(c));
    return with_column_rests(std::move(block).value(), a.more_rows, std::move(rests));
}

}  // namespace

Value fn_chooserows(Args args, EvalContext&) {
    return finish_result(choose_rows_or_cols(args, Pick::Rows));
}

Value fn_choosecols(Args args, EvalContext&) {
    return finish_result(choose_rows_or_cols(args, Pick::Columns));
}

}  // namespace calvix::functions
