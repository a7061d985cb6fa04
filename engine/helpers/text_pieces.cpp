// engine/helpers/text_pieces.cpp — words and ink points.
#include "engine/helpers/text_pieces.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "core/unicode.h"

namespace calvix::engine {

namespace {

bool is_word_char(char32_t c) noexcept {
    return c == '\'' || is_alphabetic(c) || is_numeric(c);
}

// A whole number in decimal syntax (optional sign, digits with fraction and
// exponent) or inf, infinity, nan in any case; nothing else around it.
std::optional<float> whole_float(std::string_view text) {
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    if (text.find('(') != std::string_view::npos) return std::nullopt;  // no nan(...) forms
    // Read as a double first, so that a value beyond the float range still
    // becomes the float it rounds to (an infinity or zero).
    double value = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (end != text.data() + text.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        const bool tiny = text.find_first_of("eE") != std::string_view::npos &&
                          text.find('-', text.find_first_of("eE")) != std::string_view::npos;
        value = tiny ? 0.0 : HUGE_VAL;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    const float f = static_cast<float>(value);
    return negative ? -f : f;
}

}  // namespace

std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = next_code_point(text, i);
        if (is_word_char(c)) {
            word.append(text.substr(start, i - start));
        } else if (!word.empty()) {
            out.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

std::vector<std::pair<float, float>> parse_ink_points(std::string_view text) {
    std::vector<std::pair<float, float>> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        const std::size_t comma = piece.find(',');
        if (comma == std::string_view::npos) continue;
        const auto x = whole_float(piece.substr(0, comma));
        const auto y = whole_float(piece.substr(comma + 1));
        // A non-finite point could not be saved (the JSON writer refuses
        // such numbers), so it is dropped like an unreadable one.
        if (x && y && std::isfinite(*x) && std::isfinite(*y)) out.emplace_back(*x, *y);
    }
    return out;
}

}  // namespace calvix::engine
