// ui/control/tests/screenshot_budget_test.cpp — screenshot memory checks,
// with the figures of worked examples, and the expected pixel size.
#include "ui/control/screenshot_budget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace calvix::ui::control {
namespace {

// Builds a window snapshot whose size is known, passing every number through unchecked so that
// tests can feed in infinity, NaN or a zero scale. A max_side of 0 sets no cap: a 1440×900 window
// still comes back whole.
ViewportSnapshot sized(float w, float h, float ppp = 1, std::uint64_t max_side = 0) {
    ViewportSnapshot s;
    s.size_known = true;
    s.width_points = w;
    s.height_points = h;
    s.pixels_per_point = ppp;
    s.max_texture_side = max_side;
    return s;
}

TEST(ScreenshotBudget, WorkedExamplesOfTheWorkingSet) {
    struct Case {
        std::uint64_t w, h;
        bool base64;
        // Bytes expected while one capture is encoded. Without Base64 this is twice the four-byte
        // pixels: 4000 × 4000 × 4 × 2 = 128,000,000. Base64 adds 86,998,252 more at that size.
        std::uint64_t working;
    };
    const Case cases[] = {
        {1920, 1080, true, 27'999'496},  {3000, 3000, true, 121'006'920},
        {4000, 4000, true, 214'998'252}, {4000, 4000, false, 128'000'000},
        {1, 1, true, 152'938},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " base64 " << c.base64);
        EXPECT_EQ(encoding_working_set(c.w, c.h, c.base64), c.working);
    }
    // A reservation allows one extra pixel on each side, at four bytes a pixel: 1921 × 1081 × 4 =
    // 8,306,404. For a 1×1 image the margin dominates, 2 × 2 × 4 = 16.
    EXPECT_EQ(image_reservation(1920, 1080), 8'306'404u);
    EXPECT_EQ(image_reservation(1, 1), 16u);
    EXPECT_EQ(image_reservation(4000, 4000), 64'032'004u);
}

TEST(ScreenshotBudget, EncodingChecks) {
    EXPECT_TRUE(check_encoding_budget(1920, 1080, true));
    EXPECT_TRUE(check_encoding_budget(3000, 3000, true));
    EXPECT_TRUE(check_encoding_budget(4000, 4000, false));
    // Fits the encoding limit, but its Base64 text would not fit a reply.
    EXPECT_EQ(check_encoding_budget(4000, 4000, true).error(),
              "screenshot base64 budget exceeded: the reply for one 4000×4000 capture could be "
              "86284716 bytes, over the 67108864-byte base64 limit; request a path instead");
    // Without Base64 only the working set counts: 6000 × 6000 × 4 × 2 = 288,000,000, past the
    // limit of 268,435,456.
    EXPECT_EQ(check_encoding_budget(6000, 6000, false).error(),
              "screenshot encoding budget exceeded: 288000000 bytes of transient working memory "
              "for one 6000×6000 capture, over the 268435456-byte encoding limit");
    // The pixel count, 2^62, still fits 64 bits; four bytes a pixel makes it 2^64, which does not.
    EXPECT_EQ(check_encoding_budget(std::uint64_t{1} << 31, std::uint64_t{1} << 31, false).error(),
              "screenshot failed: the window size overflows the screenshot budget");
    // Here width times height already overflows, before any bytes are counted.
    EXPECT_EQ(check_encoding_budget(UINT64_MAX, 2, false).error(),
              "screenshot failed: the window size overflows the screenshot budget");
}

TEST(ScreenshotBudget, PeakAndAggregate) {
    // 4,000 × 4,000 with a path: 64,032,004 reserved plus 128,000,000.
    EXPECT_TRUE(check_peak_budget(64'032'004, 4000, 4000, false));
    // 450,000,000 + 128,000,000 = 578,000,000 is over the peak limit, although the encoding alone
    // would pass.
    EXPECT_EQ(check_peak_budget(450'000'000, 4000, 4000, false).error(),
              "screenshot peak-memory budget exceeded: 450000000 bytes retained plus 128000000 "
              "bytes encoding for one capture is over the 536870912-byte peak limit");
    // Unknown size: two reservations fill the aggregate limit.
    EXPECT_EQ(check_capture_budget(0, {}, std::nullopt, true), kUnknownSizeReservation);
    // The result is this request's own reservation, not the running total. The total now equals
    // the aggregate limit exactly, which is still allowed.
    EXPECT_EQ(check_capture_budget(kUnknownSizeReservation, {}, std::nullopt, true),
              kUnknownSizeReservation);
    EXPECT_EQ(check_capture_budget(2 * kUnknownSizeReservation, {}, std::nullopt, true).error(),
              "screenshot budget exceeded: 134217728 bytes for this image would exceed the "
              "268435456-byte aggregate limit");
}

TEST(ScreenshotBudget, CaptureBudgetUsesTheWindowAsItIsNow) {
    const auto snap = sized(1920, 1080);
    EXPECT_EQ(check_capture_budget(0, snap, PixelSize{1920, 1080}, true), 8'306'404u);
    // The window has no size any more: the expected size cannot be reserved.
    ViewportSnapshot gone;
    // An expected size with no window size is an error; only a request without an expected size
    // falls back to the unknown-size reservation.
    EXPECT_EQ(check_capture_budget(0, gone, PixelSize{1920, 1080}, true).error(),
              "screenshot failed: the window size overflows the screenshot budget");
    // Sides of 2^31 pixels reach 2^62 cells; a side of 2^32 by 1 only breaks
    // the per-image limit.
    const auto huge = sized(2147483648.f, 2147483648.f);
    // With the extra pixel a side, (2^31 + 1)² × 4 passes 2^64.
    EXPECT_EQ(check_capture_budget(0, huge, PixelSize{2147483648u, 2147483648u}, false).error(),
              "screenshot failed: the window size overflows the screenshot budget");
    const auto wide = sized(4294967296.f, 1);
    // The margin doubles the one-pixel height: 4,294,967,297 × 2 × 4 = 34,359,738,376, which fits
    // 64 bits and so reaches the limit check.
    EXPECT_EQ(check_capture_budget(0, wide, PixelSize{4294967296u, 1}, false).error(),
              "screenshot budget exceeded: 34359738376 bytes for one 4294967296×1 image, over "
              "the 134217728-byte per-image limit");
}

TEST(ScreenshotBudget, ExpectedPixelSize) {
    EXPECT_EQ(expected_pixel_size(sized(1440, 900)), PixelSize(1440, 900));
    // Rounding half to even would give 100 here.
    EXPECT_EQ(expected_pixel_size(sized(100.5f, 10, 1)), PixelSize(101, 10));  // half away
    EXPECT_EQ(expected_pixel_size(sized(1000, 800, 1.875f)), PixelSize(1875, 1500));
    // Each side is capped by itself, so the height stays 300 and the aspect ratio is not kept.
    EXPECT_EQ(expected_pixel_size(sized(5000, 300, 1, 4096)), PixelSize(4096, 300));
    EXPECT_EQ(expected_pixel_size(sized(0.2f, 10)), std::nullopt);  // rounds to 0
    EXPECT_EQ(expected_pixel_size(sized(std::numeric_limits<float>::infinity(), 10)), std::nullopt);
    EXPECT_EQ(expected_pixel_size(sized(NAN, 10)), std::nullopt);
    // A zero scale makes both sides 0 pixels, which counts as no size.
    EXPECT_EQ(expected_pixel_size(sized(10, 10, 0)), std::nullopt);
    ViewportSnapshot unknown = sized(10, 10);
    // The sides stay a valid 10×10, so the flag alone decides the result.
    unknown.size_known = false;
    EXPECT_EQ(expected_pixel_size(unknown), std::nullopt);
}

}  // namespace
}  // namespace calvix::ui::control
