// functions/arrays/wrap.cpp — WRAPROWS and WRAPCOLS: a row or column cut
// into rows (or columns) of a given length, the last one padded.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "functions/arrays/row_list.h"
#include "functions/arrays/shape_args.h"
#include "functions/arrays/shape_functions.h"
#include "functions/arrays/whole_args.h"
#include "functions/lookup/lookup_args.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// The vector of a whole column or row wrapped: the rows its stored elements
// reach (the rest filling the last of them) stored, every later row the
// rest. None when the last row would be padded with another value.
std::optional<FnResult> wrapped_rest(const Array& vector, std::size_t width, const Value& pad) {
    const bool is_row = vector.full_rows() == 1;
    const std::size_t k = is_row ? vector.full_cols() : vector.full_rows();
    const std::size_t stored = is_row ? vector.cols : vector.rows;
    if (k % width != 0 && !same_bits(pad, vector.rest())) return std::nullopt;
    const std::size_t height = (k + width - 1) / width;
    const std::size_t kept_rows = (stored + width - 1) / width;
    std::vector<Value> data;
    data.reserve(kept_rows * width);
    for (std::size_t i = 0; i < kept_rows * width; ++i)
        data.push_back(i >= k ? pad : is_row ? vector.element(0, i) : vector.element(i, 0));
    FnResult block = make_array(kept_rows, width, std::move(data));
    if (!block.value().is_array()) return block;
    return with_rest(std::move(block).value(), height - kept_rows, 0, vector.rest());
}

// Rows of `width` made of a vector's runs: stored elements and repeats of
// one value, a repeat that fills whole rows kept as a part whose rest is
// that value.
class WrappedParts {
  public:
    explicit WrappedParts(std::size_t width) : width_(width) {}

    void add(const Value& v) {
        row_.push_back(v);
        if (row_.size() % width_ == 0 && row_.size() >= kMaxHeld * width_) flush();
    }
    void add_repeat(const Value& v, std::size_t count) {
        while (count > 0 && row_.size() % width_ != 0) {
            row_.push_back(v);
            --count;
        }
        const std::size_t rows = count / width_;
        if (rows >= 2) {
            flush();
            keep(make_array(1, width_, std::vector<Value>(width_, v)), rows - 1, v);
            count -= rows * width_;
        }
        for (; count > 0; --count) add(v);
    }
    // The stack, the last row padded with `pad`; the error a part met.
    FnResult finish(const Value& pad) {
        while (row_.size() % width_ != 0) row_.push_back(pad);
        flush();
        if (failed_) return std::move(*failed_);
        return FnResult(stack_of_parts(std::move(parts_)));
    }

  private:
    // Stored rows are kept in parts of at most this many rows.
    static constexpr std::size_t kMaxHeld = 4096;
    void flush() {
        if (row_.empty()) return;
        const std::size_t rows = row_.size() / width_;
        keep(make_array(rows, width_, std::move(row_)), 0, Value());
        row_.clear();
    }
    // A part made, with `more_rows` rows of `rest` below.
    void keep(FnResult made, std::size_t more_rows, const Value& rest) {
        if (failed_) return;
        if (!made.value().is_array()) {
            failed_ = std::move(made);
            return;
        }
        parts_.push_back(with_rest(std::move(made).value(), more_rows, 0, rest));
    }
    std::size_t width_;
    std::vector<Value> row_;
    std::vector<Value> parts_;
    std::optional<FnResult> failed_;
};

// One row of WRAPCOLS over a stack, made of stored elements and repeats of
// one value: a row across of pieces, each repeat of two or more a piece
// whose rest is that value.
class RowPieces {
  public:
    void add(const Value& v) { stored_.push_back(v); }
    void add_repeat(const Value& v, std::uint64_t count) {
        if (count < 2) {
            if (count == 1) add(v);
            return;
        }
        flush();
        pieces_.push_back(with_rest(v, 0, count - 1, v));
    }
    Value finish() {
        flush();
        return stack_across(std::move(pieces_));
    }

  private:
    void flush() {
        if (stored_.empty()) return;
        const std::size_t n = stored_.size();
        pieces_.push_back(Value::from_array(Array{1, n, std::move(stored_)}));
        stored_.clear();
    }
    std::vector<Value> stored_;
    std::vector<Value> pieces_;
};

// The wrap count and padding of WRAPROWS and WRAPCOLS over a vector of `k`
// elements: the length of the lines (never more than k) and the pad.
calvix::Expected<std::pair<std::size_t, Value>, ErrorKind> wrap_line(Args args, std::size_t k) {
    const calvix::Expected<double, ErrorKind> count = arg_number(args, 1);
    if (!count) return std::unexpected(count.error());
    const double wrap = std::trunc(*count);
    if (!(wrap >= 1) || !std::isfinite(wrap)) return std::unexpected(ErrorKind::Num);
    const auto width = static_cast<std::size_t>(std::min(wrap, static_cast<double>(k)));
    if (!result_cells((k + width - 1) / width, width)) return std::unexpected(ErrorKind::Num);
    return std::pair{width, read_pad(args, 2)};
}

// A vector read from a stack (one column wide or one row high, of parts
// that are no stacks and whose rest lies on one side) and the lines it is
// wrapped into.
struct StackLines {
    const Array* stack;
    std::size_t k;  // the vector's elements
    std::size_t width;
    Value pad;
};

// The stack WRAPROWS or WRAPCOLS is asked to wrap for a function that reads
// stacks, or the error its wrap count gives; none for any other call.
std::optional<calvix::Expected<StackLines, ErrorKind>> stack_lines(Args args, bool takes_stack) {
    if (!takes_stack || args.size() < 2 || !args[0].value.is_array()) return std::nullopt;
    const Array& stack = args[0].value.as_array();
    if (!stack.is_stack() || (stack.full_cols() != 1 && !stack.is_stack_across()))
        return std::nullopt;
    for (const Value& value : stack.parts()) {
        const Array& part = value.as_array();
        if (part.is_stack() || part.data.size() != part.rows * part.cols ||
            (part.more_rows != 0 && part.more_cols != 0))
            return std::nullopt;
    }
    const std::size_t k = stack.is_stack_across() ? stack.full_cols() : stack.full_rows();
    const auto line = wrap_line(args, k);
    if (!line) return std::unexpected(line.error());
    return StackLines{&stack, k, line->first, line->second};
}

// WRAPCOLS of a stack, for a function that reads stacks, in columns of at
// most kMaxWrappedRows: a stack of its rows, each a row across of the
// elements that fall in it, a rest that runs through the columns a repeat.
// None for any other call.
constexpr std::size_t kMaxWrappedRows = 1024;
std::optional<FnResult> wrapped_columns_stack(Args args, bool takes_stack) {
    const auto lines = stack_lines(args, takes_stack);
    if (!lines) return std::nullopt;
    if (!*lines) return FnResult(lines->error());
    const auto& [stack, k, height, pad] = **lines;
    if (height > kMaxWrappedRows) return std::nullopt;
    const std::size_t columns = (k + height - 1) / height;
    std::vector<Value> rows;
    rows.reserve(height);
    for (std::size_t r = 0; r < height; ++r) {
        RowPieces row;
        std::uint64_t at = 0;  // the vector's position of the part's first element
        // The first position from `from` on that falls in row r.
        const auto first_in_row = [&](std::uint64_t from) {
            return from + (r + height - from % height) % height;
        };
        for (const Value& value : stack->parts()) {
            const Array& part = value.as_array();
            for (std::uint64_t p = first_in_row(at); p < at + part.data.size(); p += height)
                row.add(part.data[p - at]);
            at += part.data.size();
            const std::uint64_t end = at + part.rest_cells();
            const std::uint64_t p = first_in_row(at);
            if (part.has_rest() && p < end)
                row.add_repeat(part.column_rest(0), (end - 1 - p) / height + 1);
            at = end;
        }
        if ((columns - 1) * height + r >= k) row.add(pad);
        rows.push_back(row.finish());
    }
    return FnResult(stack_of_parts(std::move(rows)));
}

// WRAPROWS of a stack one column wide or one row high, for a function that
// reads stacks: the rows a stack of parts, each run of a part's rest that
// fills whole rows standing for them. None for any other call.
std::optional<FnResult> wrapped_stack(Args args, bool takes_stack) {
    const auto lines = stack_lines(args, takes_stack);
    if (!lines) return std::nullopt;
    if (!*lines) return FnResult(lines->error());
    const auto& [stack, k, width, pad] = **lines;
    WrappedParts rows(width);
    for (const Value& value : stack->parts()) {
        const Array& part = value.as_array();
        for (const Value& e : part.data) rows.add(e);
        if (part.has_rest()) rows.add_repeat(part.column_rest(0), part.rest_cells());
    }
    return rows.finish(pad);
}

// The shared worker: the vector's elements in rows of wrap_count (never more
// than there are elements, so a short vector stays one unpadded row); the
// caller transposes for WRAPCOLS. The vector of a whole column or row keeps
// its rest where the wrapped rows allow.
FnResult wrap_vector(Args given, bool takes_stack) {
    if (!given.empty() && given[0].value.is_array() && given[0].value.as_array().is_stack()) {
        if (std::optional<FnResult> parts = wrapped_stack(given, takes_stack))
            return std::move(*parts);
        return wrap_vector(stored_whole_args(given), false);
    }
    const std::vector<FunctionArg> args = stored_whole_args(given, 0);
    const calvix::Expected<ArrayView, ErrorKind> vector = table_arg(args, 0);
    if (!vector) return vector.error();
    const Array& whole = vector->array();
    if (whole.full_rows() != 1 && whole.full_cols() != 1) {
        if (whole.has_rest()) return wrap_vector(stored_whole_args(given), false);
        return ErrorKind::Value;
    }
    const calvix::Expected<double, ErrorKind> count = arg_number(args, 1);
    if (!count) return count.error();
    const double wrap = std::trunc(*count);
    if (!(wrap >= 1) || !std::isfinite(wrap)) return ErrorKind::Num;
    const Value pad = read_pad(args, 2);

    const bool is_row = whole.full_rows() == 1;
    const std::size_t k = is_row ? whole.full_cols() : whole.full_rows();
    const auto width = static_cast<std::size_t>(std::min(wrap, static_cast<double>(k)));
    if (width == 0) return ErrorKind::Calc;  // an array without elements
    const std::size_t height = (k + width - 1) / width;
    if (!result_cells(height, width)) return ErrorKind::Num;
    if (whole.has_rest()) {
        if (std::optional<FnResult> kept = wrapped_rest(whole, width, pad)) return std::move(*kept);
        return wrap_vector(stored_whole_args(given), false);
    }
    RowList rows;
    rows.reserve(height, height * width);
    for (std::size_t i = 0; i < k; ++i) {
        if (i % width == 0) rows.start_row();
        rows.push(is_row ? vector->at(0, i) : vector->at(i, 0));
    }
    return rows_to_value(std::move(rows), pad);
}

}  // namespace

Value fn_wraprows(Args args, EvalContext& context) {
    return finish_result(wrap_vector(args, context.takes_stack()));
}

Value fn_wrapcols(Args args, EvalContext& context) {
    if (std::optional<FnResult> stack = wrapped_columns_stack(args, context.takes_stack()))
        return finish_result(std::move(*stack));
    FnResult wrapped = wrap_vector(args, false);
    const Value& v = wrapped.value();
    if (!v.is_array()) return finish_result(std::move(wrapped));
    return finish_result(transposed_whole(v));
}

}  // namespace calvix::functions
