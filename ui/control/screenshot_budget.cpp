// ui/control/screenshot_budget.cpp — screenshot memory checks.
#include "ui/control/screenshot_budget.h"

#include <algorithm>
#include <cmath>

#include "ui/limits.h"

namespace calvix::ui::control {

namespace {

// Turns a window snapshot into a pixel size, the pixel size into byte figures, and refuses a
// capture whose figures pass a limit. check_capture_budget ties the steps together: reservation,
// per-image limit, encoding working set, aggregate limit and last the peak. A step that overflows
// gives none, which the checks turn into one of the two fixed texts here. No state is kept, so the
// caller passes in what the other captures have reserved.
constexpr const char* kSizeOverflow =
    "screenshot failed: the window size overflows the screenshot budget";
constexpr const char* kEncodingOverflow =
    "screenshot failed: the window size overflows the screenshot encoding budget";

std::optional<std::uint64_t> mul(std::uint64_t a, std::uint64_t b) {
    std::uint64_t out;
    if (__builtin_mul_overflow(a, b, &out)) return std::nullopt;
    return out;
}
std::optional<std::uint64_t> add(std::uint64_t a, std::uint64_t b) {
    std::uint64_t out;
    if (__builtin_add_overflow(a, b, &out)) return std::nullopt;
    return out;
}

// One side in pixels, or none.
std::optional<std::uint64_t> pixel_side(float points, float pixels_per_point) {
    // Multiplied in double and rounded to whole pixels: 800.5 points at 1.5 give 1200.75, so 1201.
    // A product such as 0.4 rounds to 0 and is refused below.
    const double side = std::round(static_cast<double>(points) * pixels_per_point);
    // Written as !(side > 0) so that a NaN is refused too.
    if (!(side > 0) || std::isinf(side) || side > 18446744073709551616.0) return std::nullopt;
    // As a double this literal is 2^64, which does not fit the integer type; converting it would
    // be undefined, so it becomes the largest value.
    if (side >= 18446744073709551615.0) return UINT64_MAX;
    return static_cast<std::uint64_t>(side);
}

bool usable(float v) {
    return std::isfinite(v) && v > 0;
}

}  // namespace

std::optional<PixelSize> expected_pixel_size(const ViewportSnapshot& s) {
    if (!s.size_known || !usable(s.width_points) || !usable(s.height_points) ||
        !usable(s.pixels_per_point)) {
        return std::nullopt;
    }
    auto w = pixel_side(s.width_points, s.pixels_per_point);
    auto h = pixel_side(s.height_points, s.pixels_per_point);
    if (!w || !h) return std::nullopt;
    // A largest texture side of 0 means no limit is applied, not a limit of zero.
    if (s.max_texture_side != 0) {
        *w = std::min(*w, s.max_texture_side);
        *h = std::min(*h, s.max_texture_side);
    }
    return PixelSize{*w, *h};
}

std::optional<std::uint64_t> image_reservation(std::uint64_t w, std::uint64_t h) {
    // Adding 1 to the largest value would wrap to 0 and give a tiny reservation.
    if (w == UINT64_MAX || h == UINT64_MAX) return std::nullopt;
    // The extra column and row leave room for an image one pixel larger on each side. For
    // 1920×1080 that is 1921 × 1081 = 2,076,601 pixels, so 8,306,404 bytes.
    const auto cells = mul(w + 1, h + 1);
    if (!cells || *cells >= kPixelCountLimit) return std::nullopt;
    return *cells * 4;
}

std::optional<std::uint64_t> encoding_working_set(std::uint64_t w, std::uint64_t h, bool base64) {
    const auto pixels = mul(w, h);
    if (!pixels || *pixels >= kPixelCountLimit) return std::nullopt;
    const std::uint64_t raw = *pixels * 4;
    const std::uint64_t plain = *pixels * 8;
    if (!base64) return plain;
    // The PNG estimate e, its bound n with the headers, and the Base64 text.
    const auto twice_h = mul(2, h);
    // For 1000×500 with Base64, raw is 2,000,000 and e is 2,000,000 + 20,000 + 1,000 = 2,021,000.
    // Then n is 2,086,536, the text 2,782,048 and the total 6,868,584, which is more than the
    // plain 4,000,000 and so is returned.
    const auto e = twice_h ? add(raw + *pixels / 25, *twice_h) : std::nullopt;
    const auto n = e ? add(*e, 65'536) : std::nullopt;
    const auto text = n ? mul(4, *n / 3 + (*n % 3 != 0)) : std::nullopt;
    const auto sum = text ? add(*text, *n) : std::nullopt;
    const auto total = sum ? add(*sum, raw) : std::nullopt;
    if (!total) return std::nullopt;
    return std::max(plain, *total);
}

calvix::Expected<void, std::string> check_encoding_budget(std::uint64_t w, std::uint64_t h,
                                                          bool base64) {
    const auto pixels = mul(w, h);
    // Tested before the working set so that a pixel count out of range gets the window size text
    // and not the encoding text.
    if (!pixels || *pixels >= kPixelCountLimit) return std::unexpected(kSizeOverflow);
    const auto working = encoding_working_set(w, h, base64);
    if (!working) return std::unexpected(kEncodingOverflow);
    if (*working > kEncodingLimit) {
        return std::unexpected("screenshot encoding budget exceeded: " + std::to_string(*working) +
                               " bytes of transient working memory for one " + std::to_string(w) +
                               "×" + std::to_string(h) + " capture, over the " +
                               std::to_string(kEncodingLimit) + "-byte encoding limit");
    }
    if (base64) {
        // Neither can overflow once the working set did not.
        const std::uint64_t n = *pixels * 4 + *pixels / 25 + 2 * h + 65'536;
        // n is the same PNG bound that the working set uses; encode_screenshot_reply compares the
        // real PNG size with this limit again.
        if (n > kMaxBase64Png) {
            return std::unexpected(
                "screenshot base64 budget exceeded: the reply for one " + std::to_string(w) + "×" +
                std::to_string(h) + " capture could be " +
                std::to_string(4 * (n / 3 + (n % 3 != 0))) + " bytes, over the " +
                std::to_string(kBase64Limit) + "-byte base64 limit; request a path instead");
        }
    }
    return {};
}

calvix::Expected<void, std::string> check_peak_budget(std::uint64_t retained, std::uint64_t w,
                                                      std::uint64_t h, bool base64) {
    const auto working = encoding_working_set(w, h, base64);
    if (!working) return std::unexpected(kEncodingOverflow);
    // A saturated sum stays at the largest value, so a huge `retained` cannot wrap to a small
    // figure and pass.
    if (saturating_add(retained, *working) > kPeakLimit) {
        return std::unexpected(
            "screenshot peak-memory budget exceeded: " + std::to_string(retained) +
            " bytes retained plus " + std::to_string(*working) +
            " bytes encoding for one capture is over the " + std::to_string(kPeakLimit) +
            "-byte peak limit");
    }
    return {};
}

std::string per_image_text(std::uint64_t reservation, std::uint64_t w, std::uint64_t h) {
    return "screenshot budget exceeded: " + std::to_string(reservation) + " bytes for one " +
           std::to_string(w) + "×" + std::to_string(h) + " image, over the " +
           std::to_string(kPerImageLimit) + "-byte per-image limit";
}

calvix::Expected<std::uint64_t, std::string> check_capture_budget(
    std::uint64_t others_reserved, const ViewportSnapshot& snapshot,
    const std::optional<PixelSize>& expected, bool base64) {
    // Without an expected size this fixed figure is reserved, and only the aggregate limit is
    // checked.
    std::uint64_t reservation = kUnknownSizeReservation;
    if (expected) {
        const auto [w, h] = *expected;
        // The reservation follows the window as it is now.
        const auto now = expected_pixel_size(snapshot);
        const auto reserved = now ? image_reservation(now->first, now->second) : std::nullopt;
        if (!reserved) return std::unexpected(kSizeOverflow);
        reservation = *reserved;
        if (reservation > kPerImageLimit) return std::unexpected(per_image_text(reservation, w, h));
        if (auto ok = check_encoding_budget(w, h, base64); !ok) return std::unexpected(ok.error());
    }
    const std::uint64_t total = saturating_add(reservation, others_reserved);
    if (total > kAggregateLimit) {
        return std::unexpected("screenshot budget exceeded: " + std::to_string(reservation) +
                               " bytes for this image would exceed the " +
                               std::to_string(kAggregateLimit) + "-byte aggregate limit");
    }
    if (expected) {
        // `total` already includes this capture's reservation, as check_peak_budget expects of
        // `retained`.
        if (auto ok = check_peak_budget(total, expected->first, expected->second, base64); !ok) {
            return std::unexpected(ok.error());
        }
    }
    return reservation;
}

}  // namespace calvix::ui::control
