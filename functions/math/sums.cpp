// functions/math/sums.cpp — sums, products, SUMPRODUCT and the paired sums.
#include "functions/math/sums.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "functions/criteria/array_shape.h"
#include "functions/number_walk.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// The cells of one argument as a flat list: an array's cells row-major, any
// other value one cell.
std::span<const Value> cells_of(const Value& v) {
    if (v.is_array()) return v.as_array().data;
    return std::span<const Value>(&v, 1);
}

FnResult finite_or_num(double x) {
    if (!std::isfinite(x)) return ErrorKind::Num;
    return x;
}

template <class Term>
Value fold_numbers(Args args, Term term) {
    const calvix::Expected<std::vector<double>, ErrorKind> xs = collect_numbers(args);
    if (!xs) return Value::error(xs.error());
    double sum = -0.0;
    for (double x : *xs) sum += term(x);
    return finish_result(finite_or_num(sum));
}

double x2my2(double x, double y) {
    return x * x - y * y;
}
double x2py2(double x, double y) {
    return x * x + y * y;
}
double xmy2(double x, double y) {
    return (x - y) * (x - y);
}

}  // namespace

Value fn_sum(Args args, EvalContext&) {
    double sum = -0.0;
    const std::optional<ErrorKind> failed = for_each_number_times(
        args, Counting::Plain,
        [&sum](double x, std::uint64_t n) { sum += n == 1 ? x : x * static_cast<double>(n); });
    if (failed) return Value::error(*failed);
    return finish_result(finite_or_num(sum));
}

Value fn_sumsq(Args args, EvalContext&) {
    return fold_numbers(args, [](double x) { return x * x; });
}

Value fn_product(Args args, EvalContext&) {
    const calvix::Expected<std::vector<double>, ErrorKind> xs = collect_numbers(args);
    if (!xs) return Value::error(xs.error());
    if (xs->empty()) return Value::number(0.0);
    double product = 1.0;
    for (double x : *xs) product *= x;
    return finish_result(finite_or_num(product));
}

Value fn_percentof(Args args, EvalContext&) {
    if (args.size() < 2) return Value::error(ErrorKind::Value);
    const calvix::Expected<std::vector<double>, ErrorKind> part =
        collect_numbers(args.subspan(0, 1));
    if (!part) return Value::error(part.error());
    const calvix::Expected<std::vector<double>, ErrorKind> all =
        collect_numbers(args.subspan(1, 1));
    if (!all) return Value::error(all.error());
    double a = -0.0;
    for (double x : *part) a += x;
    double b = -0.0;
    for (double x : *all) b += x;
    if (b == 0.0) return Value::error(ErrorKind::Div0);
    return finish_result(finite_or_num(a / b));
}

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

}  // namespace

// An array that stands for a larger one counts as the whole: the terms of
// the block the arguments store are added one by one, and the term of their
// rests, which every argument reads alike past that block, once for each
// place it stands for.
Value fn_sumproduct(Args args, EvalContext&) {
    if (args.empty()) return Value::error(ErrorKind::Value);
    auto shape = [](const Value& v) {
        return v.is_array() ? std::pair{v.as_array().full_rows(), v.as_array().full_cols()}
                            : std::pair{std::size_t{1}, std::size_t{1}};
    };
    const auto [rows, cols] = shape(args[0].value);
    std::size_t stored_rows = 1;
    std::size_t stored_cols = 1;
    for (const FunctionArg& a : args) {
        if (shape(a.value) != std::pair{rows, cols} || is_ragged(a.value))
            return Value::error(ErrorKind::Value);
        if (a.value.is_array()) {
            stored_rows = std::max(stored_rows, a.value.as_array().rows);
            stored_cols = std::max(stored_cols, a.value.as_array().cols);
        }
    }
    stored_rows = std::min(stored_rows, rows);
    stored_cols = std::min(stored_cols, cols);
    // The term at (r, c), or at the rests when `past` is set.
    const auto term = [&](std::size_t r, std::size_t c, bool past,
                          double& product) -> std::optional<Value> {
        product = 1.0;
        for (const FunctionArg& a : args) {
            const bool direct = !a.value.is_array();
            const Value& cell = direct ? a.value
                                : past ? a.value.as_array().rest()
                                       : a.value.as_array().element(r, c);
            if (std::optional<Value> failed = product_factor(cell, direct, product)) return failed;
        }
        return std::nullopt;
    };
    double sum = 0.0;
    // Where every array argument stores the very block walked, element
    // (r, c) of each is its r * cols + c-th value: the terms read them in
    // place, in the same order.
    std::vector<const Value*> blocks(args.size(), nullptr);
    bool in_place = true;
    for (std::size_t k = 0; k < args.size() && in_place; ++k) {
        if (!args[k].value.is_array()) continue;
        const Array& a = args[k].value.as_array();
        in_place = a.rows == stored_rows && a.cols == stored_cols;
        blocks[k] = a.data.data();
    }
    if (in_place) {
        const std::size_t terms = stored_rows * stored_cols;
        for (std::size_t i = 0; i < terms; ++i) {
            double product = 1.0;
            for (std::size_t k = 0; k < args.size(); ++k) {
                const bool direct = blocks[k] == nullptr;
                const Value& cell = direct ? args[k].value : blocks[k][i];
                if (std::optional<Value> failed = product_factor(cell, direct, product))
                    return *failed;
            }
            sum += product;
        }
    } else {
        for (std::size_t r = 0; r < stored_rows; ++r) {
            for (std::size_t c = 0; c < stored_cols; ++c) {
                double product = 1.0;
                if (std::optional<Value> failed = term(r, c, false, product)) return *failed;
                sum += product;
            }
        }
    }
    const std::uint64_t past =
        std::uint64_t{rows} * cols - std::uint64_t{stored_rows} * stored_cols;
    if (past != 0) {
        double product = 1.0;
        if (std::optional<Value> failed = term(0, 0, true, product)) return *failed;
        sum += product * static_cast<double>(past);
    }
    return finish_result(finite_or_num(sum));
}

Value pairwise_sum(Args args, PairTerm term) {
    if (args.size() < 2) return Value::error(ErrorKind::Value);
    const std::span<const Value> xs = cells_of(args[0].value);
    const std::span<const Value> ys = cells_of(args[1].value);
    if (xs.size() != ys.size()) return Value::error(ErrorKind::NA);
    double sum = -0.0;
    bool any = false;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (xs[i].is_error()) return xs[i];
        if (ys[i].is_error()) return ys[i];
        if (xs[i].is_number() && ys[i].is_number()) {
            sum += term(xs[i].as_number(), ys[i].as_number());
            any = true;
        }
    }
    if (!any) return Value::error(ErrorKind::Div0);
    return finish_result(finite_or_num(sum));
}

Value fn_sumx2my2(Args args, EvalContext&) {
    return pairwise_sum(args, x2my2);
}
Value fn_sumx2py2(Args args, EvalContext&) {
    return pairwise_sum(args, x2py2);
}
Value fn_sumxmy2(Args args, EvalContext&) {
    return pairwise_sum(args, xmy2);
}

}  // namespace calvix::functions
