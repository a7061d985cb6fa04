// chart/trend/trend_text.cpp — coefficient texts and equations.
#include "chart/trend/trend_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/general_format.h"

namespace calvix::chart {

// Formats numbers and fits as the texts shown for a trendline. Single coefficients are rounded to
// a short form, and polynomial and logarithmic equations are joined from signed terms, while
// exponential and power equations have a fixed pattern. All of them read the raw coefficients of a
// fit, which for the exponential and power kinds hold the logarithm of the leading factor.
std::string format_coefficient(double v) {
    if (v == 0) return "0";
    if (!std::isfinite(v)) return "#NUM!";
    const double mag = std::fabs(v);
    if (mag >= 1e-4 && mag < 1e11) {
        char buf[64];
        // Below 1e11 the digits, sign and four decimals take far less than 64 characters, so the
        // conversion has room.
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
        return strip_trailing_zeros(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
    }
    return format_scientific(v, 5);
}

std::string join_terms(std::span<const std::pair<double, std::string_view>> terms) {
    std::string out = "y = ";
    bool any = false;
    for (const auto& [c, name] : terms) {
        // The magnitude is formatted alone because the sign goes into the separator. Only an exact
        // zero yields "0": the smallest fixed value still prints as 0.0001.
        const std::string t = format_coefficient(std::fabs(c));
        if (t == "0") continue;
        if (!any) {
            if (c < 0) out += '-';
        } else {
            out += c < 0 ? " - " : " + ";
        }
        any = true;
        // The comparison uses the rounded text, so 1.00004 also counts as 1 and prints just "x". A
        // constant term has an empty name and keeps its 1.
        if (!(t == "1" && !name.empty())) out += t;
        out += name;
    }
    if (!any) out += '0';
    return out;
}

std::string trendline_equation_text(const TrendFit& fit) {
    // A coefficient beyond the end of raw reads as 0.
    auto coef = [&](std::size_t k) { return k < fit.raw.size() ? fit.raw[k] : 0.0; };
    switch (fit.kind) {
        case TrendKind::Exponential:
            // Raw values of ln 2 and -0.5 give "y = 2e^(-0.5x)".
            return "y = " + format_coefficient(std::exp(coef(0))) + "e^(" +
                   format_coefficient(coef(1)) + "x)";
        case TrendKind::Power:
            return "y = " + format_coefficient(std::exp(coef(0))) + "x^" +
                   format_coefficient(coef(1));
        case TrendKind::Logarithmic: {
            const std::array<std::pair<double, std::string_view>, 2> terms{
                std::pair{coef(1), std::string_view("ln(x)")},
                std::pair{coef(0), std::string_view()}};
            return join_terms(terms);
        }
        default: {
            static constexpr std::array<std::string_view, 7> kNames{
                "", "x", "x\u00b2", "x\u00b3", "x\u2074", "x\u2075", "x\u2076"};
            std::vector<std::pair<double, std::string_view>> terms;
            // Taking at least 1 before subtracting keeps an empty raw from wrapping around, and
            // the cap of 6 stays within kNames.
            const std::size_t top =
                std::min<std::size_t>(std::max<std::size_t>(fit.raw.size(), 1) - 1, 6);
            // Highest power first, the order in which join_terms writes them.
            for (std::size_t k = top + 1; k-- > 0;) terms.emplace_back(coef(k), kNames[k]);
            return join_terms(terms);
        }
    }
}

std::string r_squared_text(const TrendFit& fit) {
    return "R\u00b2 = " + (fit.r2_valid ? format_coefficient(fit.r2) : std::string("#N/A"));
}

std::string trendline_default_name(const model::TrendlineKind& kind, std::string_view series_name) {
    std::string label;
    switch (kind.kind()) {
        case TrendKind::Linear:
            label = "Linear";
            break;
        case TrendKind::Exponential:
            label = "Expon.";
            break;
        case TrendKind::Logarithmic:
            label = "Log.";
            break;
        case TrendKind::Polynomial:
            label = "Poly.";
            break;
        case TrendKind::Power:
            label = "Power";
            break;
        case TrendKind::MovingAverage:
            // Uses the clamped window, so a period of 300 is named as 255.
            label = std::to_string(moving_average_period(kind)) + " per. Mov. Avg.";
            break;
    }
    return label + " (" + std::string(series_name) + ")";
}

}  // namespace calvix::chart
