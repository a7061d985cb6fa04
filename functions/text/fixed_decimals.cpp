// functions/text/fixed_decimals.cpp — fixed_text, DOLLAR and FIXED. Digits
// come from <charconv>, never from printf, so no locale can change them.
#include "functions/text/fixed_decimals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "functions/rounding.h"
#include "functions/text/text_args.h"

namespace calvix::functions {

namespace {

// The decimals of DOLLAR and FIXED: above 127 refused, below -308 clamped.
constexpr std::int64_t kMaxDecimals = 127;
constexpr std::int64_t kMinDecimals = -308;
// Rounded results must stay below this magnitude.
constexpr double kMaxFixedMagnitude = 1e300;

struct Rounded {
    double value;
    std::int64_t decimals;
};

// number and decimals read (decimals `fallback` when absent), then rounded
// half away from zero on the decimal digits.
[[nodiscard]] calvix::Expected<Rounded, ErrorKind> read_rounded(Args args) {
    auto number = arg_number(args, 0);
    if (!number) return std::unexpected(number.error());
    double decimals = 2;
    if (args.size() > 1) {
        auto d = arg_number(args, 1);
        if (!d) return std::unexpected(d.error());
        decimals = *d;
    }
    decimals = std::trunc(decimals);
    if (std::isnan(decimals) || decimals > kMaxDecimals) return std::unexpected(ErrorKind::Value);
    const auto d = static_cast<std::int64_t>(std::max(decimals, static_cast<double>(kMinDecimals)));
    const double r = round_decimal(*number, d);
    if (!std::isfinite(r) || std::fabs(r) >= kMaxFixedMagnitude)
        return std::unexpected(ErrorKind::Num);
    return Rounded{r, d};
}

}  // namespace

std::string fixed_text(double x, std::int64_t decimals, bool commas) {
    const int places = static_cast<int>(std::clamp<std::int64_t>(decimals, 0, 65'535));
    // 309 integer digits at most for a finite double, the point, the places.
    std::vector<char> buf(static_cast<std::size_t>(places) + 320);
    auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, places);
    const std::string_view digits(
        buf.data(), ec == std::errc() ? static_cast<std::size_t>(end - buf.data()) : 0);
    const std::size_t point = std::min(digits.find('.'), digits.size());
    std::string out;
    out.reserve(digits.size() + point / 3);
    for (std::size_t i = 0; i < point; ++i) {
        if (commas && i > 0 && (point - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    out.append(digits.substr(point));
    return out;
}

Value fn_dollar(Args args, EvalContext&) {
    auto r = read_rounded(args);
    if (!r) return Value::error(r.error());
    const std::string digits = fixed_text(std::fabs(r->value), r->decimals, true);
    return finish_result(
        Value::text_from_string(r->value < 0 ? "($" + digits + ")" : "$" + digits));
}

Value fn_fixed(Args args, EvalContext&) {
    auto r = read_rounded(args);
    if (!r) return Value::error(r.error());
    bool no_commas = false;
    if (args.size() > 2) {
        auto flag = arg_bool(args, 2);
        if (!flag) return Value::error(flag.error());
        no_commas = *flag;
    }
    std::string digits = fixed_text(std::fabs(r->value), r->decimals, !no_commas);
    return finish_result(Value::text_from_string(r->value < 0 ? "-" + digits : std::move(digits)));
}

}  // namespace calvix::functions
