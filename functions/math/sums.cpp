// functions/math/sums.cpp — sums, products and the paired sums.
#include "functions/math/sums.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/exact_repeat.h"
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

namespace {

// The numbers of an array whose rest reads in line (rest_reads_in_line),
// the most common argument, added to `sum`: walked here, with a running sum
// of its own that stays in a register (through the shared walk's callback
// it would go to memory at every element); false for any other array, which
// the shared walk reads.
bool add_array_read_in_line(const Array& a, double& sum, std::optional<ErrorKind>& failed) {
    if (!rest_reads_in_line(a)) return false;
    double s = sum;
    for (const Value& e : a.data) {
        if (e.is_number()) {
            s += e.as_number();
        } else if (e.is_error()) {
            failed = e.as_error();
            break;
        }
    }
    if (!failed && a.has_rest()) {
        if (a.rest().is_number())
            s = add_repeated(s, a.rest().as_number(), a.rest_cells());
        else if (a.rest().is_error())
            failed = a.rest().as_error();
    }
    sum = s;
    return true;
}

}  // namespace

std::optional<ErrorKind> add_sum_numbers(Args args, double& sum) {
    // A number standing for n elements in a row (an array's rest) is added
    // as n elements stored would be (add_repeated), out of the line of the
    // walk.
    const auto add = [](double& s, double x, std::uint64_t n) {
        if (n == 1) [[likely]] {
            s += x;
        } else {
            s = add_repeated(s, x, n);
        }
    };
    std::optional<ErrorKind> failed;
    for (const FunctionArg& arg : args) {
        if (arg.value.is_array() && add_array_read_in_line(arg.value.as_array(), sum, failed)) {
            if (failed) return failed;
            continue;
        }
        double s = sum;
        failed = for_each_number_times(Args(&arg, 1), Counting::Plain,
                                       [&](double x, std::uint64_t n) { add(s, x, n); });
        sum = s;
        if (failed) return failed;
    }
    return std::nullopt;
}

Value fn_sum(Args args, EvalContext&) {
    double sum = -0.0;
    if (const std::optional<ErrorKind> failed = add_sum_numbers(args, sum))
        return Value::error(*failed);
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
