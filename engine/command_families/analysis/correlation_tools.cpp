// engine/command_families/analysis/correlation_tools.cpp — the lower triangle of the
// correlation or population covariance matrix of an input's variables.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <span>

#include "engine/command_families/analysis/toolpak_kit.h"
#include "engine/command_families/analysis/toolpak_tools.h"

namespace calvix::engine {

namespace {

enum class Matrix { Correlation, Covariance };

// Two lanes of doubles: each lane runs its own sum in order, so a lane's
// result is the number the scalar loop gives.
using Lanes = double __attribute__((vector_size(16)));
constexpr std::size_t kBlock = 16;

Lanes load_lanes(const double* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The deviations of variables kBlock·b … kBlock·b + kBlock − 1, interleaved
// position by position, for the blocks of variables that all hold n values.
std::vector<std::vector<double>> interleave(std::span<const std::vector<double>> d, std::size_t n) {
    std::vector<std::vector<double>> blocks;
    for (std::size_t first = 0; first + kBlock <= d.size(); first += kBlock) {
        bool same = true;
        for (std::size_t w = 0; w < kBlock; ++w) same = same && d[first + w].size() == n;
        if (!same) break;
        std::vector<double>& block = blocks.emplace_back(n * kBlock);
        for (std::size_t w = 0; w < kBlock; ++w)
            for (std::size_t j = 0; j < n; ++j) block[j * kBlock + w] = d[first + w][j];
    }
    return blocks;
}

// Σ de[j]·d_w[j] over j < n for the kBlock variables w of one block.
void block_sums(std::span<const double> de, const std::vector<double>& block, double* out) {
    Lanes s0 = {}, s1 = {}, s2 = {}, s3 = {}, s4 = {}, s5 = {}, s6 = {}, s7 = {};
    const double* row = block.data();
    for (std::size_t j = 0; j < de.size(); ++j, row += kBlock) {
        const Lanes x = {de[j], de[j]};
        s0 += x * load_lanes(row);
        s1 += x * load_lanes(row + 2);
        s2 += x * load_lanes(row + 4);
        s3 += x * load_lanes(row + 6);
        s4 += x * load_lanes(row + 8);
        s5 += x * load_lanes(row + 10);
        s6 += x * load_lanes(row + 12);
        s7 += x * load_lanes(row + 14);
    }
    const Lanes all[] = {s0, s1, s2, s3, s4, s5, s6, s7};
    for (std::size_t w = 0; w < kBlock; ++w) out[w] = all[w / 2][w % 2];
}

// Σ d_e[j]·d_i[j] over the first min(n_e, n_i) positions for each i below
// `count`: whole blocks of equal lengths through block_sums, the rest one
// pair at a time.
void cross_sums(std::span<const double> de, std::span<const std::vector<double>> d,
                std::span<const std::vector<double>> blocks, std::size_t count, double* out) {
    std::size_t i = 0;
    if (!blocks.empty() && de.size() * kBlock == blocks.front().size())
        for (; i + kBlock <= count && i / kBlock < blocks.size(); i += kBlock)
            block_sums(de, blocks[i / kBlock], out + i);
    for (; i < count; ++i) {
        const std::size_t m = std::min(de.size(), d[i].size());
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
            devs[e][j] = x[j] - m;
            ss += devs[e][j] * devs[e][j];
        }
        squares[e] = ss;
    }
    const auto blocks = interleave(devs, k ? devs.front().size() : 0);
    ReportGrid grid;
    std::vector<double> sums(k);
    for (std::size_t e = 0; e < k; ++e) {
        const auto re = static_cast<std::uint32_t>(e + 1);
        grid.put_text(0, re, (*vars)[e].name);
        grid.put_text(re, 0, (*vars)[e].name);
        const double ne = static_cast<double>(devs[e].size());
        cross_sums(devs[e], devs, blocks, e, sums.data());
        for (std::size_t i = 0; i <= e; ++i) {
            const auto ci = static_cast<std::uint32_t>(i + 1);
            Value v;
            if (kind == Matrix::Correlation) {
                if (i == e)
                    v = Value::number(1);
                else if (devs[e].empty() || !(squares[e] * squares[i] > 0))
                    v = Value::error(ErrorKind::Div0);
                else
                    v = number_value(sums[i] / std::sqrt(squares[e] * squares[i]));
            } else if (devs[e].empty()) {
                v = Value::error(ErrorKind::Div0);
            } else {
                v = number_value((i == e ? squares[e] : sums[i]) / ne);
            }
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
