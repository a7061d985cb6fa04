// functions/math/sumproduct.cpp — SUMPRODUCT over arrays that may stand for
// larger ones (functions/math/sumproduct.h).
#include "functions/math/sumproduct.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "core/exact_repeat.h"
#include "core/expected.h"
#include "functions/criteria/array_shape.h"
#include "functions/limits.h"
#include "functions/number_bounds.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// One factor of a SUMPRODUCT term: a number itself, an empty place, a
// logical or an array element that is text 0, a written text #VALUE!, an
// error itself (as an error Value).
std::optional<Value> product_factor(const Value& cell, bool direct, double& product) {
    switch (cell.kind()) {
        case ValueKind::Number:
            product *= cell.as_number();
            break;
        case ValueKind::Text:
            if (direct) return Value::error(ErrorKind::Value);
            product = 0.0;
            break;
        case ValueKind::Error:
            return cell;
        case ValueKind::Empty:
        case ValueKind::Bool:
        case ValueKind::Array:
            product = 0.0;
            break;
    }
    return std::nullopt;
}

// The term at (r, c), or at the rests when `past` is set: its product, or
// the first error among its factors.
std::optional<Value> term_at(Args args, std::size_t r, std::size_t c, bool past, double& product) {
    product = 1.0;
    for (const FunctionArg& a : args) {
        const bool direct = !a.value.is_array();
        const Value& cell = direct ? a.value
                            : past ? a.value.as_array().rest()
                                   : a.value.as_array().element(r, c);
        if (std::optional<Value> failed = product_factor(cell, direct, product)) return failed;
    }
    return std::nullopt;
}

// A block at the top left of the arrays: the one the terms are walked over,
// or the part of it one argument stores.
struct Corner {
    std::size_t rows = 0;
    std::size_t cols = 0;
    std::uint64_t cells() const noexcept { return std::uint64_t{rows} * cols; }
};

Corner stored_corner(const Array& a, Corner walked) {
    return {std::min(a.rows, walked.rows), std::min(a.cols, walked.cols)};
}

// The sum of the terms, added row-major from +0, or the first error a term
// meets.
using BlockSum = calvix::Expected<double, Value>;

// The term of the rests, which every argument reads alike past the walked
// block: its product or the first error among its factors, and how many of
// its places lie right of each row of the block.
struct RestTerm {
    std::optional<Value> error;
    double product = 0.0;
    std::uint64_t right = 0;
};

// The terms of the walked block, row-major, and after each of its rows the
// rest's term where it stands right of that row (none in `rest`'s absence),
// added one by one as the places come.
BlockSum sum_every_term(Args args, Corner walked, const RestTerm& rest) {
    double sum = 0.0;
    // Where every array argument stores the very block walked, element
    // (r, c) of each is its r * cols + c-th value: the terms read them in
    // place, in the same order.
    std::vector<const Value*> blocks(args.size(), nullptr);
    bool in_place = true;
    for (std::size_t k = 0; k < args.size() && in_place; ++k) {
        if (!args[k].value.is_array()) continue;
        const Array& a = args[k].value.as_array();
        in_place = a.rows == walked.rows && a.cols == walked.cols;
        blocks[k] = a.data.data();
    }
    for (std::size_t r = 0; r < walked.rows; ++r) {
        if (in_place) {
            const std::size_t end = (r + 1) * walked.cols;
            for (std::size_t i = r * walked.cols; i < end; ++i) {
                double product = 1.0;
                for (std::size_t k = 0; k < args.size(); ++k) {
                    const bool direct = blocks[k] == nullptr;
                    const Value& cell = direct ? args[k].value : blocks[k][i];
                    if (std::optional<Value> failed = product_factor(cell, direct, product))
                        return std::unexpected(std::move(*failed));
                }
                sum += product;
            }
        } else {
            for (std::size_t c = 0; c < walked.cols; ++c) {
                double product = 1.0;
                if (std::optional<Value> failed = term_at(args, r, c, false, product))
                    return std::unexpected(std::move(*failed));
                sum += product;
            }
        }
        if (rest.right != 0) {
            if (rest.error) return std::unexpected(*rest.error);
            sum = add_repeated(sum, rest.product, rest.right);
        }
    }
    return sum;
}

// Whether an element SUMPRODUCT reads in an array counts as 0 in every
// product: a zero, an empty place, a logical, a text.
bool counts_as_zero(const Value& v) noexcept {
    if (v.is_number()) return v.as_number() == 0.0;
    return !v.is_error();
}

// The first place of the walked block, row-major, that neither corner
// covers. The columns a row's corners cover change only at the rows where a
// corner ends.
std::optional<std::uint64_t> first_outside(Corner walked, Corner a, Corner b) {
    for (const std::size_t r :
         {std::size_t{0}, std::min(a.rows, b.rows), std::max(a.rows, b.rows)}) {
        if (r >= walked.rows) break;
        const std::size_t covered = std::max(r < a.rows ? a.cols : 0, r < b.rows ? b.cols : 0);
        if (covered < walked.cols) return std::uint64_t{r} * walked.cols + covered;
    }
    return std::nullopt;
}

// What one argument holds over the places of the walked block past the
// corner of the argument whose rest counts as 0: the first error (its
// place, row-major), and the bounds of its numbers up to it.
struct PastCorner {
    std::optional<std::uint64_t> error_at;
    Value error;
    NumberBounds bounds;
};

// Looked at element by element: the stored ones past `zero`, then the rest
// where it shows.
PastCorner read_past(const Array& a, Corner walked, Corner zero) {
    PastCorner past;
    const Corner mine = stored_corner(a, walked);
    for (std::size_t r = 0; r < mine.rows && !past.error_at; ++r) {
        const std::size_t from = r < zero.rows ? std::min(zero.cols, mine.cols) : 0;
        const Value* row = a.data.data() + r * a.cols;
        for (std::size_t c = from; c < mine.cols; ++c) {
            if (row[c].is_error()) {
                past.error_at = std::uint64_t{r} * walked.cols + c;
                past.error = row[c];
                break;
            }
            if (row[c].is_number()) past.bounds.add_number(row[c].as_number());
        }
    }
    if (const std::optional<std::uint64_t> at = first_outside(walked, zero, mine)) {
        if (a.rest().is_error()) {
            if (!past.error_at || *at < *past.error_at) {
                past.error_at = at;
                past.error = a.rest();
            }
        } else if (a.rest().is_number()) {
            past.bounds.add_number(a.rest().as_number());
        }
    }
    return past;
}

// Beside an argument whose rest counts as 0, every term past the corner it
// stores holds that 0: the product is an exact zero, which leaves the sum
// as it is (the sum starts at +0 and so is never -0), unless another
// argument holds an error there (the first error of the walk is the
// result) or a number large or infinite enough that the factors before the
// 0 make an infinity (0 times that is NaN). So only the corner's terms are
// walked, in their order, and past it the other arguments are read for
// errors and magnitudes alone, not at all when they are shared and known to
// be clean (ROW of a whole column). None when no argument's rest counts as
// 0 past a smaller corner, or some number past it might break the zero:
// the caller walks every term.
std::optional<BlockSum> sum_beside_zero_rest(Args args, Corner walked, EvalContext& context) {
    std::optional<std::size_t> zero;
    Corner corner = walked;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (!args[k].value.is_array()) return std::nullopt;
        const Array& a = args[k].value.as_array();
        const Corner mine = stored_corner(a, walked);
        if (a.has_rest() && counts_as_zero(a.rest()) && mine.cells() < corner.cells()) {
            zero = k;
            corner = mine;
        }
    }
    if (!zero) return std::nullopt;

    std::optional<std::uint64_t> error_at;
    Value error;
    double largest_product = 1.0;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (k == *zero) continue;
        const Array& a = args[k].value.as_array();
        const Corner mine = stored_corner(a, walked);
        std::optional<NumberBounds> shared;
        if (mine.cells() >= kMinSharedBoundsCells) shared = shared_number_bounds(context, a);
        const PastCorner past =
            shared && shared->clean
                ? PastCorner{.error_at = std::nullopt, .error = Value(), .bounds = *shared}
                : read_past(a, walked, corner);
        if (past.error_at && (!error_at || *past.error_at < *error_at)) {
            error_at = past.error_at;
            error = past.error;
        }
        if (!past.bounds.clean) return std::nullopt;
        largest_product *= std::max(1.0, past.bounds.largest);
    }
    // Rounding is monotone: no partial product of factors within the
    // bounds exceeds their rounded product.
    if (!error_at && !std::isfinite(largest_product)) return std::nullopt;

    double sum = 0.0;
    for (std::size_t r = 0; r < corner.rows; ++r) {
        for (std::size_t c = 0; c < corner.cols; ++c) {
            if (error_at && std::uint64_t{r} * walked.cols + c > *error_at)
                return std::unexpected(std::move(error));
            double product = 1.0;
            if (std::optional<Value> failed = term_at(args, r, c, false, product))
                return std::unexpected(std::move(*failed));
            sum += product;
        }
    }
    if (error_at) return std::unexpected(std::move(error));
    return sum;
}

}  // namespace

// An array that stands for a larger one counts as the whole: the terms are
// added one by one in row-major order, the term of the rests, which every
// argument reads alike past the block the arguments store, as often as it
// stands in a row (add_repeated: in one step only where that adds the
// same). Past the block an argument whose rest counts as 0 stores, the
// terms add nothing and are not made (sum_beside_zero_rest).
Value fn_sumproduct(Args args, EvalContext& context) {
    if (args.empty()) return Value::error(ErrorKind::Value);
    auto shape = [](const Value& v) {
        return v.is_array() ? std::pair{v.as_array().full_rows(), v.as_array().full_cols()}
                            : std::pair{std::size_t{1}, std::size_t{1}};
    };
    const auto [rows, cols] = shape(args[0].value);
    Corner walked{1, 1};
    for (const FunctionArg& a : args) {
        if (shape(a.value) != std::pair{rows, cols} || is_ragged(a.value))
            return Value::error(ErrorKind::Value);
        if (a.value.is_array()) {
            walked.rows = std::max(walked.rows, a.value.as_array().rows);
            walked.cols = std::max(walked.cols, a.value.as_array().cols);
        }
    }
    walked = {std::min(walked.rows, rows), std::min(walked.cols, cols)};
    // Past the walked block every place holds the rests' term: right of
    // each of its rows, then in the rows below it.
    RestTerm rest;
    const std::uint64_t below = std::uint64_t{rows - walked.rows} * cols;
    if (walked.cols < cols || below != 0) {
        rest.product = 1.0;
        rest.error = term_at(args, 0, 0, true, rest.product);
        rest.right = cols - walked.cols;
    }
    std::optional<BlockSum> block = sum_beside_zero_rest(args, walked, context);
    if (!block) block = sum_every_term(args, walked, rest);
    if (!*block) return std::move(*block).error();
    double sum = **block;
    if (below != 0) {
        if (rest.error) return *rest.error;
        sum = add_repeated(sum, rest.product, below);
    }
    return finish_result(sum);
}

}  // namespace calvix::functions
