// chart/series_color.cpp — accent colours tinted in rounds.
#include "chart/series_color.h"

#include <array>

#include "model/styles/color.h"
#include "model/styles/theme.h"

namespace calvix::chart {

namespace {

// One tint per round of six accents. The first is 0.0, so the first six positions show the theme's
// accents untinted.
constexpr std::array<double, 6> kRoundTints{0.0, 0.4, -0.25, 0.6, -0.5, 0.2};

}  // namespace

Rgba to_rgba(const model::Rgb& rgb) {
    return Rgba::from_channels(rgb.r, rgb.g, rgb.b);
}

Rgba label_color_on(Rgba fill) {
    const float lum = 0.299f * static_cast<float>(fill.r()) +
                      0.587f * static_cast<float>(fill.g()) + 0.114f * static_cast<float>(fill.b());
    return lum < 150.0f ? Rgba::from_rgb(0xFFFFFF) : Rgba::from_rgb(0x262626);
}

Rgba accent_color(const model::Theme& theme, std::size_t index) {
    // Relies on the six accent slots standing next to each other in the theme, starting at
    // Accent1.
    const std::uint32_t accent =
        theme.colors[static_cast<std::size_t>(model::ThemeSlot::Accent1) + index % 6];
    // Index 7 is the second accent in round 1, tinted 0.4. Index 36 wraps round to the same colour
    // as index 0.
    return to_rgba(model::apply_tint(model::rgb_from_u32(accent), kRoundTints[(index / 6) % 6]));
}

Rgba default_series_color(std::size_t index) {
    static const model::Theme theme = model::Theme::default_theme();
    return accent_color(theme, index);
}

}  // namespace calvix::chart
