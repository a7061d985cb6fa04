// functions/finance/dated_flows.h — cash flows on given dates (XNPV, XIRR):
// reading the values and dates, and their present value at a rate.
//
// Every flow is discounted over (date - first date) / 365 years. Dates are
// whole days, so the discount factors of one rate are powers of one daily
// factor; DatedFlowSums uses that to find the factors of a run of nearby
// dates by multiplication from one directly computed factor. Every term stays
// within about a hundred units in the last place of the direct power (2e-14
// relative), far below what the rate finder's tolerances notice, while a
// flow costs one multiplication instead of one power.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/expected.h"
#include "core/value.h"

namespace calvix::functions {

struct DatedFlows {
    std::vector<double> values;
    // Whole days after the first date.
    std::vector<std::int64_t> days;
};

// The values and dates, position by position: the counts must match and not
// be 0 (#NUM!); a value must be a number, a date a number or numeric text
// (#VALUE!; an error element gives its kind); dates are truncated and must be
// >= 0 and not before the first date (#NUM!).
[[nodiscard]] calvix::Expected<DatedFlows, ErrorKind> cash_flow_dates(const Value& values,
                                                                      const Value& dates);

// The sum over the flows, in order, of value / (1 + rate)^(days / 365),
// written out directly.
double dated_present_value(const DatedFlows& flows, double rate);

// The same sums, evaluated many times over one set of flows (XIRR's rate
// finder).
class DatedFlowSums {
  public:
    explicit DatedFlowSums(const DatedFlows& flows);

    double operator()(double rate);
    // The sums at rate, rate + h and rate - h, in that order.
    std::array<double, 3> three_points(double rate, double h);

  private:
    // Fills `out` with the sums at each of Count rates.
    template <std::size_t Count>
    void sums(const double* rates, double* out);
    // Walks the flows in date order with the step factors (Count per gap)
    // and the run factors in direct_, giving the Count sums.
    template <std::size_t Count, bool InOrder>
    void walk(const double* step, double* sum);

    const DatedFlows& flows_;
    // Flow indices in ascending order of days, when the flows are not in
    // that order already.
    std::vector<std::uint32_t> by_day_;
    bool in_order_ = true;  // the flows' dates never decrease
    // Per position of by_day_: kDirect, or the gap in days to the previous
    // flow, whose step factor gives this one's.
    static constexpr std::int32_t kDirect = -1;
    std::vector<std::int32_t> plan_;
    std::vector<std::int32_t> gaps_;         // the gaps that occur, ascending
    std::vector<std::uint32_t> run_starts_;  // the kDirect positions, ascending
    std::vector<std::int64_t> run_days_;     // the day of each kDirect position, in order
    std::vector<double> direct_;             // the factors of those days, per rate
    std::vector<double> terms_;              // one discounted flow per flow and rate
};

}  // namespace calvix::functions
