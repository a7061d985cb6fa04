// functions/math/matrix.cpp — matrix product, identity, determinant and
// inverse by elimination with partial pivoting.
#include "functions/math/matrix.h"

#include <cmath>
#include <utility>

#include "functions/rounding.h"

namespace calvix::functions {

namespace {

// Evaluates four matrix functions on dense copies of their arguments. A cell value first becomes a
// Matrix, and the first unusable element ends the call. The body then works on its own copy, so
// elimination may overwrite it, and array results are built back into a Value. Determinant and
// inverse share the pivot search and the row swap, but the first only reduces to a triangle while
// the second clears each column above and below its pivot. Sizes are tested before the cubic work
// starts. Failures travel as an ErrorKind inside FnResult until the entry points at the end finish
// them.
constexpr std::size_t kMaxSquare = 2000;
constexpr std::size_t kMaxProductCells = 10'000'000;
// The cost of a product is rows x inner size x columns. Two 1000 x 1000 matrices cost 1e9 and
// pass; two 2000 x 2000 ones make only 4,000,000 cells but cost 8e9 and are refused.
constexpr std::size_t kMaxMultiplies = 2'000'000'000;
// 3162 x 3162 is the largest identity below the cell cap.
constexpr double kMaxUnitDimension = 3163;

// Elements are read before the shape is tested, so an error inside a non-square array comes back
// as itself, not as #VALUE!.
[[nodiscard]] calvix::Expected<Matrix, ErrorKind> square_argument(Args args) {
    if (args.empty()) return std::unexpected(ErrorKind::Value);
    calvix::Expected<Matrix, ErrorKind> a = matrix_from_value(args[0].value);
    if (!a) return a;
    if (a->rows != a->cols) return std::unexpected(ErrorKind::Value);
    if (a->rows > kMaxSquare) return std::unexpected(ErrorKind::Num);
    return a;
}

// The row g >= from with the largest magnitude in column `col`; the first
// wins ties and NaN is never chosen. Its magnitude comes back beside it.
std::pair<std::size_t, double> pivot_row(const Matrix& a, std::size_t col,
                                         std::size_t from) noexcept {
    std::size_t best = from;
    // Starting below zero lets a 0 in row `from` be chosen; a column of NaN alone leaves -1, which
    // is returned as 0.
    double best_mag = -1.0;
    for (std::size_t g = from; g < a.rows; ++g) {
        const double mag = std::fabs(a.at(g, col));
        if (mag > best_mag) {
            best = g;
            best_mag = mag;
        }
    }
    return {best, best_mag < 0 ? 0.0 : best_mag};
}

// With i == j the matrix stays as it is; minverse relies on this and swaps without testing.
void swap_rows(Matrix& a, std::size_t i, std::size_t j) noexcept {
    for (std::size_t c = 0; c < a.cols; ++c) std::swap(a.at(i, c), a.at(j, c));
}

Value finished(FnResult r) {
    return finish_result(std::move(r));
}

}  // namespace

calvix::Expected<Matrix, ErrorKind> matrix_from_value(const Value& value) {
    Matrix m;
    if (!value.is_array()) {
        if (value.is_error()) return std::unexpected(value.as_error());
        if (!value.is_number()) return std::unexpected(ErrorKind::Value);
        m.rows = m.cols = 1;
        m.data = {value.as_number()};
        return m;
    }
    const Array& a = value.as_array();
    m.rows = a.rows;
    m.cols = a.cols;
    m.data.reserve(a.data.size());
    for (std::size_t r = 0; r < a.rows; ++r) {
        for (std::size_t c = 0; c < a.cols; ++c) {
            const Value& v = a.at(r, c);
            if (v.is_error()) return std::unexpected(v.as_error());
            if (!v.is_number()) return std::unexpected(ErrorKind::Value);
            m.data.push_back(v.as_number());
        }
    }
    return m;
}

FnResult matrix_to_value(std::size_t rows, std::size_t cols, const std::vector<double>& numbers) {
    // The size is tested before anything is allocated for the cells.
    if (!result_cells(rows, cols)) return ErrorKind::Num;
    std::vector<Value> values;
    values.reserve(numbers.size());
    for (double x : numbers) {
        // A cell cannot hold NaN or an infinity: the whole result fails.
        if (!std::isfinite(x)) return ErrorKind::Num;
        values.push_back(Value::number(x));
    }
    return make_array(rows, cols, std::move(values));
}

FnResult mmult(Args args) {
    if (args.size() < 2) return ErrorKind::Value;
    const calvix::Expected<Matrix, ErrorKind> a = matrix_from_value(args[0].value);
    if (!a) return a.error();
    const calvix::Expected<Matrix, ErrorKind> b = matrix_from_value(args[1].value);
    if (!b) return b.error();
    if (a->cols != b->rows) return ErrorKind::Value;
    std::size_t cells = 0;
    std::size_t work = 0;
    // The builtins return true when the product does not fit. `cells` is capped before it is
    // multiplied again.
    if (__builtin_mul_overflow(a->rows, b->cols, &cells) || cells > kMaxProductCells ||
        __builtin_mul_overflow(cells, a->cols, &work) || work > kMaxMultiplies)
        return ErrorKind::Num;
    Matrix c{a->rows, b->cols, std::vector<double>(cells, 0.0)};
    // In i, j, k order the inner loop runs along one row of b and one row of c, which are
    // contiguous. [1 2] times the column (3, 4) adds 3, then 8, and gives 11.
    for (std::size_t i = 0; i < a->rows; ++i) {
        for (std::size_t j = 0; j < a->cols; ++j) {
            const double aij = a->at(i, j);
            if (aij == 0.0) continue;
            for (std::size_t k = 0; k < b->cols; ++k) c.at(i, k) = b->at(j, k) * aij + c.at(i, k);
        }
    }
    return matrix_to_value(c.rows, c.cols, c.data);
}

FnResult munit(Args args) {
    const calvix::Expected<double, ErrorKind> d = arg_number(args, 0);
    if (!d) return d.error();
    const double n = std::trunc(*d);
    // Truncation has already happened: 0.5 is 0 here and fails, 2.9 asks for a 2 x 2 identity.
    // Both range tests must stay ahead of the cast, which is undefined for values the integer
    // cannot hold.
    if (!std::isfinite(n) || n < 1) return ErrorKind::Value;
    if (n >= kMaxUnitDimension) return ErrorKind::Num;
    const auto size = static_cast<std::size_t>(n);
    std::vector<Value> values(size * size, Value::number(0.0));
    for (std::size_t i = 0; i < size; ++i) values[i * size + i] = Value::number(1.0);
    return make_array(size, size, std::move(values));
}

// The determinant is the product of the pivots, negated once per row swap. For [[1, 2], [3, 4]]
// the 3 is the first pivot, the swap makes det -1, the row below keeps 2 - 4/3 = 2/3, and -1 * 3 *
// 2/3 is -2.
FnResult mdeterm(Args args) {
    calvix::Expected<Matrix, ErrorKind> m = square_argument(args);
    if (!m) return m.error();
    Matrix& a = *m;
    const std::size_t n = a.rows;
    double det = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto [g, mag] = pivot_row(a, i, i);
        // No usable pivot is left in this column, so the loop must stop before it divides by
        // a.at(i, i).
        if (mag == 0.0) {
            det = 0.0;
            break;
        }
        if (g != i) {
            swap_rows(a, g, i);
            det = -det;
        }
        for (std::size_t k = i + 1; k < n; ++k) {
            const double t = a.at(k, i) / a.at(i, i);
            if (t == 0.0) continue;
            // Columns left of i are finished: no later step uses their values, so the update
            // starts at i.
            for (std::size_t c = i; c < n; ++c) a.at(k, c) = a.at(k, c) - t * a.at(i, c);
        }
        det = det * a.at(i, i);
    }
    if (std::fabs(det) > 1e-300) det = round_significant(det, 15);
    return det;
}

// Gauss-Jordan elimination: each row operation on `a` is repeated on `inv`, which starts as the
// identity and holds the inverse once `a` has been reduced to it.
FnResult minverse(Args args) {
    calvix::Expected<Matrix, ErrorKind> m = square_argument(args);
    if (!m) return m.error();
    Matrix& a = *m;
    const std::size_t n = a.rows;
    double scale = 0.0;
    for (double x : a.data) {
        if (std::fabs(x) > scale) scale = std::fabs(x);
    }
    scale = std::fmax(scale, 1e-300);
    // Pivots are judged relative to the largest element, so with a scale of 1000 anything up to
    // 1e-12 counts as zero and the matrix as singular.
    const double threshold = 1e-15 * scale;
    Matrix inv{n, n, std::vector<double>(n * n, 0.0)};
    for (std::size_t i = 0; i < n; ++i) inv.at(i, i) = 1.0;
    for (std::size_t t = 0; t < n; ++t) {
        const auto [pivot, mag] = pivot_row(a, t, t);
        if (!(mag > threshold)) return ErrorKind::Num;
        swap_rows(a, pivot, t);
        swap_rows(inv, pivot, t);
        // Copied because the loop below overwrites a.at(t, t) with 1 and must go on dividing by
        // the old value.
        const double p = a.at(t, t);
        for (std::size_t c = 0; c < n; ++c) {
            a.at(t, c) /= p;
            inv.at(t, c) /= p;
        }
        for (std::size_t j = 0; j < n; ++j) {
            if (j == t) continue;
            // Also a copy: the update clears a.at(j, t) when c reaches t, and later columns still
            // need the factor.
            const double f = a.at(j, t);
            if (f == 0.0) continue;
            for (std::size_t c = 0; c < n; ++c) {
                a.at(j, c) = a.at(j, c) - f * a.at(t, c);
                inv.at(j, c) = inv.at(j, c) - f * inv.at(t, c);
            }
        }
    }
    // Entries of an inverse shrink as the input grows, so the cutoff for residue does too: with a
    // scale of 1000, magnitudes under 1e-18 become 0.
    const double tiny = 1e-15 / scale;
    for (double& x : inv.data) {
        if (std::fabs(x) < tiny) x = 0.0;
    }
    return matrix_to_value(n, n, inv.data);
}

Value fn_mmult(Args args, EvalContext&) {
    return finished(mmult(args));
}
Value fn_munit(Args args, EvalContext&) {
    return finished(munit(args));
}
Value fn_mdeterm(Args args, EvalContext&) {
    return finished(mdeterm(args));
}
Value fn_minverse(Args args, EvalContext&) {
    return finished(minverse(args));
}

}  // namespace calvix::functions
