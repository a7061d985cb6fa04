// functions/forecast/ets_model.h — additive (AAA) triple exponential
// smoothing in error-correction form: the initial state, the smoothing
// recursion, and the search for the smoothing parameters.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace calvix::functions::forecast {

struct EtsState {
    double level = 0;
    double trend = 0;
    std::vector<double> seasonal;  // m indices; empty without seasonality
};

struct EtsModel {
    std::vector<double> seasonal;  // after the final pass
    double level = 0;
    double trend = 0;
    double sse = 0;
    std::vector<double> residuals;  // one-step errors of the final pass
    double alpha = 0;
    double beta = 0;  // relative: the trend moves by alpha·beta times the error
    double gamma = 0;
    std::uint64_t m = 0;  // seasonal period; 0 without seasonality
    std::uint64_t n = 0;
};

// The initial level, trend and (m >= 2) seasonal indices of a series.
EtsState ets_initial_state(std::span<const double> y, std::uint64_t m);

// Σ of the squared one-step errors from `initial`, +infinity when not finite.
double ets_sse(std::span<const double> y, const EtsState& initial, double alpha, double beta,
               double gamma);

// The fitted model: a grid search, then Nelder–Mead (at most 400
// iterations) over the parameters in [0, 1], then a final pass. A period
// below 2 means no seasonality.
EtsModel ets_fit(std::span<const double> y, std::uint64_t m);

}  // namespace calvix::functions::forecast
