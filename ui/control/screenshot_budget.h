// ui/control/screenshot_budget.h — the memory limits of agent screenshots and
// the checks that apply them before anything is captured or allocated.
//
// Screenshots are captured, encoded and held on the UI thread; each check is
// plain unsigned 64-bit arithmetic that refuses (never wraps) on overflow,
// and each refusal is a ready-to-send text naming the figures and the limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/expected.h"
#include "ui/app_state/viewport.h"
#include "ui/limits.h"

namespace calvix::ui::control {

using PixelSize = std::pair<std::uint64_t, std::uint64_t>;

// The window's size in pixels: points times pixels per point, rounded half
// away from zero, limited by the largest texture side; none when the
// snapshot has no usable size.
std::optional<PixelSize> expected_pixel_size(const ViewportSnapshot& snapshot);

// The encoding working set of a w × h capture: 8 × w × h with a path; with a
// Base64 reply the larger of that and Base64 text + PNG estimate + raw
// pixels. None when a step overflows.
std::optional<std::uint64_t> encoding_working_set(std::uint64_t w, std::uint64_t h, bool base64);

[[nodiscard]] calvix::Expected<void, std::string> check_encoding_budget(std::uint64_t w,
                                                                        std::uint64_t h,
                                                                        bool base64);
// `retained`: the reservations of all queued captures, this one's included.
[[nodiscard]] calvix::Expected<void, std::string> check_peak_budget(std::uint64_t retained,
                                                                    std::uint64_t w,
                                                                    std::uint64_t h, bool base64);
// The reservation of a capture being armed, checked against the per-image,
// encoding, aggregate (with `others_reserved`, the reservations of the other
// queued captures) and peak limits.
[[nodiscard]] calvix::Expected<std::uint64_t, std::string> check_capture_budget(
    std::uint64_t others_reserved, const ViewportSnapshot& snapshot,
    const std::optional<PixelSize>& expected, bool base64);

// "screenshot budget exceeded: … per-image limit" for a reservation of one
// w × h image.
std::string per_image_text(std::uint64_t reservation, std::uint64_t w, std::uint64_t h);

// (w + 1) × (h + 1) × 4, or none when a side is the largest value or the
// pixel count reaches 2^62.
std::optional<std::uint64_t> image_reservation(std::uint64_t w, std::uint64_t h);

// a + b, stopping at the largest value.
constexpr std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) noexcept {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

}  // namespace calvix::ui::control
