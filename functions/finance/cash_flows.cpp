// functions/finance/cash_flows.cpp — NPV, XNPV, IRR, XIRR and MIRR.
//
// Periodic flows are discounted by repeated multiplication by (1 + rate);
// dated flows over (date - first date) / 365 years.
#include <cmath>
#include <vector>

#include "functions/finance/dated_flows.h"
#include "functions/finance/finance_functions.h"
#include "functions/finance/finance_reader.h"
#include "functions/finance/solve_rate.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Computes present values and rates of return from worksheet arguments, handing every outcome,
// number or error, to finish_result. NPV and XNPV discount at a given rate, while IRR and XIRR
// give solve_rate a present-value function and a starting guess, after has_both_signs has
// confirmed that money flows both ways. MIRR needs no search and uses a closed formula.
bool has_both_signs(const std::vector<double>& values) {
    // Zeros set neither flag, so {0, 5} fails just as {5} does.
    bool positive = false;
    bool negative = false;
    for (double v : values) {
        positive = positive || v > 0.0;
        negative = negative || v < 0.0;
    }
    return positive && negative;
}

}  // namespace

Value fn_npv(Args args, EvalContext&) {
    FinanceReader in(args);
    const double rate = in.number();
    if (in.failed()) return finish_result(in.error());
    // 1 + rate would be 0 and so would every discount factor.
    if (rate == -1.0) return finish_result(ErrorKind::Div0);
    calvix::Expected<std::vector<double>, ErrorKind> flows = collect_numbers(args.subspan(1));
    if (!flows) return finish_result(flows.error());
    double factor = 1.0;
    double sum = 0.0;
    for (double flow : *flows) {
        // Multiplying before dividing discounts even the first flow by one period: at 0.1, flows
        // of 110 and 121 give 100 + 100 = 200.
        factor *= 1.0 + rate;
        sum += flow / factor;
    }
    return finish_result(sum);
}

Value fn_xnpv(Args args, EvalContext&) {
    FinanceReader in(args);
    const double rate = in.number();
    if (in.failed()) return finish_result(in.error());
    // Dated flows use fractional years, and a base of zero or less has no usable fractional power.
    if (rate <= -1.0) return finish_result(ErrorKind::Num);
    if (args.size() < 3) return finish_result(ErrorKind::Value);
    calvix::Expected<DatedFlows, ErrorKind> flows = cash_flow_dates(args[1].value, args[2].value);
    if (!flows) return finish_result(flows.error());
    return finish_result(dated_present_value(*flows, rate));
}

Value fn_irr(Args args, EvalContext&) {
    if (args.empty()) return finish_result(ErrorKind::Value);
    calvix::Expected<std::vector<double>, ErrorKind> flows = value_numbers(args[0].value);
    if (!flows) return finish_result(flows.error());
    calvix::Expected<double, ErrorKind> guess = arg_number_or(args, 1, 0.1);
    if (!guess) return finish_result(guess.error());
    // Without both signs the sum cannot cross zero at any rate above -1, so there is no rate to
    // search for.
    if (!has_both_signs(*flows)) return finish_result(ErrorKind::Num);
    auto npv = [&](double r) {
        double factor = 1.0;
        double sum = 0.0;
        for (double flow : *flows) {
            // Dividing before multiplying leaves the first flow undiscounted, unlike fn_npv. The
            // two sums differ by a factor of 1 + r, which does not move the root: -100 and 110
            // give 0 at 0.1.
            sum += flow / factor;
            factor *= 1.0 + r;
        }
        return sum;
    };
    std::optional<double> rate = solve_rate(npv, *guess);
    if (!rate) return finish_result(ErrorKind::Num);
    return finish_result(*rate);
}

Value fn_xirr(Args args, EvalContext&) {
    if (args.size() < 2) return finish_result(ErrorKind::Value);
    calvix::Expected<DatedFlows, ErrorKind> flows = cash_flow_dates(args[0].value, args[1].value);
    if (!flows) return finish_result(flows.error());
    calvix::Expected<double, ErrorKind> guess = arg_number_or(args, 2, 0.1);
    if (!guess) return finish_result(guess.error());
    if (!has_both_signs(flows->values)) return finish_result(ErrorKind::Num);
    // Takes the place of the lambda in fn_irr, for flows at uneven dates.
    DatedFlowSums npv(*flows);
    std::optional<double> rate = solve_rate(npv, *guess);
    if (!rate) return finish_result(ErrorKind::Num);
    return finish_result(*rate);
}

// Discounts inflows at the reinvestment rate and outflows at the finance rate, then grows the
// ratio over n - 1 periods. For -100, 60, 72 with a reinvestment rate of 0.2, the inflows are
// worth 50 + 50 = 100, and the square root of 1.44 * 100 / 100, less 1, is 0.2.
Value fn_mirr(Args args, EvalContext&) {
    if (args.empty()) return finish_result(ErrorKind::Value);
    calvix::Expected<std::vector<double>, ErrorKind> flows = value_numbers(args[0].value);
    if (!flows) return finish_result(flows.error());
    FinanceReader in(args.subspan(1));
    const double finance_rate = in.number();
    const double reinvest_rate = in.number();
    if (in.failed()) return finish_result(in.error());
    const std::size_t n = flows->size();
    // A single flow spans no period, and the exponent 1 / periods would divide by zero.
    if (n < 2) return finish_result(ErrorKind::Div0);
    double positive = 0.0;
    double negative = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double flow = (*flows)[i];
        const auto period = static_cast<double>(i);
        if (flow > 0.0) {
            positive += flow / std::pow(1.0 + reinvest_rate, period);
        } else if (flow < 0.0) {
            negative += flow / std::pow(1.0 + finance_rate, period);
        }
    }
    // Only missing outflows are an error, as they are the divisor; missing inflows make the ratio
    // 0 and the result -1.
    if (negative == 0.0) return finish_result(ErrorKind::Div0);
    const double periods = static_cast<double>(n - 1);
    return finish_result(
        std::pow(std::pow(1.0 + reinvest_rate, periods) * (-positive / negative), 1.0 / periods) -
        1.0);
}

}  // namespace calvix::functions
