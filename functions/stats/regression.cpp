// functions/stats/regression.cpp — the LINEST/LOGEST statistics array and
// the TREND/GROWTH predictions over a least-squares fit.
#include "functions/stats/regression.h"

#include <cmath>

#include "functions/results.h"
#include "functions/stats/least_squares.h"

namespace calvix::functions::stats {

namespace {

// The inputs, with ln y in the log form (any y <= 0 is #NUM!).
[[nodiscard]] calvix::Expected<RegressionInputs, ErrorKind> read_inputs(Args args, bool log_form) {
    std::optional<Value> known_xs;
    if (args.size() >= 2 && !arg_omitted(args, 1)) known_xs = args[1].value;
    auto in = regression_inputs(args[0].value, known_xs);
    if (!in) return in;
    if (log_form) {
        // Replaces y in place, so the fit that follows is linear in ln y: y = b * m^x becomes ln y
        // = ln b + x * ln m. Callers must take exp of what they read from that fit to return to
        // the scale of y.
        for (double& y : in->ys) {
            if (y <= 0.0) return std::unexpected(ErrorKind::Num);
            y = std::log(y);
        }
    }
    return in;
}

// A logical option: `fallback` when its position is absent or omitted.
[[nodiscard]] calvix::Expected<bool, ErrorKind> option(Args args, std::size_t pos, bool fallback) {
    if (arg_omitted(args, pos)) return fallback;
    return arg_bool(args, pos);
}

// A number that is not finite, or one flagged by `fails`, becomes #NUM! in its own cell and leaves
// the rest of the array intact. The comparison with 0 turns a negative zero into a plain 0.
Value cell_number(double x, bool fails = false) {
    if (fails || !std::isfinite(x)) return Value::error(ErrorKind::Num);
    return Value::number(x == 0.0 ? 0.0 : x);
}

// Cells are pushed row by row in the order make_array lays them out, so each row must add exactly
// cols cells. Errors are taken in the order data, constant option, stats option.
Value linest(Args args, bool log_form) {
    auto in = read_inputs(args, log_form);
    if (!in) return Value::error(in.error());
    auto constant = option(args, 2, true);
    if (!constant) return Value::error(constant.error());
    auto stats = option(args, 3, false);
    if (!stats) return Value::error(stats.error());
    const LeastSquaresFit fit = least_squares(in->ys, in->xs, in->k, *constant);

    const std::size_t k = in->k;
    const std::size_t cols = k + 1;
    // Applied to the first row alone: in the log form the coefficients and intercept return to the
    // scale of y, while the statistics below stay on the ln y scale.
    auto top = [&](double x) { return cell_number(log_form ? std::exp(x) : x); };
    std::vector<Value> cells;
    cells.reserve((*stats ? 5 : 1) * cols);
    // Coefficients are written last regressor first, then the intercept. With k = 2 the row is
    // coefficients[1], coefficients[0], intercept. Testing before the decrement lets the unsigned
    // index reach 0 without wrapping.
    for (std::size_t i = k; i-- > 0;) cells.push_back(top(fit.coefficients[i]));
    cells.push_back(top(fit.intercept));
    if (!*stats) return finish_result(make_array(1, cols, std::move(cells)));

    const Value na = Value::error(ErrorKind::NA);
    for (std::size_t i = k; i-- > 0;) cells.push_back(cell_number(fit.coefficient_errors[i]));
    // An intercept error that the fit leaves empty shows as #N/A, not as 0.
    cells.push_back(fit.intercept_error ? cell_number(*fit.intercept_error) : na);
    // Two statistics, then #N/A up to the row's width: none for one regressor (cols = 2), two for
    // three regressors (cols = 4).
    auto pair_row = [&](Value first, Value second) {
        cells.push_back(std::move(first));
        cells.push_back(std::move(second));
        for (std::size_t c = 2; c < cols; ++c) cells.push_back(na);
    };
    pair_row(cell_number(fit.r2, fit.r2_fails), cell_number(fit.se_y, fit.se_y_fails));
    pair_row(cell_number(fit.f, fit.f_fails), cell_number(fit.df));
    pair_row(cell_number(fit.ss_reg), cell_number(fit.ss_resid));
    return finish_result(make_array(5, cols, std::move(cells)));
}

// new_xs read as observations of k values: #REF! when its shape does not
// give k per observation, an error element its error, other non-numbers
// #VALUE!.
struct NewObservations {
    // Flat storage, k values per observation side by side. rows * cols is the number of
    // observations and gives the shape of the prediction array.
    std::vector<double> xs;
    std::size_t rows = 1;
    std::size_t cols = 1;
};

[[nodiscard]] calvix::Expected<NewObservations, ErrorKind> new_observations(
    const Value& new_xs, const RegressionInputs& in) {
    const ArrayView view = value_as_array(new_xs);
    const Array& a = view.array();
    NewObservations out;
    std::size_t count = 0;
    bool by_column = false;
    // With one regressor any shape is accepted: each cell is an observation and the result takes
    // the same shape.
    if (in.k == 1) {
        out.rows = a.rows;
        out.cols = a.cols;
        count = a.rows * a.cols;
    } else if (in.row) {
        // Here each row is a regressor and each column an observation: with k = 2, a 2 by 5 array
        // gives five predictions in one row.
        if (a.rows != in.k) return std::unexpected(ErrorKind::Ref);
        out.cols = a.cols;
        count = a.cols;
        by_column = true;
    } else {
        if (a.cols != in.k) return std::unexpected(ErrorKind::Ref);
        out.rows = a.rows;
        count = a.rows;
    }
    out.xs.reserve(count * in.k);
    for (std::size_t j = 0; j < count; ++j) {
        for (std::size_t l = 0; l < in.k; ++l) {
            // For one regressor j walks the array row by row: in a 2 by 3 array, j = 4 reads at(1,
            // 1).
            const Value& v = in.k == 1   ? a.at(j / a.cols, j % a.cols)
                             : by_column ? a.at(l, j)
                                         : a.at(j, l);
            if (v.is_error()) return std::unexpected(v.as_error());
            if (!v.is_number()) return std::unexpected(ErrorKind::Value);
            out.xs.push_back(v.as_number());
        }
    }
    return out;
}

Value trend(Args args, bool log_form) {
    auto in = read_inputs(args, log_form);
    if (!in) return Value::error(in.error());
    // Option 3 is read before the new x values in argument 2, so an error in the option is
    // reported first.
    auto constant = option(args, 3, true);
    if (!constant) return Value::error(constant.error());
    const LeastSquaresFit fit = least_squares(in->ys, in->xs, in->k, *constant);

    NewObservations at;
    if (args.size() >= 3 && !arg_omitted(args, 2)) {
        auto read = new_observations(args[2].value, *in);
        if (!read) return Value::error(read.error());
        at = std::move(*read);
    } else {
        // Without new x values the predictions are made at the known ones, in the shape the inputs
        // recorded.
        at.xs = in->xs;
        at.rows = in->rows;
        at.cols = in->cols;
    }
    const std::size_t count = at.xs.size() / in->k;
    std::vector<Value> cells;
    cells.reserve(count);
    for (std::size_t j = 0; j < count; ++j) {
        // predict gets a pointer to the first of k adjacent values, which is why the observations
        // are stored one after another. An exp that overflows gives #NUM! in that cell only.
        const double pred = fit.predict(&at.xs[j * in->k]);
        cells.push_back(cell_number(log_form ? std::exp(pred) : pred));
    }
    return finish_result(make_array(at.rows, at.cols, std::move(cells)));
}

}  // namespace

Value fn_linest(Args args, EvalContext&) {
    return linest(args, false);
}
Value fn_logest(Args args, EvalContext&) {
    return linest(args, true);
}
Value fn_trend(Args args, EvalContext&) {
    return trend(args, false);
}
Value fn_growth(Args args, EvalContext&) {
    return trend(args, true);
}

}  // namespace calvix::functions::stats
