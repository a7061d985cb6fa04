// engine/cmd/analysis/correlation_tools.cpp — the lower triangle of the
// correlation or population covariance matrix of an input's variables.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>

#include "engine/cmd/analysis/toolpak_kit.h"
#include "engine/cmd/analysis/toolpak_tools.h"

namespace calvix::engine {

namespace {

// Builds a report grid with the variable names along row 0 and column 0 and a value for each pair
// on or below the diagonal. Each variable is centred once; then, row by row, cross_sums multiplies
// its deviations with those of the variables before it, and matrix_tool scales the sums into
// correlations or covariances. Both public tools run this same path and differ only in the Matrix
// they pass. A failure to read the variables is returned before any grid is built.
enum class Matrix { Correlation, Covariance };

// Σ d_e[j]·d_i[j] over the first min(n_e, n_i) positions for each i from
// 0 to count − 1, eight at a time where the lengths agree: each sum still
// runs in order, so the numbers are those of one pair at a time.
void cross_sums(std::span<const double> de, std::span<const std::vector<double>> d,
                std::size_t count, double* out) {
    constexpr std::size_t kWide = 8;
    const std::size_t n = de.size();
    std::size_t i = 0;
    // With a count of 19, this loop fills out[0] to out[15] and the loop below it fills the last
    // three.
    for (; i + kWide <= count; i += kWide) {
        bool same = true;
        for (std::size_t w = 0; w < kWide; ++w) same = same && d[i + w].size() == n;
        // The inner loop reads n elements through all eight pointers, so a shorter variable would
        // be read past its end. One differing length hands this block and everything after it to
        // the pairwise loop, which goes on from the same i.
        if (!same) break;
        const double* p0 = d[i].data();
        const double* p1 = d[i + 1].data();
        const double* p2 = d[i + 2].data();
        const double* p3 = d[i + 3].data();
        const double* p4 = d[i + 4].data();
        const double* p5 = d[i + 5].data();
        const double* p6 = d[i + 6].data();
        const double* p7 = d[i + 7].data();
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0, s7 = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const double x = de[j];
            s0 += x * p0[j];
            s1 += x * p1[j];
            s2 += x * p2[j];
            s3 += x * p3[j];
            s4 += x * p4[j];
            s5 += x * p5[j];
            s6 += x * p6[j];
            s7 += x * p7[j];
        }
        const double s[kWide] = {s0, s1, s2, s3, s4, s5, s6, s7};
        for (std::size_t w = 0; w < kWide; ++w) out[i + w] = s[w];
    }
    for (; i < count; ++i) {
        // Lengths of 5 and 3 sum three products; the two unmatched deviations are left out.
        const std::size_t m = std::min(n, d[i].size());
        double sum = 0;
        for (std::size_t j = 0; j < m; ++j) sum += de[j] * d[i][j];
        out[i] = sum;
    }
}

ToolResult matrix_tool(const Engine& engine, const nlohmann::json& params, Matrix kind) {
    auto vars = read_variable_set(engine, params);
    if (!vars) return std::unexpected(vars.error());
    const std::size_t k = vars->size();
    // Each variable's mean, deviations and sum of squared deviations, worked
    // out once rather than for every cell it takes part in.
    std::vector<double> squares(k);
    std::vector<std::vector<double>> devs(k);
    for (std::size_t e = 0; e < k; ++e) {
        const auto& x = (*vars)[e].numbers;
        const double m = mean_of(x);
        devs[e].resize(x.size());
        double ss = 0;
        for (std::size_t j = 0; j < x.size(); ++j) {
            // For the numbers 1, 2, 3 with mean 2, the deviations are -1, 0, 1 and the sum of
            // squares is 2. An empty variable keeps a sum of 0.
            devs[e][j] = x[j] - m;
            ss += devs[e][j] * devs[e][j];
        }
        squares[e] = ss;
    }
    ReportGrid grid;
    std::vector<double> sums(k);
    for (std::size_t e = 0; e < k; ++e) {
        const auto re = static_cast<std::uint32_t>(e + 1);
        grid.put_text(0, re, (*vars)[e].name);
        grid.put_text(re, 0, (*vars)[e].name);
        const double ne = static_cast<double>(devs[e].size());
        // Fills only the first e entries; the rest of the shared buffer still holds zeros or is
        // not meant for this row. The diagonal therefore takes its value from squares, not from
        // sums.
        cross_sums(devs[e], devs, e, sums.data());
        for (std::size_t i = 0; i <= e; ++i) {
            const auto ci = static_cast<std::uint32_t>(i + 1);
            Value v;
            if (kind == Matrix::Correlation) {
                // The diagonal is settled first, so a constant variable still shows 1 there while
                // its other cells give Div0. The test below is written as a negated "greater than"
                // so that a NaN product gives Div0 too.
                if (i == e)
                    v = Value::number(1);
                else if (devs[e].empty() || !(squares[e] * squares[i] > 0))
                    v = Value::error(ErrorKind::Div0);
                else
                    v = number_value(sums[i] / std::sqrt(squares[e] * squares[i]));
            } else if (devs[e].empty()) {
                v = Value::error(ErrorKind::Div0);
            } else {
                // Divides by the full count, not the count less one: a sum of squares of 2 over 3
                // numbers gives 2/3.
                v = number_value((i == e ? squares[e] : sums[i]) / ne);
            }
            // Cells are made row by row, left to right. The hint at the end affects only the speed
            // of insertion, not where a cell lands.
            grid.cells.emplace_hint(grid.cells.end(), ReportPos{re, ci}, std::move(v));
        }
    }
    return grid;
}

}  // namespace

ToolResult correlation_tool(const Engine& engine, const nlohmann::json& params) {
    return matrix_tool(engine, params, Matrix::Correlation);
}

ToolResult covariance_tool(const Engine& engine, const nlohmann::json& params) {
    return matrix_tool(engine, params, Matrix::Covariance);
}

}  // namespace calvix::engine
