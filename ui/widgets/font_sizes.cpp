// ui/widgets/font_sizes.cpp — the listed font sizes and size texts.
#include "ui/widgets/font_sizes.h"

#include <array>
#include <charconv>
#include <cmath>

namespace calvix::ui {

namespace {

// Holds the offered sizes as fixed texts and converts between a size and its text in both
// directions. The two conversions don't consult the list, so a size that isn't listed, such as
// 10.5, is still shown and read. Nothing here changes at run time.
constexpr std::array<std::string_view, 16> kFontSizes = {
    "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};

}  // namespace

std::span<const std::string_view> listed_font_sizes() noexcept {
    return kFontSizes;
}

std::string font_size_text(float size) {
    // Finiteness is tested first and the bound keeps the value inside long long, as casting an
    // infinite or huge float would be undefined. Whole sizes go this way because the shortest form
    // from to_chars may use an exponent: 100000 would come out as "1e+05".
    if (std::isfinite(size) && size == std::floor(size) && std::fabs(size) < 1e9f)
        return std::to_string(static_cast<long long>(size));
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), size);
    return std::string(buffer.data(), ec == std::errc() ? end : buffer.data());
}

std::optional<double> parse_font_size(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reading must reach the end, so "12pt" and "10,5" give none; from_chars also accepts "inf"
    // and "nan", which the last test turns away.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace calvix::ui
