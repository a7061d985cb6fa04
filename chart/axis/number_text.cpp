// chart/axis/number_text.cpp — formatting numbers for axes and data labels.
#include "chart/axis/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/general_format.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "core/value.h"
#include "numfmt/format_cache.h"
#include "numfmt/rendered_text.h"

namespace calvix::chart {

namespace {

// Turns a number into the text shown on an axis or in a data label. series_number_format decides
// once whether a code counts as General, and chart_number_text uses that flag to choose the path.
// Values are made finite, limited and snapped to zero first, so the compiled format and the
// General path start from the same number.
constexpr double kValueLimit = 1e300;

// The first `count` characters of `text`.
std::string first_chars(std::string text, std::size_t count) {
    std::size_t pos = 0;
    // Moving by whole code points keeps the cut from splitting a multi-byte character.
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) next_code_point(text, pos);
    text.resize(pos);
    return text;
}

std::string fixed_text(double v, int decimals) {
    char buf[400];
    // to_chars writes no terminating zero, so the text is built from the returned end pointer.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (res.ec != std::errc{}) return format_general(v);
    std::string text(buf, res.ptr);
    const std::string_view digits = std::string_view(text).substr(text.find_first_not_of('-'));
    // Rounding can leave only zeros: -0.04 with one decimal gives "-0.0", which becomes a plain
    // "0".
    if (digits.find_first_not_of("0.") == std::string_view::npos) return "0";
    return text;
}

}  // namespace

SeriesNumberFormat series_number_format(std::string_view code) {
    const std::string_view trimmed = trim_white_space(code);
    if (trimmed.empty() || eq_ignore_ascii_case(trimmed, "General"))
        return {numfmt::compile_number_format_cached("General"), true};
    return {numfmt::compile_number_format_cached(code), false};
}

std::string chart_number_text(const SeriesNumberFormat& format, double v,
                              std::optional<double> step) {
    v = std::isfinite(v) ? std::clamp(v, -kValueLimit, kValueLimit) : 0.0;
    const bool has_step = step && std::isfinite(*step) && *step > 0;
    if (step && *step > 0 && std::fabs(v / *step) < 1e-9) v = 0;
    if (!format.is_general && format.format) {
        return first_chars(format.format->render(Value::number(v), false).text,
                           kMaxChartNumberChars);
    }
    if (v == 0) return "0";
    const double mag = std::fabs(v);
    if (has_step && mag >= 1e-9 && mag < 1e11) {
        // A step of 0.05 has a log10 of about -1.3, floored to -2, so two decimals; a step of 20
        // gives -1, raised to 0.
        const int decimals =
            static_cast<int>(std::clamp(-std::floor(std::log10(*step)), 0.0, 10.0));
        return fixed_text(v, decimals);
    }
    return format_general(v);
}

}  // namespace calvix::chart
