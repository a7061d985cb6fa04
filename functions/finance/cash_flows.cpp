// functions/finance/cash_flows.cpp — NPV, XNPV, IRR, XIRR and MIRR.
//
// Periodic flows are discounted by repeated multiplication by (1 + rate);
// dated flows over (date - first date) / 365 years.
#include <cmath>
#include <vector>

#include "core/value_convert.h"
#include "functions/finance/finance_functions.h"
#include "functions/finance/finance_reader.h"
#include "functions/finance/solve_rate.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

struct DatedFlows {
    std::vector<double> values;
    // Years from the first date: (date - first date) / 365.
    std::vector<double> years;
};

std::expected<double, ErrorKind> flow_value(const Value& v) {
    if (v.is_number()) return v.as_number();
    if (v.is_error()) return std::unexpected(v.as_error());
    return std::unexpected(ErrorKind::Value);
}

std::expected<double, ErrorKind> flow_date(const Value& v) {
    if (v.is_number()) return std::trunc(v.as_number());
    if (v.is_error()) return std::unexpected(v.as_error());
    if (v.is_text()) {
        if (std::optional<double> x = text_to_number_1900(v.as_text())) return std::trunc(*x);
    }
    return std::unexpected(ErrorKind::Value);
}

// The values and dates of XNPV and XIRR, position by position.
std::expected<DatedFlows, ErrorKind> cash_flow_dates(const Value& values_arg,
                                                     const Value& dates_arg) {
    const ArrayView values = value_as_array(values_arg);
    const ArrayView dates = value_as_array(dates_arg);
    const std::vector<Value>& vs = values.array().data;
    const std::vector<Value>& ds = dates.array().data;
    if (vs.size() != ds.size() || vs.empty()) return std::unexpected(ErrorKind::Num);
    DatedFlows flows;
    flows.values.reserve(vs.size());
    std::vector<double> days;
    days.reserve(ds.size());
    for (std::size_t i = 0; i < vs.size(); ++i) {
        std::expected<double, ErrorKind> v = flow_value(vs[i]);
        if (!v) return std::unexpected(v.error());
        std::expected<double, ErrorKind> d = flow_date(ds[i]);
        if (!d) return std::unexpected(d.error());
        flows.values.push_back(*v);
        days.push_back(*d);
    }
    const double first = days.front();
    flows.years.reserve(days.size());
    for (double d : days) {
        if (!(d >= 0.0 && d >= first)) return std::unexpected(ErrorKind::Num);
        flows.years.push_back((d - first) / 365.0);
    }
    return flows;
}

double dated_present_value(const DatedFlows& flows, double rate) {
    const double base = 1.0 + rate;
    double sum = 0.0;
    for (std::size_t i = 0; i < flows.values.size(); ++i)
        sum += flows.values[i] / std::pow(base, flows.years[i]);
    return sum;
}

bool has_both_signs(const std::vector<double>& values) {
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
    if (rate == -1.0) return finish_result(ErrorKind::Div0);
    std::expected<std::vector<double>, ErrorKind> flows = collect_numbers(args.subspan(1));
    if (!flows) return finish_result(flows.error());
    double factor = 1.0;
    double sum = 0.0;
    for (double flow : *flows) {
        factor *= 1.0 + rate;
        sum += flow / factor;
    }
    return finish_result(sum);
}

Value fn_xnpv(Args args, EvalContext&) {
    FinanceReader in(args);
    const double rate = in.number();
    if (in.failed()) return finish_result(in.error());
    if (rate <= -1.0) return finish_result(ErrorKind::Num);
    if (args.size() < 3) return finish_result(ErrorKind::Value);
    std::expected<DatedFlows, ErrorKind> flows = cash_flow_dates(args[1].value, args[2].value);
    if (!flows) return finish_result(flows.error());
    return finish_result(dated_present_value(*flows, rate));
}

Value fn_irr(Args args, EvalContext&) {
    if (args.empty()) return finish_result(ErrorKind::Value);
    std::expected<std::vector<double>, ErrorKind> flows = value_numbers(args[0].value);
    if (!flows) return finish_result(flows.error());
    std::expected<double, ErrorKind> guess = arg_number_or(args, 1, 0.1);
    if (!guess) return finish_result(guess.error());
    if (!has_both_signs(*flows)) return finish_result(ErrorKind::Num);
    auto npv = [&](double r) {
        double factor = 1.0;
        double sum = 0.0;
        for (double flow : *flows) {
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
    std::expected<DatedFlows, ErrorKind> flows = cash_flow_dates(args[0].value, args[1].value);
    if (!flows) return finish_result(flows.error());
    std::expected<double, ErrorKind> guess = arg_number_or(args, 2, 0.1);
    if (!guess) return finish_result(guess.error());
    if (!has_both_signs(flows->values)) return finish_result(ErrorKind::Num);
    std::optional<double> rate =
        solve_rate([&](double r) { return dated_present_value(*flows, r); }, *guess);
    if (!rate) return finish_result(ErrorKind::Num);
    return finish_result(*rate);
}

Value fn_mirr(Args args, EvalContext&) {
    if (args.empty()) return finish_result(ErrorKind::Value);
    std::expected<std::vector<double>, ErrorKind> flows = value_numbers(args[0].value);
    if (!flows) return finish_result(flows.error());
    FinanceReader in(args.subspan(1));
    const double finance_rate = in.number();
    const double reinvest_rate = in.number();
    if (in.failed()) return finish_result(in.error());
    const std::size_t n = flows->size();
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
    if (negative == 0.0) return finish_result(ErrorKind::Div0);
    const double periods = static_cast<double>(n - 1);
    return finish_result(
        std::pow(std::pow(1.0 + reinvest_rate, periods) * (-positive / negative), 1.0 / periods) -
        1.0);
}

}  // namespace calvix::functions
