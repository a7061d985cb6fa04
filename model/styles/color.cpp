// model/styles/color.cpp — resolving colours through the theme, HSL tinting and
// hexadecimal colour text.
#include "model/styles/color.h"

#include <algorithm>
#include <cmath>

#include "core/unicode.h"
#include "model/styles/theme.h"

namespace calvix::model {

namespace {

// One channel of the HSL-to-RGB conversion, h being the channel's hue.
double hue_to_channel(double p, double q, double h) noexcept {
    // The callers add or subtract a third from a hue in 0..1, so h lies within -1/3..4/3 and one
    // wrap is enough.
    if (h < 0) h += 1;
    if (h > 1) h -= 1;
    if (h < 1.0 / 6) return p + (q - p) * 6 * h;
    if (h < 1.0 / 2) return q;
    if (h < 2.0 / 3) return p + (q - p) * (2.0 / 3 - h) * 6;
    return p;
}

// A channel in 0..1 to 0..255, halves away from zero, clamped.
std::uint8_t to_byte(double unit) noexcept {
    double v = std::round(unit * 255);
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

// The value 0 to 15, or -1 for any other character; test the sign before shifting the result into
// an unsigned value.
int hex_digit(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Rgb> Color::to_rgb(const Theme& theme) const noexcept {
    switch (kind_) {
        case Kind::Auto:
            return std::nullopt;
        case Kind::Rgb:
            return rgb_from_u32(value_);
        case Kind::Theme: {
            std::uint32_t slot = index_ < theme.colors.size() ? theme.colors[index_] : 0;
            // Tints are stored in thousandths: -250 becomes -0.25, a quarter darker.
            return apply_tint(rgb_from_u32(slot), tint_ / 1000.0);
        }
    }
    return std::nullopt;
}

Rgb apply_tint(Rgb color, double tint) noexcept {
    if (tint == 0) return color;

    const double r = color.r / 255.0;
    const double g = color.g / 255.0;
    const double b = color.b / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double lightness = (max + min) / 2;
    double hue = 0;
    double saturation = 0;
    if (max != min) {
        const double d = max - min;
        // Since max and min differ here, neither divisor can be zero.
        saturation = lightness > 0.5 ? d / (2 - max - min) : d / (max + min);
        if (max == r) {
            // The 6 keeps the hue from going negative: r 1, g 0, b 0.5 gives -0.5 + 6 = 5.5, then
            // 5.5 / 6, about 0.917.
            hue = (g - b) / d + (g < b ? 6 : 0);
        } else if (max == g) {
            hue = (b - r) / d + 2;
        } else {
            hue = (r - g) / d + 4;
        }
        hue /= 6;
    }

    // A negative tint scales lightness towards 0, a positive one covers that share of the way to
    // 1. From 0.4, a tint of -0.5 gives 0.2 and 0.5 gives 0.7.
    double l = tint < 0 ? lightness * (1 + tint) : lightness * (1 - tint) + tint;
    // A stored tint may pass 1000 either way, which would push l out of range.
    l = std::clamp(l, 0.0, 1.0);

    if (saturation == 0) {
        const std::uint8_t grey = to_byte(l);
        return Rgb{grey, grey, grey};
    }
    // q is the highest channel and p the lowest, with l midway: l 0.7 at full saturation gives q 1
    // and p 0.4.
    const double q = l < 0.5 ? l * (1 + saturation) : l + saturation - l * saturation;
    const double p = 2 * l - q;
    return Rgb{to_byte(hue_to_channel(p, q, hue + 1.0 / 3)), to_byte(hue_to_channel(p, q, hue)),
               to_byte(hue_to_channel(p, q, hue - 1.0 / 3))};
}

std::optional<std::uint32_t> parse_rgb_hex(std::string_view text) noexcept {
    text = trim_white_space(text);
    while (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() == 8) {
        text.remove_prefix(2);  // the alpha pair is not examined
    } else if (text.size() != 6) {
        return std::nullopt;
    }
    // Exactly six digits remain, so the value fits in 24 bits and the shifts cannot overflow.
    std::uint32_t value = 0;
    for (char c : text) {
        const int d = hex_digit(c);
        if (d < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    return value;
}

}  // namespace calvix::model
