// ui/grid/zoom_steps.cpp — zoom presets and the zoom animation step.
#include "ui/grid/zoom_steps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace calvix::ui::grid {

namespace {

// Picks zoom presets and computes animation steps, all in whole percent. The table must stay
// ascending, because stepping takes the candidates nearest first and reverses them when zooming
// out.
constexpr std::array<std::uint16_t, 22> kPresets{10,  12,  15,  18,  21,  25,  30,  35,
                                                 42,  50,  60,  70,  85,  100, 120, 140,
                                                 170, 200, 240, 280, 340, 400};

}  // namespace

std::span<const std::uint16_t> zoom_presets() noexcept {
    return kPresets;
}

std::vector<std::uint16_t> zoom_candidates(std::span<const std::uint16_t> presets, bool zoom_in,
                                           std::uint16_t current) {
    std::vector<std::uint16_t> out;
    for (const std::uint16_t p : presets)
        if (zoom_in ? p > current : p < current) out.push_back(p);
    return out;
}

std::uint16_t zoom_step(std::uint16_t current, bool zoom_in) {
    // Clamping first lets out-of-range zooms step too: 500 counts as 400 and steps out to 340.
    const auto z = static_cast<std::uint16_t>(std::clamp<unsigned>(current, 10, 400));
    std::vector<std::uint16_t> candidates = zoom_candidates(kPresets, zoom_in, z);
    if (candidates.empty()) return z;
    if (!zoom_in) std::reverse(candidates.begin(), candidates.end());
    const std::uint32_t c = z;
    for (const std::uint16_t p : candidates) {
        if (p == 100) return p;
        // A preset less than 5 % away is skipped: from 119, 120 gives 12000 < 12495, so 140 is
        // taken.
        if (zoom_in ? std::uint32_t(p) * 100 >= c * 105 : std::uint32_t(p) * 105 <= c * 100)
            return p;
    }
    // Reached when no candidate is far enough: from 390, 400 gives 40000 < 40950 but is still
    // returned.
    return candidates.back();
}

std::uint16_t ease_zoom(std::uint16_t shown, std::uint16_t target, float fraction) noexcept {
    // The floor of 1 keeps the ratio defined for a zoom of 0.
    const float s = std::max<float>(shown, 1.0f);
    const float t = std::max<float>(target, 1.0f);
    const float f = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    const float z = std::round(std::pow(t / s, f) * s);
    std::uint16_t result = target;
    if (std::isfinite(z)) {
        const float lo = std::min<float>(shown, target);
        const float hi = std::max<float>(shown, target);
        result = static_cast<std::uint16_t>(std::clamp(std::clamp(z, lo, hi), 0.0f, 65535.0f));
    }
    // Rounding could leave the zoom where it was and the animation would never end, so it moves by
    // at least 1.
    if (result == shown && shown != target)
        result = shown > target ? static_cast<std::uint16_t>(shown - 1)
                                : static_cast<std::uint16_t>(shown + 1);
    return result;
}

}  // namespace calvix::ui::grid
