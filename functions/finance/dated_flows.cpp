// functions/finance/dated_flows.cpp — dated cash flows and their present value.
#include "functions/finance/dated_flows.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "core/value_convert.h"
#include "functions/args.h"

namespace calvix::functions {

namespace {

constexpr double kDaysPerYear = 365.0;
// The longest run of factors found by multiplication before the next one is
// computed directly: each multiplication may add half a unit in the last
// place, and the step factor's own rounding repeats along the run.
constexpr std::size_t kRunLength = 64;
// Gaps between neighbouring dates up to this many days reuse one step factor
// per gap; a longer gap starts a new run.
constexpr std::int64_t kMaxStepGap = 64;
constexpr std::size_t kMaxRates = 3;

// Runs f(0) … f(Count - 1) written out, so the per-rate values of the hot
// loop stay in registers.
template <std::size_t Count, class F>
inline void for_each_rate(F&& f) {
    [&]<std::size_t... J>(std::index_sequence<J...>) {
        (f(J), ...);
    }
    (std::make_index_sequence<Count>{});
}

[[nodiscard]] calvix::Expected<double, ErrorKind> flow_value(const Value& v) {
    if (v.is_number()) return v.as_number();
    if (v.is_error()) return std::unexpected(v.as_error());
    return std::unexpected(ErrorKind::Value);
}

[[nodiscard]] calvix::Expected<double, ErrorKind> flow_date(const Value& v) {
    if (v.is_number()) return std::trunc(v.as_number());
    if (v.is_error()) return std::unexpected(v.as_error());
    if (v.is_text()) {
        if (std::optional<double> x = text_to_number_1900(v.as_text())) return std::trunc(*x);
    }
    return std::unexpected(ErrorKind::Value);
}

}  // namespace

calvix::Expected<DatedFlows, ErrorKind> cash_flow_dates(const Value& values_arg,
                                                        const Value& dates_arg) {
    const ArrayView values = value_as_array(values_arg);
    const ArrayView dates = value_as_array(dates_arg);
    const std::vector<Value>& vs = values.array().data;
    const std::vector<Value>& ds = dates.array().data;
    if (vs.size() != ds.size() || vs.empty()) return std::unexpected(ErrorKind::Num);
    DatedFlows flows;
    flows.values.reserve(vs.size());
    std::vector<double> dates_read;
    dates_read.reserve(ds.size());
    for (std::size_t i = 0; i < vs.size(); ++i) {
        calvix::Expected<double, ErrorKind> v = flow_value(vs[i]);
        if (!v) return std::unexpected(v.error());
        calvix::Expected<double, ErrorKind> d = flow_date(ds[i]);
        if (!d) return std::unexpected(d.error());
        flows.values.push_back(*v);
        dates_read.push_back(*d);
    }
    const double first = dates_read.front();
    flows.days.reserve(dates_read.size());
    for (double d : dates_read) {
        // Dates past any calendar are refused with the rest, so the day
        // counts fit comfortably.
        if (!(d >= 0.0 && d >= first && d < 1e15)) return std::unexpected(ErrorKind::Num);
        flows.days.push_back(static_cast<std::int64_t>(d - first));
    }
    return flows;
}

double dated_present_value(const DatedFlows& flows, double rate) {
    const double base = 1.0 + rate;
    double sum = 0.0;
    for (std::size_t i = 0; i < flows.values.size(); ++i) {
        sum += flows.values[i] / std::pow(base, static_cast<double>(flows.days[i]) / kDaysPerYear);
    }
    return sum;
}

DatedFlowSums::DatedFlowSums(const DatedFlows& flows) : flows_(flows) {
    const std::size_t n = flows.values.size();
    in_order_ = std::is_sorted(flows.days.begin(), flows.days.end());
    if (!in_order_) {
        by_day_.resize(n);
        std::iota(by_day_.begin(), by_day_.end(), 0u);
        std::stable_sort(by_day_.begin(), by_day_.end(), [&](std::uint32_t a, std::uint32_t b) {
            return flows.days[a] < flows.days[b];
        });
        terms_.resize(n * kMaxRates);
    }
    // Which factors are computed directly and which by a step from the last.
    plan_.reserve(n);
    std::array<bool, kMaxStepGap + 1> used{};
    std::int64_t last_day = 0;
    std::size_t run = kRunLength;  // the first factor is computed directly
    for (std::size_t pos = 0; pos < n; ++pos) {
        const std::size_t i = in_order_ ? pos : by_day_[pos];
        const std::int64_t gap = flows.days[i] - last_day;
        if (run >= kRunLength || gap > kMaxStepGap) {
            plan_.push_back(kDirect);
            run_starts_.push_back(static_cast<std::uint32_t>(pos));
            run_days_.push_back(flows.days[i]);
            run = 0;
        } else {
            plan_.push_back(static_cast<std::int32_t>(gap));
            used[gap] = true;
            if (gap > 0) ++run;
        }
        last_day = flows.days[i];
    }
    for (std::int32_t gap = 1; gap <= kMaxStepGap; ++gap) {
        if (used[gap]) gaps_.push_back(gap);
    }
    direct_.resize(run_days_.size() * kMaxRates);
}

double DatedFlowSums::operator()(double rate) {
    double out = 0.0;
    sums<1>(&rate, &out);
    return out;
}

std::array<double, 3> DatedFlowSums::three_points(double rate, double h) {
    const std::array<double, 3> rates{rate, rate + h, rate - h};
    std::array<double, 3> out{};
    sums<3>(rates.data(), out.data());
    return out;
}

template <std::size_t Count>
void DatedFlowSums::sums(const double* rates, double* out) {
    // The log of each base; a base that is not positive takes the direct
    // powers, which give its infinities and NaNs as they are.
    std::array<double, Count> log_base{};
    for (std::size_t j = 0; j < Count; ++j) {
        const double base = 1.0 + rates[j];
        if (!(base > 0.0) || !std::isfinite(base)) {
            for (std::size_t k = 0; k < Count; ++k) out[k] = dated_present_value(flows_, rates[k]);
            return;
        }
        log_base[j] = std::log(base);
    }
    // The step factor of each gap in days that the flows use; a gap of 0
    // keeps the factor exactly.
    std::array<std::array<double, Count>, kMaxStepGap + 1> step;
    step[0].fill(1.0);
    for (std::int32_t gap : gaps_) {
        const double years = static_cast<double>(gap) / kDaysPerYear;
        for_each_rate<Count>([&](std::size_t j) { step[gap][j] = std::exp(-years * log_base[j]); });
    }
    // The factors that start each run, all computed before the walk: the
    // powers are independent of one another, so they overlap, and the walk
    // below is left with nothing but its multiplications and additions.
    double* direct = direct_.data();
    for (std::size_t r = 0; r < run_days_.size(); ++r) {
        const double years = static_cast<double>(run_days_[r]) / kDaysPerYear;
        for_each_rate<Count>(
            [&](std::size_t j) { direct[r * Count + j] = std::exp(-years * log_base[j]); });
    }
    std::array<double, Count> sum{};
    if (in_order_) {
        walk<Count, true>(step.data()->data(), sum.data());
    } else {
        walk<Count, false>(step.data()->data(), sum.data());
    }
    for (std::size_t j = 0; j < Count; ++j) out[j] = sum[j];
}

template <std::size_t Count, bool InOrder>
void DatedFlowSums::walk(const double* step, double* sum_out) {
    const std::size_t n = flows_.values.size();
    const double* values = flows_.values.data();
    const std::int32_t* plan = plan_.data();
    const double* direct = direct_.data();
    double* terms = terms_.data();
    // Flows already in date order are summed as their terms are made, each
    // rate's sum in its own register.
    std::array<double, Count> sum{};
    auto add_term = [&](std::size_t pos, const std::array<double, Count>& factor) {
        if constexpr (InOrder) {
            const double value = values[pos];
            for_each_rate<Count>([&](std::size_t j) { sum[j] += value * factor[j]; });
        } else {
            const std::size_t i = by_day_[pos];
            double* term = terms + i * Count;
            const double value = values[i];
            for_each_rate<Count>([&](std::size_t j) { term[j] = value * factor[j]; });
        }
    };
    // Run by run: the run's first factor was computed directly, the others
    // follow by their gaps' step factors.
    for (std::size_t r = 0; r < run_starts_.size(); ++r) {
        const std::size_t begin = run_starts_[r];
        const std::size_t end = r + 1 < run_starts_.size() ? run_starts_[r + 1] : n;
        std::array<double, Count> factor;
        for_each_rate<Count>([&](std::size_t j) { factor[j] = direct[r * Count + j]; });
        add_term(begin, factor);
        for (std::size_t pos = begin + 1; pos < end; ++pos) {
            const double* by = step + static_cast<std::size_t>(plan[pos]) * Count;
            for_each_rate<Count>([&](std::size_t j) { factor[j] *= by[j]; });
            add_term(pos, factor);
        }
    }
    // Otherwise they are summed in their own order, the sums of all rates
    // side by side.
    if constexpr (!InOrder) {
        for (std::size_t i = 0; i < n; ++i) {
            const double* term = terms + i * Count;
            for_each_rate<Count>([&](std::size_t j) { sum[j] += term[j]; });
        }
    }
    for (std::size_t j = 0; j < Count; ++j) sum_out[j] = sum[j];
}

}  // namespace calvix::functions
